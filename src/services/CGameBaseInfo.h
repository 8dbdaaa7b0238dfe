#pragma once
// The games' front end of the score service: static calls that fill a command and queue it for
// CNetOper's worker, to be made on the main thread. The player is known to the service by a user
// id (the "game flag"), created once and kept under "GameFlag". Commands that need it and come
// before it exists wait behind the one create-user command in flight and go out, under the id
// that was stored, once it arrives; when the creation fails they are dropped (the next command
// tries again).
//
// At game over a game typically does:
//   _best_value row = {board, 0, best, "rank", '1'};
//   CGameBaseInfo::SendCmdForSetBestValue(&row, 1);
//   CGameBaseInfo::SendCmdForGetScoreRank(board, 0, score, '1', "rank");
// and then, from its update, CNetOper::GetInstance()->TakeScoreRankList() until a row arrives,
// showing CNetOper::BeatenShare(row) as the percentage of players beaten.
#include <cstdint>
#include <string>

#include "services/CNetOper.h"

class CGameBaseInfo {
public:
    // Keeps the game id, starts the worker on (host, port) and takes the stored user id, or asks
    // for one when none is stored.
    static void Start(const char* host, unsigned short port, int32_t gameId);

    // Keeps the id and stores it under "GameFlag".
    static void SaveGameFlag(int32_t id);
    // Keeps the name (63 characters) and stores it under "GameUserName".
    static void SaveGameUserName(const char* name);

    // The user id on the service, 0 while none is known.
    static int32_t GetGameFlag();
    static int32_t GetGameId();
    // "GameUserName", or the name in memory when none is stored.
    static std::string GetGameUserName();
    // "GameReferee", empty when none is stored.
    static std::string GetRefereeName();

    // Asks for a user id unless a request is already in flight. A deferred command is copied and
    // handed to callback (with the new id in it) when the id arrives, or dropped when it does not.
    static void SendCmdForGameFlag(void (*callback)(const _net_oper_cmd& cmd), const _net_oper_cmd* deferred);

    // Each fills its command and queues it: 0. Without a user id the command waits for one: -1.
    // At most kMaxBestValues rows are taken; none (or a null list) queues nothing and answers -1.
    static int SendCmdForModifyName(const char* name);  // at most 31 characters
    static int SendCmdForSetBestValue(const _best_value* rows, int n);
    static int SendCmdForSetDareValue(const _best_value* rows, int n);  // sent without the cache
    static int SendCmdForGetBestValue(const _tab_name* tabs, int n);
    static int SendCmdForGetMyRank(int32_t board, int32_t subBoard, int32_t count, const char* name);
    static int SendCmdForGetTotalRank(int32_t board, int32_t subBoard, int32_t count, const char* name);
    static int SendCmdForGetMyPostion(int32_t board, int32_t subBoard, const char* name);
    // Without a user id nothing is queued: -1.
    static int SendCmdForGetScoreRank(int32_t board, int32_t subBoard, int32_t value, char order, const char* name);

    // Queues the command as it stands.
    static void CmdCallBack(const _net_oper_cmd& cmd);
    // The create-user command's callback (on the worker): the new id, or 0 when none came.
    static void GameFlagArrived(int32_t id);

    // Forgets the in-memory state (user id, name, waiting commands) and takes gameId, without
    // touching the stored settings or starting the worker: the state of a new process.
    static void ResetForNewRun(int32_t gameId);

private:
    static int QueueWithFlag(_net_oper_cmd& cmd);
    static _net_oper_cmd NewCmd(int32_t type);
};
