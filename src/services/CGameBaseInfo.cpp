/*
 * Keeps the game id, user id and name in memory behind one mutex, and turns each request into a
 * filled command for the network worker. NewCmd stamps a command with the current identity;
 * QueueWithFlag then pushes it, or parks it in g_waiting while there is no user id. g_creating
 * lets one caller at a time ask for an id, and GameFlagArrived ends that request and releases the
 * parked commands. Start has to run first, since commands copy the game id it sets. The mutex is
 * not recursive, so it is released before settings calls, pushes and callbacks.
 */
#include "services/CGameBaseInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "common/QuenzilCommon.h"
#include "engine/UserDefault.h"

namespace {

const char* const kGameFlagKey = "GameFlag";
const char* const kUserNameKey = "GameUserName";
const char* const kRefereeKey = "GameReferee";
const char* const kNoUserName = "----";

struct GameBaseInfo {
    int32_t gameFlag = 0;
    char userName[64] = {};
};

// Holds a full copy of the command, so the caller's own may go out of scope while it waits.
struct WaitingCmd {
    void (*callback)(const _net_oper_cmd&);
    _net_oper_cmd cmd;
};

// Written by the worker (through the callbacks) and read by the main thread; never held
// together with the service's queue or result mutex.
std::mutex g_infoMutex;
int32_t g_gameId = 0;
GameBaseInfo m_stGameBaseInfo;
// True from the moment a caller decides to ask for an id until GameFlagArrived runs, with an id or
// without.
bool g_creating = false;
std::vector<WaitingCmd> g_waiting;

void copyText(char* field, size_t size, const char* text)
{
    // A null text leaves the field empty, and the last byte stays zero however long the text is.
    std::memset(field, 0, size);
    if (text)
        std::strncpy(field, text, size - 1);
}

// Limits the top end only: a list longer than kMaxBestValues loses its tail, and callers have to
// refuse zero and negative counts themselves.
int takeRows(int n) { return std::min(n, kMaxBestValues); }

}  // namespace

void CGameBaseInfo::Start(const char* host, unsigned short port, int32_t gameId)
{
    {
        // The inner scope ends the lock early: SendCmdForGameFlag below takes the same mutex and
        // would deadlock.
        std::lock_guard<std::mutex> guard(g_infoMutex);
        g_gameId = gameId;
    }
    CNetOper::GetInstance()->Start(host, port);
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const int flag = settings->getIntegerForKey(kGameFlagKey, 0);
    // A stored 0 means no user yet. On this path the name in memory stays empty, not "----".
    if (flag == 0) {
        SendCmdForGameFlag(nullptr, nullptr);
        return;
    }
    const std::string name = settings->getStringForKey(kUserNameKey, kNoUserName);
    std::lock_guard<std::mutex> guard(g_infoMutex);
    m_stGameBaseInfo.gameFlag = flag;
    copyText(m_stGameBaseInfo.userName, sizeof m_stGameBaseInfo.userName, name.c_str());
}

void CGameBaseInfo::SaveGameFlag(int32_t id)
{
    {
        std::lock_guard<std::mutex> guard(g_infoMutex);
        m_stGameBaseInfo.gameFlag = id;
    }
    engine::UserDefault::getInstance()->setIntegerForKey(kGameFlagKey, id);
}

void CGameBaseInfo::SaveGameUserName(const char* name)
{
    char kept[sizeof m_stGameBaseInfo.userName];
    // Cut once, before both copies, so the name in memory and the stored one are the same 63
    // characters at most.
    copyText(kept, sizeof kept, name);
    {
        std::lock_guard<std::mutex> guard(g_infoMutex);
        std::memcpy(m_stGameBaseInfo.userName, kept, sizeof kept);
    }
    engine::UserDefault::getInstance()->setStringForKey(kUserNameKey, kept);
}

int32_t CGameBaseInfo::GetGameFlag()
{
    std::lock_guard<std::mutex> guard(g_infoMutex);
    return m_stGameBaseInfo.gameFlag;
}

int32_t CGameBaseInfo::GetGameId()
{
    std::lock_guard<std::mutex> guard(g_infoMutex);
    return g_gameId;
}

