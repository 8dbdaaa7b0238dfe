// The score service's replies, from a peer that sends the input; the first byte picks the command.
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "netlib/CCmdManager.h"

// Feeds one score command a reply made from the input: the bytes after the first become the peer's
// answer, then a client is opened on that peer's port and makes one call. The reply is set before
// the client exists, so it is in place whenever the connection is made. Requests are
// zero-initialised, which leaves the command and the reply as what varies between inputs.
FUZZ_TARGET {
    fuzz::SetUp();
    if (size < 1) return 0;
    fuzz::InputPeer& peer = fuzz::InputPeer::Get();
    peer.Set(data + 1, size - 1);
    CCmdManager client("127.0.0.1", peer.Port());
    switch (data[0] % 8) {
    // The command comes from the remainder by 8, so a first byte of 10 runs case 2.
    case 0: {
        SUserCreateParam p = {};
        client.CreateUser(p);
        break;
    }
    case 1: {
        SRankParam p = {};
        SRankResult r = {};
        client.SearchRankOnce(p, r);
        break;
    }
    case 2: {
        SPointSearchRankParam p = {};
        std::vector<SPointSearchRankResult> r;
        client.SearchUserRank(p, r);
        break;
    }
    case 3: {
        SPointSearchNtoMParam p = {};
        std::vector<SPointSearchNtoMResult> r;
        client.SearchMultiPoints(p, r);
        break;
    }
    case 4: {
        SGiftParam p = {};
        SGiftReply r = {};
        client.GiftRequest(p, r);
        break;
    }
    case 5: {
        SPointSearchMyPostion p = {};
        std::vector<SPointSearchMyPostionResult> r;
        client.SearchMyPostion(p, r);
        break;
    }
    case 6: {
        SSearchReferee p = {};
        SSearchRefereeResult r = {};
        client.SearchReferee(p, r);
        break;
    }
    default: {
        SPointSetParam p = {};
        std::vector<eErrCode> codes;
        client.SetMissionPoints(p, codes);
        break;
    }
    }
    return 0;
}
