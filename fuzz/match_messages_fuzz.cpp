// Every decoder of the online match's messages.
#include "FuzzSupport.h"
#include "netfly/NetFlyMatchMsgs.h"

using namespace NetFlyMatchMsgs;

// Runs each decoder on the same bytes, whatever the others returned. The snapshot is static, so
// unlike the locals it still holds the previous input's values when its decode starts; turn is
// filled twice within one run, the timeout decode going over the result of the first.
FUZZ_TARGET {
    fuzz::SetUp();
    const int n = static_cast<int>(size);
    GameStart start;
    DecodeGameStart(data, n, &start);
    TurnStart turn;
    DecodeTurnStart(data, n, &turn);
    DecodeTimeoutTurn(data, n, &turn);
    MoveRelay move;
    DecodeMoveRelay(data, n, &move);
    PlayerResult result;
    DecodePlayerResult(data, n, &result);
    int32_t userId = 0;
    DecodeUserId(data, n, &userId);
    Resync resync;
    DecodeResync(data, n, &resync);
    int32_t gold[4];
    DecodeGoldByColour(data, n, gold);
    static call_recome_gameInfo snapshot;
    DecodeSnapshot(data, n, &snapshot);
    Looks looks;
    DecodeLooks(data, n, &looks);
    AllLooks all;
    DecodeAllLooks(data, n, &all);
    int32_t state = 0;
    DecodeUserStateAt12(data, n, &state);
    player_info player;
    DecodeJoin(data, n, &player);
    return 0;
}
