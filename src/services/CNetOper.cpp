/*
 * Runs queued score-service commands on one worker thread and redeems gift codes on the caller's
 * thread, both through the same command client. PushCmd, PushTask and setCustomData fill queues
 * under one mutex; RunNextCmd pops under that mutex, releases it, and only then talks to the
 * server, so callers can queue during a slow request. Fetched rows land in result lists under a
 * second mutex, where the Take calls collect them. The SQLite file serves both sides:
 * SetBestValues uses it to skip values that are no improvement, and SpendGift to hold a gift's
 * text across its request and confirmation.
 */
#include "services/CNetOper.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "common/PUB_Thread.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "netlib/CCmdManager.h"
#include "services/CGameBaseInfo.h"
#include "services/OwedRewards.h"

namespace {

const char* const kDatabaseName = "NetBestValue.db";
const char* const kRefereeKey = "GameReferee";
// An idle worker polls the queues at this interval, so a new command may wait about this long
// before it starts.
constexpr unsigned int kIdleMs = 30;
// The worker and a gift redeemed on the main thread may use the file at the same time.
constexpr int kBusyMs = 2000;
// Excludes the closing zero, so buffers filled by copyOut need 256 bytes.
constexpr int kGiftTextMax = 255;
// The server's answer, to a request or to a confirmation, that sends SpendGift to the kept copy of
// the gift.
constexpr int kCodeAlreadyUsed = 8;

// HurdleKey is built by cacheKey. Prop holds the order character, '1' or '0', that decides what
// counts as better for the row.
const char* const kCreateBestValue =
    "CREATE TABLE IF NOT EXISTS NetBestValue (HurdleKey TEXT PRIMARY KEY, Prop CHAR, BestValue INTEGER)";
const char* const kCreateGift = "CREATE TABLE IF NOT EXISTS NetGift (GiftSn TEXT PRIMARY KEY, GiftContext TEXT)";

// A text field that may fill its array without a zero.
std::string fieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// The board's key on the server, cut to a field of width bytes.
std::string serverKey(int32_t gameId, int32_t board, int32_t subBoard, const std::string& name, size_t width)
{
    // Large enough for the callers here: three int32 values take at most 11 characters each, the
    // separators 3 and a name field 32, 68 in all. Shortening is therefore left to the width check
    // below.
    char key[128];
    std::snprintf(key, sizeof key, "%d_%d_%d_%s", gameId, board, subBoard, name.c_str());
    std::string text(key);
    // One byte of the field stays free for the zero. Game 12, board 3, sub-board 0 and name "rank"
    // give "12_3_0_rank", 11 characters, which needs a width of at least 12 to stay whole.
    if (text.size() > width - 1)
        text.resize(width - 1);
    return text;
}

// The key of a NetBestValue row. It has no game id, unlike serverKey: board 3, sub-board 0 and
// "rank" give "3_0_rank". Changing the format would orphan the rows already on disk, and their
// values would be sent again as new.
std::string cacheKey(int32_t board, int32_t subBoard, const std::string& name)
{
    char key[96];
    std::snprintf(key, sizeof key, "%d_%d_%s", board, subBoard, name.c_str());
    return key;
}

// Copies text into a fixed field, cut to size - 1 bytes. The whole field is zeroed first, so the
// text is terminated and no stale bytes follow it. The size must be at least 1, or size - 1 wraps
// round.
void putField(char* field, size_t size, const std::string& text)
{
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// The sender's identity for the requests that carry several boards; fillWho does the same for the
// single-board ones. The last byte of the device id is forced to zero because the source array may
// be full.
SPointHead headOf(const _net_oper_cmd& cmd)
{
    SPointHead head;
    head.gameId = cmd.gameId;
    std::memcpy(head.deviceId, cmd.deviceId, sizeof head.deviceId);
    head.deviceId[sizeof head.deviceId - 1] = '\0';
    head.userId = cmd.userId;
    return head;
}

// Zeroes the whole request and then sets the fields that identify the player, so it must run
// before any other field is filled. Param has to be a plain structure that memset may clear.
template <typename Param>
void fillWho(Param& p, const _net_oper_cmd& cmd)
{
    std::memset(&p, 0, sizeof p);
    p.gameId = cmd.gameId;
    std::memcpy(p.deviceId, cmd.deviceId, sizeof p.deviceId);
    p.deviceId[sizeof p.deviceId - 1] = '\0';
    p.userId = cmd.userId;
}

// The local database: opened for one job and closed after it. Every failure is logged
// with the line that met it; statements take their values only as bound parameters.
class Database {
public:
    // Each object has its own connection, so the worker and the main thread never share a handle;
    // they meet only at the file's lock, where the busy timeout makes one wait for the other.
    explicit Database(const std::string& path)
    {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            engine::log("sqlite3_exec err %s, %d", __FILE__, __LINE__);
            // SQLite usually hands back a handle even when opening fails, and that handle must
            // still be closed. The null left in m_db then makes Exec and Statement fail instead of
            // using it.
            sqlite3_close(m_db);
            m_db = nullptr;
            return;
        }
        sqlite3_busy_timeout(m_db, kBusyMs);
    }
    ~Database() { sqlite3_close(m_db); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Also fails, with a log line, when the database did not open, so callers need no separate
    // check after the constructor. The line is the caller's own, to tell the log entries apart.
    bool Exec(const char* sql, int line)
    {
        if (m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        engine::log("sqlite3_exec err %s, %d", __FILE__, line);
        return false;
    }
    sqlite3* Handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// Owns one prepared statement. Declare it after its Database: it is then destroyed first, and
// SQLite can close the connection only once its statements are finalized. Tables named in the SQL
// must already exist, which is why callers run the CREATE statement first.
class Statement {
public:
    Statement(Database& db, const char* sql)
    {
        if (db.Handle() && sqlite3_prepare_v2(db.Handle(), sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ready() const { return m_stmt != nullptr; }
    // Parameters count from 1, while the result columns read by Text and Int count from 0.
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be passed. Returning
    // the object lets calls be chained up to Step.
    Statement& Bind(int at, const std::string& text)
    {
        if (m_stmt)
            sqlite3_bind_text(m_stmt, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int at, int32_t value)
    {
        if (m_stmt)
            sqlite3_bind_int(m_stmt, at, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int Step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    // Valid only after Step returned SQLITE_ROW. A NULL column becomes an empty string. The byte
    // count is asked for after the text, since fetching the text may convert the value and change
    // its length.
    std::string Text(int column) const
    {
        const unsigned char* t = sqlite3_column_text(m_stmt, column);
        return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(m_stmt, column)) : std::string();
    }
    int32_t Int(int column) const { return sqlite3_column_int(m_stmt, column); }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// Copies up to the first zero in the text or 255 bytes, whichever comes first, then terminates. A
// text of 300 bytes gives 255 bytes, a zero at out[255] and a length of 255. outLen may be null.
void copyOut(const std::string& text, char* out, int* outLen)
{
    const size_t n = std::min(strnlen(text.c_str(), text.size()), static_cast<size_t>(kGiftTextMax));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    if (outLen)
        *outLen = static_cast<int>(n);
}

// The code as the NetGift key. Storing, finding and deleting a gift must all use this same form,
// or a kept row would not be found again.
std::string codeText(const _spend_gift& gift) { return fieldText(gift.code, sizeof gift.code); }

// Replaces any row with the same code, so SpendGift calls it only when hasKeptGift found none. A
// failure is logged but not reported, and the redemption goes on.
void keepGift(const std::string& code, const std::string& text)
{
    Database db(CNetOper::DatabasePath());
    if (!db.Exec(kCreateGift, __LINE__))
        return;
    Statement insert(db, "INSERT OR REPLACE INTO NetGift (GiftSn, GiftContext) VALUES (?, ?)");
    if (insert.Bind(1, code).Bind(2, text).Step() != SQLITE_DONE)
        engine::log("sqlite3_exec err %s, %d", __FILE__, __LINE__);
}

// False means either that no row exists or that the database could not be read.
bool hasKeptGift(const std::string& code)
{
    Database db(CNetOper::DatabasePath());
    if (!db.Exec(kCreateGift, __LINE__))
        return false;
    Statement lookup(db, "SELECT GiftSn FROM NetGift WHERE GiftSn = ?");
    return lookup.Bind(1, code).Step() == SQLITE_ROW;
}

// Deleting a code that has no row also ends in SQLITE_DONE, so true means that no row is left, not
// that one was there.
bool forgetGift(const std::string& code)
{
    Database db(CNetOper::DatabasePath());
    if (!db.Exec(kCreateGift, __LINE__))
        return false;
    Statement remove(db, "DELETE FROM NetGift WHERE GiftSn = ?");
    if (remove.Bind(1, code).Step() != SQLITE_DONE) {
        engine::log("sqlite3_exec err %s, %d", __FILE__, __LINE__);
        return false;
    }
    return true;
}

}  // namespace

CNetOper* CNetOper::GetInstance()
{
    static CNetOper instance;
    return &instance;
}

CNetOper::CNetOper()
{
    // The worker may still be finishing a command while the process ends: what it uses is made
    // first, so that it goes after this object (and its joined thread).
    engine::FileUtils::getInstance();
    engine::UserDefault::getInstance();
    engine::Log::lines();
}

CNetOper::~CNetOper() { Stop(); }

std::string CNetOper::DatabasePath() { return engine::FileUtils::getInstance()->getWritablePath() + kDatabaseName; }

void CNetOper::Start(const char* host, unsigned short port) { Start(ICmdManager::GetInterfaceInstance(host, port)); }

// While the worker runs, a second call only swaps the client. A command already under way finishes
// on the old one, because RunNextCmd reads the pointer once per pass, so the old client must live
// until then. After Stop the thread is no longer joinable and a new one is started.
void CNetOper::Start(ICmdManager* client)
{
    std::lock_guard<std::mutex> guard(m_startMutex);
    m_client = client;
    if (m_thread.joinable())
        return;
    // Set before the thread exists; otherwise WorkerLoop could see false and return at once.
    m_running = true;
    m_thread = std::thread([this] { WorkerLoop(); });
}

// Waits for the pass in progress, including its network call, so it may block for as long as that
// request takes. It must not be called from a command callback or a task: those run on the worker,
// which cannot join itself.
void CNetOper::Stop()
{
    std::lock_guard<std::mutex> guard(m_startMutex);
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
}

void CNetOper::SetCmdManager(ICmdManager* client) { m_client = client; }

// Sleeps only after a pass that ran no command or task, so a backlog is worked off without pauses.
// The running flag is read between passes, never in the middle of a command.
void CNetOper::WorkerLoop()
{
    while (m_running) {
        if (!RunNextCmd())
            PUB_Sleep(kIdleMs);
    }
}

void CNetOper::PushCmd(const _net_oper_cmd& cmd)
{
    std::lock_guard<std::mutex> guard(m_mutexCmd);
    m_listCmd.push_back(cmd);
}

void CNetOper::PushTask(std::function<void()> task)
{
    // RunNextCmd takes an empty function to mean that no task was popped, so one must not enter
    // the queue.
    if (!task)
        return;
    std::lock_guard<std::mutex> guard(m_mutexCmd);
    m_listTask.push_back(std::move(task));
}

// Counts neither the command being run, which has already left the queue, nor waiting tasks and
// blobs.
size_t CNetOper::PendingCmds()
{
    std::lock_guard<std::mutex> guard(m_mutexCmd);
    return m_listCmd.size();
}

// At most one blob and one command or task leave the queues per pass. Everything is moved into
// locals under the lock and run after it is released, so a callback or task may itself queue more
// work without a deadlock.
bool CNetOper::RunNextCmd()
{
    CustomBlob blob;
    bool haveBlob = false;
    _net_oper_cmd cmd;
    bool haveCmd = false;
    std::function<void()> task;
    {
        std::lock_guard<std::mutex> guard(m_mutexCmd);
        if (!m_listCustom.empty()) {
            blob = std::move(m_listCustom.front());
            m_listCustom.pop_front();
            haveBlob = true;
        }
        if (!m_listCmd.empty()) {
            cmd = m_listCmd.front();
            m_listCmd.pop_front();
            // A task is looked at only when the command queue is empty, so a steady stream of
            // commands holds tasks back.
            haveCmd = true;
        } else if (!m_listTask.empty()) {
            task = std::move(m_listTask.front());
            m_listTask.pop_front();
        }
    }
    ICmdManager* client = m_client.load();
    if (haveBlob) {
        // Only CCmdManager takes custom data here; with another client, or none, the blob is
        // dropped. A pass that handled just a blob still returns false below, so the worker sleeps
        // before the next one.
        if (auto* full = dynamic_cast<CCmdManager*>(client))
            full->setCustomData(blob.data.data(), static_cast<int>(blob.data.size()), blob.command);
    }
    if (task) {
        task();
        return true;
    }
    if (!haveCmd)
        return false;
    RunCmd(client, cmd);
    return true;
}

// Turns one queued command into one client request. Answers leave either through the command's
// callback, still on the worker thread, or through a result list. Types without a case are
// dropped.
void CNetOper::RunCmd(ICmdManager* client, _net_oper_cmd& cmd)
{
    if (!client) {
        // Dropped unsent; whoever waits for a user id must still hear that none is coming.
        if (cmd.type == NET_OPER_CREATE_USER && cmd.pfnGameFlag)
            cmd.pfnGameFlag(0);
        return;
    }
    switch (cmd.type) {
    case NET_OPER_CREATE_USER: {
        SUserCreateParam param;
        std::memset(&param, 0, sizeof param);
        param.gameId = cmd.gameId;
        std::memcpy(param.deviceId, cmd.deviceId, sizeof param.deviceId);
        param.deviceId[sizeof param.deviceId - 1] = '\0';
        const int32_t id = client->CreateUser(param);
        if (cmd.pfnGameFlag)
            cmd.pfnGameFlag(id);
        break;
    }
    case NET_OPER_MODIFY_NAME: {
        SUserInfo info;
        fillWho(info, cmd);
        putField(info.userName, sizeof info.userName, fieldText(cmd.newName, sizeof cmd.newName));
        // The callback gets the name as it was sent, possibly cut to the field, not the one that
        // was queued. On failure it is not called.
        if (client->ModifyUserName(info) == eErrCode_Success && cmd.pfnUserName)
            cmd.pfnUserName(info.userName);
        break;
    }
    case NET_OPER_SET_BEST_VALUE:
        SetBestValues(client, cmd);
        break;
    case NET_OPER_SET_DARE_VALUE:
        SetDareValues(client, cmd);
        break;
    case NET_OPER_GET_BEST_VALUE:
        GetBestValues(client, cmd);
        break;
    case NET_OPER_GET_MY_RANK:
    case NET_OPER_GET_TOTAL_RANK:
        GetRankRows(client, cmd);
        break;
    case NET_OPER_GET_SCORE_RANK:
        GetScoreRank(client, cmd);
        break;
    case NET_OPER_GET_MY_POSTION:
        GetMyPostion(client, cmd);
        break;
    default:
        break;
    }
}

namespace {

// Bounds the count to the 16 entries of the command's arrays: -1 gives 0 and 20 gives 16. Every
// loop over bestValues or tabs relies on it.
int rowCount(const _net_oper_cmd& cmd) { return std::max(0, std::min(cmd.count, kMaxBestValues)); }

SPointPerTab tabOf(const _net_oper_cmd& cmd, const _best_value& row)
{
    SPointPerTab tab;
    std::memset(&tab, 0, sizeof tab);
    tab.value = row.value;
    putField(tab.key, sizeof tab.key,
             serverKey(cmd.gameId, row.mode, row.level, fieldText(row.name, sizeof row.name), sizeof tab.key));
    tab.order = row.order;
    return tab;
}

}  // namespace

// Works in three steps: compares each row with the cache, sends the remaining rows in one request,
// then records the ones the server accepted. The cache is written last so that a failed send
// leaves the old best in place and the value is sent again next time.
void CNetOper::SetBestValues(ICmdManager* client, const _net_oper_cmd& cmd)
{
    // What the cache learns once the server has taken a value: a new row or a better value.
    struct CacheWrite {
        bool needed = false;
        bool insert = false;
        std::string key;
        char order = '1';
        int32_t value = 0;
    };

    Database db(DatabasePath());
    const bool cacheOpen = db.Exec(kCreateBestValue, __LINE__);
    SPointSetParam param;
    param.head = headOf(cmd);
    std::vector<CacheWrite> writes;
    for (int i = 0; i < rowCount(cmd); ++i) {
        const _best_value& row = cmd.bestValues[i];
        CacheWrite write;
        write.key = cacheKey(row.mode, row.level, fieldText(row.name, sizeof row.name));
        write.value = row.value;
        Statement lookup(db, "SELECT Prop, BestValue FROM NetBestValue WHERE HurdleKey = ?");
        // With an unusable cache this yields SQLITE_ERROR, which takes the last branch: the row is
        // still sent, but needed stays false and nothing is recorded.
        const int found = cacheOpen && lookup.Ready() ? lookup.Bind(1, write.key).Step() : SQLITE_ERROR;
        if (found == SQLITE_DONE) {
            write.needed = true;
            write.insert = true;
            write.order = row.order;
        } else if (found == SQLITE_ROW) {
            const std::string stored = lookup.Text(0);
            const char storedOrder = stored.empty() ? '\0' : stored[0];
            const int32_t best = lookup.Int(1);
            // The stored order decides, not the one in the new row, and equal values do not count.
            // With a best of 500 and order '1', 500 is skipped and 501 is sent; with a best of 30
            // and order '0', 29 is sent.
            const bool better = (storedOrder == '1' && row.value > best) || (storedOrder == '0' && row.value < best);
            if (!better)
                continue;
            write.needed = true;
            write.order = storedOrder;
        } else {
            engine::log("sqlite3_get_table err, %s, %d", __FILE__, __LINE__);
        }
        // Both lists grow together, and a skipped row enters neither, so writes[i], tabs[i] and
        // later codes[i] describe the same row.
        param.tabs.push_back(tabOf(cmd, row));
        writes.push_back(write);
    }
    if (param.tabs.empty())
        return;
    std::vector<eErrCode> codes;
    if (client->SetMissionPoints(param, codes) != eErrCode_Success)
        return;
    // A value is cached as sent only when the server took it.
    for (size_t i = 0; i < writes.size() && i < codes.size(); ++i) {
        const CacheWrite& w = writes[i];
        if (!w.needed || codes[i] != eErrCode_Success)
            continue;
        // The two statements take their parameters in different positions, hence the two ways of
        // binding below. An update leaves the stored order as it is.
        Statement change(db, w.insert ? "INSERT INTO NetBestValue (HurdleKey, Prop, BestValue) VALUES (?, ?, ?)"
                                      : "UPDATE NetBestValue SET BestValue = ? WHERE HurdleKey = ?");
        if (w.insert)
            change.Bind(1, w.key).Bind(2, std::string(1, w.order)).Bind(3, w.value);
        else
            change.Bind(1, w.value).Bind(2, w.key);
        if (change.Step() != SQLITE_DONE)
            engine::log("sqlite3_exec err %s, %d", __FILE__, __LINE__);
    }
}

// Sends all rows without consulting or updating the cache, so a value worse than the stored best
// goes out too. The answer codes are not used.
void CNetOper::SetDareValues(ICmdManager* client, const _net_oper_cmd& cmd)
{
    SPointSetParam param;
    param.head = headOf(cmd);
    for (int i = 0; i < rowCount(cmd); ++i)
        param.tabs.push_back(tabOf(cmd, cmd.bestValues[i]));
    if (param.tabs.empty())
        return;
    std::vector<eErrCode> codes;
    client->SetMissionPoints(param, codes);
}

// Answers are added behind those not yet taken, so a caller that drains the list late may find
// several replies in it.
void CNetOper::GetBestValues(ICmdManager* client, const _net_oper_cmd& cmd)
{
    SPointSearchRankParam param;
    param.head = headOf(cmd);
    for (int i = 0; i < rowCount(cmd); ++i) {
        const _tab_name& tab = cmd.tabs[i];
        param.keys.push_back(
            serverKey(cmd.gameId, tab.mode, tab.level, fieldText(tab.name, sizeof tab.name), kKeySize));
    }
    std::vector<SPointSearchRankResult> results;
    if (param.keys.empty() || client->SearchUserRank(param, results) != eErrCode_Success)
        return;
    std::lock_guard<std::mutex> guard(m_mutexResult);
    m_listBestValue.insert(m_listBestValue.end(), results.begin(), results.end());
}

// Both rank questions return the same row type and differ in the request and in the list that
// receives the rows. The type is tested twice, and both tests must agree or rows would reach the
// wrong list.
void CNetOper::GetRankRows(ICmdManager* client, const _net_oper_cmd& cmd)
{
    const std::string key =
        serverKey(cmd.gameId, cmd.board, cmd.subBoard, fieldText(cmd.boardName, sizeof cmd.boardName), kKeySize);
    std::vector<SPointSearchRow> rows;
    int rc;
    if (cmd.type == NET_OPER_GET_MY_RANK) {
        SPointSearchNearByParam param;
        fillWho(param, cmd);
        param.count = cmd.rankCount;
        putField(param.key, sizeof param.key, key);
        rc = client->SearchUserNearByPoints(param, rows);
    } else {
        SPointSearchNtoMParam param;
        fillWho(param, cmd);
        param.value1 = 1;
        param.count = cmd.rankCount;
        putField(param.key, sizeof param.key, key);
        rc = client->SearchMultiPoints(param, rows);
    }
    if (rc != eErrCode_Success)
        return;
    std::lock_guard<std::mutex> guard(m_mutexResult);
    auto& list = cmd.type == NET_OPER_GET_MY_RANK ? m_listMyRank : m_listTotalRank;
    list.insert(list.end(), rows.begin(), rows.end());
}

void CNetOper::GetScoreRank(ICmdManager* client, const _net_oper_cmd& cmd)
{
    SRankParam param;
    fillWho(param, cmd);
    param.value = cmd.value;
    putField(param.key, sizeof param.key,
             serverKey(cmd.gameId, cmd.board, cmd.subBoard, fieldText(cmd.boardName, sizeof cmd.boardName),
                       sizeof param.key));
    SRankResult result;
    std::memset(&result, 0, sizeof result);
    // On failure the earlier answer stays in the list; it is replaced only once a new one has
    // arrived.
    if (client->SearchRankOnce(param, result) != eErrCode_Success)
        return;
    std::lock_guard<std::mutex> guard(m_mutexResult);
    m_listScoreRank.clear();
    m_listScoreRank.push_back(result);
}

void CNetOper::GetMyPostion(ICmdManager* client, const _net_oper_cmd& cmd)
{
    SPointSearchMyPostion param;
    fillWho(param, cmd);
    putField(param.key, sizeof param.key,
             serverKey(cmd.gameId, cmd.board, cmd.subBoard, fieldText(cmd.boardName, sizeof cmd.boardName),
                       sizeof param.key));
    std::vector<_cmd_res_my_position> rows;
    if (client->SearchMyPostion(param, rows) != eErrCode_Success) {
        engine::log("SearchMyPostion err, %s, %d", __FILE__, __LINE__);
        return;
    }
    std::lock_guard<std::mutex> guard(m_mutexResult);
    m_listPosition.insert(m_listPosition.end(), rows.begin(), rows.end());
}

void CNetOper::setCustomData(const char* data, int len, uint32_t command)
{
    if (!data || len < 1)
        return;
    // The bytes are copied before the lock is taken, so the caller may reuse its buffer at once
    // and the queue is held only briefly.
    CustomBlob blob{std::vector<char>(data, data + len), command};
    std::lock_guard<std::mutex> guard(m_mutexCmd);
    m_listCustom.push_back(std::move(blob));
}

// Bypasses the queue, so it may run while the worker is using the same client. A missing client
// and one of another type give the same error.
int CNetOper::getCustomData(const char* data, int len, char* out, int outSize, int* outLen, uint32_t command)
{
    auto* client = dynamic_cast<CCmdManager*>(m_client.load());
    if (!client)
        return eErrCode_Net;
    return client->getCustomData(data, len, out, outSize, outLen, command);
}

// Moves a gift from the NetGift table to OwedRewards and copies its text out. SpendGift calls it
// when the server reports a code as used although its text may still be held here.
bool CNetOper::GiveKeptGift(const char* code, char* out, int* outLen)
{
    Database db(DatabasePath());
    if (!db.Exec(kCreateGift, __LINE__))
        return false;
    Statement lookup(db, "SELECT GiftContext FROM NetGift WHERE GiftSn = ?");
    const int found = lookup.Bind(1, std::string(code)).Step();
    if (found != SQLITE_ROW) {
        // SQLITE_DONE just means that no gift is kept for this code; any other result is a
        // database error and is logged.
        if (found != SQLITE_DONE)
            engine::log("sqlite3_get_table err, %s, %d", __FILE__, __LINE__);
        return false;
    }
    const std::string text = lookup.Text(0);
    // Owed in the settings store (on disk) before it goes from this file, so that a kill between
    // the two still gives it (once) at the next start.
    if (!ns_common::OwedRewards::HasGift(code) && !ns_common::OwedRewards::KeepGift(code, text))
        return false;
    Statement remove(db, "DELETE FROM NetGift WHERE GiftSn = ?");
    // The change count must be 1 so that only the call that really removed the row hands out the
    // text; a second one running at the same time gets false.
    if (remove.Bind(1, std::string(code)).Step() != SQLITE_DONE || sqlite3_changes(db.Handle()) != 1) {
        engine::log("sqlite3_exec err %s, %d", __FILE__, __LINE__);
        return false;
    }
    copyOut(text, out, outLen);
    return true;
}

// A first try might have its request accepted, the text kept and the confirmation lost: that error
// is returned and the row stays. The next try is answered with 8 at the request, and GiveKeptGift
// then delivers the text and returns success.
int CNetOper::SpendGift(const _spend_gift& gift, char* out, int* outLen)
{
    if (!out)
        return eErrCode_Param;
    ICmdManager* client = m_client.load();
    if (!client)
        return eErrCode_Net;
    const std::string code = codeText(gift);
    SGiftReply reply;
    const int requested = client->GiftRequest(gift, reply);
    if (requested == kCodeAlreadyUsed)
        return GiveKeptGift(code.c_str(), out, outLen) ? eErrCode_Success : kCodeAlreadyUsed;
    if (requested != eErrCode_Success)
        return requested;
    // Kept before the confirmation goes out: after a kill that follows the server's yes, the
    // next try of the code (answered "already used") finds it.
    const bool keptBefore = hasKeptGift(code);
    // A row from an earlier try is left untouched. Whether it was there also decides below what an
    // "already used" answer to the confirmation means.
    if (!keptBefore)
        keepGift(code, reply.text);
    const int confirmed = client->GiftConfirm(gift);
    if (confirmed == eErrCode_Success) {
        // Owed (to be paid from the settings store) and on disk before the kept copy goes; if it
        // cannot be stored, the kept copy gives it when the code is tried again.
        if (!ns_common::OwedRewards::KeepGift(code, reply.text))
            return kCodeAlreadyUsed;
        forgetGift(code);
        copyOut(reply.text, out, outLen);
        return eErrCode_Success;
    }
    if (confirmed == kCodeAlreadyUsed) {
        // A copy from an earlier try suggests that the code was used by that try, so its gift is
        // given. Without one, the row was written moments ago for a code spent elsewhere and is
        // removed, or a later try would hand it out.
        if (keptBefore)
            return GiveKeptGift(code.c_str(), out, outLen) ? eErrCode_Success : kCodeAlreadyUsed;
        forgetGift(code);
        return kCodeAlreadyUsed;
    }
    // Any other failure leaves the row in place, since the server may have accepted the
    // confirmation although its answer did not arrive.
    return confirmed;
}

int CNetOper::AfterSpendGift(const _spend_gift& gift) { return forgetGift(codeText(gift)) ? 0 : -1; }

// Stores nothing in the database or in OwedRewards, so the text in out is the only copy. The
// confirmation is sent only after a successful request, and all failures become -1.
int CNetOper::SpendGift2(const char* code, char* out, int* outLen)
{
    ICmdManager* client = m_client.load();
    if (!client || !code || !out)
        return -1;
    _spend_gift gift;
    std::memset(&gift, 0, sizeof gift);
    gift.gameId = CGameBaseInfo::GetGameId();
    gift.userId = CGameBaseInfo::GetGameFlag();
    putField(gift.code, sizeof gift.code, code);
    SGiftReply reply;
    if (client->GiftRequest(gift, reply) != eErrCode_Success || client->GiftConfirm(gift) != eErrCode_Success)
        return -1;
    copyOut(reply.text, out, outLen);
    return 0;
}

void CNetOper::KeepRefereeName(const char* name)
{
    // The request structure is used only for its name field, so the stored name is cut exactly as
    // the one sent to the server. A null name is stored as an empty one.
    SFixReferee param;
    putField(param.name, sizeof param.name, name ? name : "");
    engine::UserDefault::getInstance()->setStringForKey(kRefereeKey, param.name);
}

int CNetOper::FixReferee(const char* name, SFixRefereeResult& result, bool keepName)
{
    ICmdManager* client = m_client.load();
    if (!name)
        return eErrCode_Param;
    if (!client)
        return eErrCode_Net;
    SFixReferee param;
    std::memset(&param, 0, sizeof param);
    param.userId = CGameBaseInfo::GetGameFlag();
    putField(param.name, sizeof param.name, name);
    const int rc = client->FixReferee(param, result);
    // Two results have to agree: the call itself succeeded and the server's own value in the reply
    // is 0. A reply with another value still returns success here, so the caller must look at
    // result.value too.
    if (keepName && rc == eErrCode_Success && result.value == 0)
        KeepRefereeName(param.name);
    return rc;
}

int CNetOper::SearchReferee(SSearchRefereeResult& result)
{
    ICmdManager* client = m_client.load();
    if (!client)
        return eErrCode_Net;
    SSearchReferee param{CGameBaseInfo::GetGameFlag()};
    return client->SearchReferee(param, result);
}

// As in the other Take calls, exchanging the vector moves its storage instead of copying rows, so
// the worker is kept from adding results only for a moment.
std::vector<SPointSearchRankResult> CNetOper::TakeBestValueList()
{
    std::lock_guard<std::mutex> guard(m_mutexResult);
    return std::exchange(m_listBestValue, {});
}

std::vector<SPointSearchNearByResult> CNetOper::TakeMyRankList()
{
    std::lock_guard<std::mutex> guard(m_mutexResult);
    return std::exchange(m_listMyRank, {});
}

std::vector<SPointSearchNtoMResult> CNetOper::TakeTotalRankList()
{
    std::lock_guard<std::mutex> guard(m_mutexResult);
    return std::exchange(m_listTotalRank, {});
}

std::vector<_cmd_res_score_rank> CNetOper::TakeScoreRankList()
{
    std::lock_guard<std::mutex> guard(m_mutexResult);
    return std::exchange(m_listScoreRank, {});
}

std::vector<_cmd_res_my_position> CNetOper::TakePositionList()
{
    std::lock_guard<std::mutex> guard(m_mutexResult);
    return std::exchange(m_listPosition, {});
}

int CNetOper::BeatenShare(const _cmd_res_score_rank& rank)
{
    // Summed in 64 bits, since three large 32-bit counts could overflow an int.
    const int64_t total = static_cast<int64_t>(rank.counts[0]) + rank.counts[1] + rank.counts[2];
    if (total <= 0 || rank.counts[1] <= 0)
        return 0;
    // The fraction is dropped, not rounded: counts of 1, 1 and 6 give 1 / 8 x 100 = 12.5 and so
    // 12. The limit of 100 below would matter only if another count were negative and made the
    // total smaller than the second count.
    const float share = static_cast<float>(rank.counts[1]) / static_cast<float>(total) * 100.0f;
    return std::min(100, static_cast<int>(share));
}
