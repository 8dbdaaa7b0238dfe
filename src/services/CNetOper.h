#pragma once
// The score service's engine: one worker thread runs the queued commands in order through the
// command client and hands the answers back in result lists. The games queue commands through
// CGameBaseInfo (on the main thread) and drain the lists from their per-frame update with the
// Take... calls, each of which locks the result mutex, moves the list out and leaves it empty.
//
// A local cache of best values ("NetBestValue.db" in the writable folder) keeps values that are
// no better than the server's from being sent again; it also keeps gifts whose confirmation
// failed, so that they are not lost.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "netlib/ICmdManager.h"

// One best value: board (the games pass their leaderboard id), sub-board (0 where a game has one
// board), the value, the board's name ("rank" in the games) and the order: '1' higher is better,
// '0' lower is better.
struct _best_value {
    int32_t mode;
    int32_t level;
    int32_t value;
    char name[32];
    char order;
    char padding[3];
};
static_assert(sizeof(_best_value) == 48, "best-value row is 48 bytes");

// A board whose best value is asked.
struct _tab_name {
    int32_t mode;
    int32_t level;
    char name[16];
};
static_assert(sizeof(_tab_name) == 24, "board name row is 24 bytes");

using _spend_gift = SGiftParam;
// A row of the position list: player id, value, nickname, place (0 for none).
using _cmd_res_my_position = SPointSearchMyPostionResult;
// The answer of a score-rank question; see CNetOper::BeatenShare.
using _cmd_res_score_rank = SRankResult;

enum eNetOperCmd : int32_t {
    NET_OPER_CREATE_USER = 1,
    NET_OPER_MODIFY_NAME = 2,
    NET_OPER_SET_BEST_VALUE = 3,
    NET_OPER_GET_BEST_VALUE = 4,
    NET_OPER_GET_MY_RANK = 5,
    NET_OPER_GET_TOTAL_RANK = 6,
    NET_OPER_GET_SCORE_RANK = 7,
    NET_OPER_GET_MY_POSTION = 9,
    NET_OPER_SET_DARE_VALUE = 10,
};

constexpr int kMaxBestValues = 16;

// A queued command, copied whole into the queue. Which fields count depends on the type.
struct _net_oper_cmd {
    int32_t type = 0;
    int32_t gameId = 0;
    int32_t userId = 0;
    char deviceId[kDeviceIdSize] = {};

    // NET_OPER_CREATE_USER: called on the worker with the new id, or 0 when none came (also
    // when the command was dropped unsent).
    void (*pfnGameFlag)(int32_t id) = nullptr;

    // NET_OPER_MODIFY_NAME: called on the worker with the name once the server took it.
    char newName[32] = {};
    void (*pfnUserName)(const char* name) = nullptr;

    // NET_OPER_SET_BEST_VALUE, NET_OPER_SET_DARE_VALUE: bestValues; NET_OPER_GET_BEST_VALUE: tabs.
    _best_value bestValues[kMaxBestValues] = {};
    _tab_name tabs[kMaxBestValues] = {};
    int32_t count = 0;

    // NET_OPER_GET_MY_RANK, NET_OPER_GET_TOTAL_RANK (rankCount rows), NET_OPER_GET_SCORE_RANK
    // (order, value) and NET_OPER_GET_MY_POSTION.
    int32_t board = 0;
    int32_t subBoard = 0;
    char boardName[32] = {};
    char userName[64] = {};
    int32_t rankCount = 0;
    char order = '1';
    int32_t value = 0;
};

class CNetOper {
public:
    static CNetOper* GetInstance();
    ~CNetOper();
    CNetOper(const CNetOper&) = delete;
    CNetOper& operator=(const CNetOper&) = delete;

    // Takes the app's command client of (host, port) and starts the worker (once). Without a
    // usable host there is no client, and every command is dropped unsent.
    void Start(const char* host, unsigned short port);
    // The same with a client of the caller's, which must outlive the worker.
    void Start(ICmdManager* client);
    // Stops the worker and joins it; commands still queued stay queued.
    void Stop();
    // The client commands run on, without starting the worker: the caller then runs the queue
    // itself with RunNextCmd.
    void SetCmdManager(ICmdManager* client);
    ICmdManager* GetCmdManager() const { return m_client.load(); }