std::string CGameBaseInfo::GetGameUserName()
{
    std::string inMemory;
    {
        std::lock_guard<std::mutex> guard(g_infoMutex);
        inMemory = m_stGameBaseInfo.userName;
    }
    // A stored name wins; the one in memory is only the default.
    return engine::UserDefault::getInstance()->getStringForKey(kUserNameKey, inMemory);
}

std::string CGameBaseInfo::GetRefereeName()
{
    return engine::UserDefault::getInstance()->getStringForKey(kRefereeKey, "");
}

_net_oper_cmd CGameBaseInfo::NewCmd(int32_t type)
{
    _net_oper_cmd cmd;
    cmd.type = type;
    copyText(cmd.deviceId, sizeof cmd.deviceId, quenzil::common::getDevId().c_str());
    // Game id, user id and name are copied under one lock, so a command cannot mix an old id with
    // a new name. The user id may still be 0 here.
    std::lock_guard<std::mutex> guard(g_infoMutex);
    cmd.gameId = g_gameId;
    cmd.userId = m_stGameBaseInfo.gameFlag;
    std::memcpy(cmd.userName, m_stGameBaseInfo.userName, sizeof cmd.userName);
    return cmd;
}

void CGameBaseInfo::SendCmdForGameFlag(void (*callback)(const _net_oper_cmd& cmd), const _net_oper_cmd* deferred)
{
    bool create = false;
    {
        std::lock_guard<std::mutex> guard(g_infoMutex);
        // Parked under the same lock that tests g_creating, so an id cannot arrive in between and
        // leave the command behind.
        if (deferred)
            g_waiting.push_back(WaitingCmd{callback, *deferred});
        if (!g_creating)
            create = g_creating = true;
    }
    if (!create)
        return;
    _net_oper_cmd cmd = NewCmd(NET_OPER_CREATE_USER);
    cmd.pfnGameFlag = &CGameBaseInfo::GameFlagArrived;
    CNetOper::GetInstance()->PushCmd(cmd);
}

void CGameBaseInfo::GameFlagArrived(int32_t id)
{
    std::vector<WaitingCmd> waiting;
    {
        std::lock_guard<std::mutex> guard(g_infoMutex);
        // The id is in memory before the waiting commands are let go, so a command made meanwhile
        // on the main thread goes out under it rather than asking again.
        if (id != 0)
            m_stGameBaseInfo.gameFlag = id;
        g_creating = false;
        // The swap empties the shared list under the lock, and the callbacks run on the local one
        // after it is released, so they may take the mutex themselves.
        waiting.swap(g_waiting);
    }
    if (id == 0)
        return;
    SaveGameFlag(id);
    for (WaitingCmd& w : waiting) {
        // The command was filled before the id existed, so it is put in now.
        w.cmd.userId = id;
        if (w.callback)
            w.callback(w.cmd);
    }
}

// Testing for the id and parking are one locked step. Say commands A and B come with no id: A is
// parked and asks for one, B is only parked, and both return -1. When id 4711 arrives, A and then
// B are pushed with userId 4711. So -1 here means waiting, not lost.
int CGameBaseInfo::QueueWithFlag(_net_oper_cmd& cmd)
{
    bool haveFlag = false;
    bool create = false;
    {
        std::lock_guard<std::mutex> guard(g_infoMutex);
        if (m_stGameBaseInfo.gameFlag != 0) {
            cmd.userId = m_stGameBaseInfo.gameFlag;
            haveFlag = true;
        } else {
            g_waiting.push_back(WaitingCmd{&CGameBaseInfo::CmdCallBack, cmd});
            if (!g_creating)
                create = g_creating = true;
        }
    }
    if (haveFlag) {
        CNetOper::GetInstance()->PushCmd(cmd);
        return 0;
    }
    // Done after the lock is released, because NewCmd takes it again.
    if (create) {
        _net_oper_cmd request = NewCmd(NET_OPER_CREATE_USER);
        request.pfnGameFlag = &CGameBaseInfo::GameFlagArrived;
        CNetOper::GetInstance()->PushCmd(request);
    }
    return -1;
}

int CGameBaseInfo::SendCmdForModifyName(const char* name)
{
    _net_oper_cmd cmd = NewCmd(NET_OPER_MODIFY_NAME);
    copyText(cmd.newName, sizeof cmd.newName, name);
    // The new name is not stored here but by this callback, so until it runs GetGameUserName still
    // gives the old one.
    cmd.pfnUserName = &CGameBaseInfo::SaveGameUserName;
    return QueueWithFlag(cmd);
}

int CGameBaseInfo::SendCmdForSetBestValue(const _best_value* rows, int n)
{
    // Refused before takeRows, which would let a negative n through and make the copy range run
    // backwards.
    if (!rows || n <= 0)
        return -1;
    _net_oper_cmd cmd = NewCmd(NET_OPER_SET_BEST_VALUE);
    cmd.count = takeRows(n);
    std::copy(rows, rows + cmd.count, cmd.bestValues);
    return QueueWithFlag(cmd);
}

int CGameBaseInfo::SendCmdForSetDareValue(const _best_value* rows, int n)
{
    if (!rows || n <= 0)
        return -1;
    _net_oper_cmd cmd = NewCmd(NET_OPER_SET_DARE_VALUE);
    cmd.count = takeRows(n);
    std::copy(rows, rows + cmd.count, cmd.bestValues);
    return QueueWithFlag(cmd);
}

int CGameBaseInfo::SendCmdForGetBestValue(const _tab_name* tabs, int n)
{
    if (!tabs || n <= 0)
        return -1;
    _net_oper_cmd cmd = NewCmd(NET_OPER_GET_BEST_VALUE);
    cmd.count = takeRows(n);
    std::copy(tabs, tabs + cmd.count, cmd.tabs);
    return QueueWithFlag(cmd);
}

namespace {

void fillBoard(_net_oper_cmd& cmd, int32_t board, int32_t subBoard, const char* name)
{
    cmd.board = board;
    cmd.subBoard = subBoard;
    copyText(cmd.boardName, sizeof cmd.boardName, name);
}

}  // namespace

int CGameBaseInfo::SendCmdForGetMyRank(int32_t board, int32_t subBoard, int32_t count, const char* name)
{
    _net_oper_cmd cmd = NewCmd(NET_OPER_GET_MY_RANK);
    fillBoard(cmd, board, subBoard, name);
    cmd.rankCount = count;
    return QueueWithFlag(cmd);
}

int CGameBaseInfo::SendCmdForGetTotalRank(int32_t board, int32_t subBoard, int32_t count, const char* name)
{
    _net_oper_cmd cmd = NewCmd(NET_OPER_GET_TOTAL_RANK);
    fillBoard(cmd, board, subBoard, name);
    cmd.rankCount = count;
    return QueueWithFlag(cmd);
}

int CGameBaseInfo::SendCmdForGetMyPostion(int32_t board, int32_t subBoard, const char* name)
{
    _net_oper_cmd cmd = NewCmd(NET_OPER_GET_MY_POSTION);
    fillBoard(cmd, board, subBoard, name);
    return QueueWithFlag(cmd);
}

int CGameBaseInfo::SendCmdForGetScoreRank(int32_t board, int32_t subBoard, int32_t value, char order, const char* name)
{
    _net_oper_cmd cmd = NewCmd(NET_OPER_GET_SCORE_RANK);
    // Unlike the other requests, this one is neither parked nor a reason to ask for an id.
    if (cmd.userId == 0)
        return -1;
    fillBoard(cmd, board, subBoard, name);
    cmd.order = order;
    cmd.value = value;
    CNetOper::GetInstance()->PushCmd(cmd);
    return 0;
}

void CGameBaseInfo::CmdCallBack(const _net_oper_cmd& cmd) { CNetOper::GetInstance()->PushCmd(cmd); }

void CGameBaseInfo::ResetForNewRun(int32_t gameId)
{
    std::lock_guard<std::mutex> guard(g_infoMutex);
    g_gameId = gameId;
    m_stGameBaseInfo = GameBaseInfo();
    // With the gate open and no id in memory, the next parked command asks for a new one.
    g_creating = false;
    g_waiting.clear();
}