    void PushCmd(const _net_oper_cmd& cmd);
    // Work that would otherwise wait on the network on the main thread (the pages' renames,
    // referees, gifts and app lists): run on the worker once no command is queued. The task
    // hands its answer back itself, for the page to poll.
    void PushTask(std::function<void()> task);
    // One pass of the worker: hands a queued blob to the client, then runs the first queued
    // command, or the first task when no command is queued. False when neither was queued.
    bool RunNextCmd();
    // Commands waiting in the queue.
    size_t PendingCmds();

    // Queues a copy of the bytes for the client's setCustomData.
    void setCustomData(const char* data, int len, uint32_t command);
    // The client's getCustomData, at once on the caller's thread.
    int getCustomData(const char* data, int len, char* out, int outSize, int* outLen, uint32_t command);

    // Redeems a gift code on the caller's thread. 0: the gift's text is in out (at most 255
    // characters and the zero; out holds at least 256 bytes) and its length in *outLen, and the
    // gift is owed in the settings store (OwedRewards) until it is paid from there. Otherwise the
    // server's or the client's code; a gift is kept from before its confirmation goes out, and
    // given (once) when the server later says the code was already used.
    int SpendGift(const _spend_gift& gift, char* out, int* outLen);
    // Forgets the kept gift of that code; 0, or -1 on a database error.
    int AfterSpendGift(const _spend_gift& gift);
    // Request and confirmation only: 0 with the text in out, or -1.
    int SpendGift2(const char* code, char* out, int* outLen);
    // Sets the player's referee; on success the name is kept under "GameReferee" (unless
    // keepName is false: a caller that pays for it keeps it with the payment).
    int FixReferee(const char* name, SFixRefereeResult& result, bool keepName = true);
    // The referee's name as FixReferee keeps it (63 characters).
    static void KeepRefereeName(const char* name);
    int SearchReferee(SSearchRefereeResult& result);

    // The result lists, each taken whole and left empty (under the result mutex).
    std::vector<SPointSearchRankResult> TakeBestValueList();
    std::vector<SPointSearchNearByResult> TakeMyRankList();
    std::vector<SPointSearchNtoMResult> TakeTotalRankList();
    // At most one row: the latest answer.
    std::vector<_cmd_res_score_rank> TakeScoreRankList();
    std::vector<_cmd_res_my_position> TakePositionList();

    // The whole percentage of players beaten: second / (first + second + third) x 100 in single
    // precision; 0 when no player is counted.
    static int BeatenShare(const _cmd_res_score_rank& rank);

    // "NetBestValue.db" in the writable folder.
    static std::string DatabasePath();

private:
    CNetOper();
    void WorkerLoop();
    void RunCmd(ICmdManager* client, _net_oper_cmd& cmd);
    void SetBestValues(ICmdManager* client, const _net_oper_cmd& cmd);
    void SetDareValues(ICmdManager* client, const _net_oper_cmd& cmd);
    void GetBestValues(ICmdManager* client, const _net_oper_cmd& cmd);
    void GetRankRows(ICmdManager* client, const _net_oper_cmd& cmd);
    void GetScoreRank(ICmdManager* client, const _net_oper_cmd& cmd);
    void GetMyPostion(ICmdManager* client, const _net_oper_cmd& cmd);
    // The kept gift of the code, removed as it is given; false when none could be given.
    bool GiveKeptGift(const char* code, char* out, int* outLen);

    struct CustomBlob {
        std::vector<char> data;
        uint32_t command;
    };

    std::atomic<ICmdManager*> m_client{nullptr};
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::mutex m_startMutex;  // Start and Stop

    std::mutex m_mutexCmd;  // the two queues
    std::deque<_net_oper_cmd> m_listCmd;
    std::deque<CustomBlob> m_listCustom;
    std::deque<std::function<void()>> m_listTask;

    std::mutex m_mutexResult;  // the result lists
    std::vector<SPointSearchRankResult> m_listBestValue;
    std::vector<SPointSearchNearByResult> m_listMyRank;
    std::vector<SPointSearchNtoMResult> m_listTotalRank;
    std::vector<_cmd_res_score_rank> m_listScoreRank;
    std::vector<_cmd_res_my_position> m_listPosition;
};
