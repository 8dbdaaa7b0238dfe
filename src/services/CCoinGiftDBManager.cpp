/*
 * Keeps one row per game, with a day and a play count, in an SQLite file in the writable folder.
 * Writes join a queue that one background thread works off in order; reads run on the caller's
 * thread once that queue is empty, so they come after the writes queued before them. Each
 * statement opens and closes its own connection, and when the file proves unusable it is moved
 * aside and the statement is tried once more. m_lock guards the queue and the writing flag.
 */
#include "services/CCoinGiftDBManager.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <cstdlib>

#include "common/PUB_Thread.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "services/CoinGameRules.h"

namespace ns_common {

namespace {

// The column order matters: ReadPlaysToday takes cells by position, and foreignTable compares the
// names in this order. A changed column must be changed in all three places.
const char* const kCreateTable =
    "create table coingift (cointype TEXT UNIQUE, coindate TEXT, playtimes TEXT, PRIMARY KEY(cointype))";

std::string databasePath() { return engine::FileUtils::getInstance()->getWritablePath() + "VykComCoin.db"; }

// True when the plays table exists with columns other than ours.
bool foreignTable(const std::string& path) {
    sqlite3* db = nullptr;
    // Read-only, so that looking at the file never creates one.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    std::string columns;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(coingift)", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* name = sqlite3_column_text(st, 1);
            columns += std::string(name ? reinterpret_cast<const char*>(name) : "") + ",";
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    // A missing table yields no rows and so an empty list, which does not count as foreign; a new
    // database without the table is therefore kept.
    return !columns.empty() && columns != "cointype,coindate,playtimes,";
}

// A file that is no database (or a damaged one, or one whose table is not ours) would fail every
// statement for good: it is set aside as one copy and the statement runs again on a fresh file.
bool setAsideIfDamaged(int rc) {
    const std::string path = databasePath();
    std::error_code ignored;
    // runOnce gives -1 when the open fails, which is what happens if a folder stands at the
    // database path.
    const bool folder = rc == -1 && std::filesystem::is_directory(path, ignored);
    const bool foreign = rc == SQLITE_ERROR && foreignTable(path);
    if (rc != SQLITE_NOTADB && rc != SQLITE_CORRUPT && !folder && !foreign) return false;
    const std::string aside = path + ".damaged";
    std::filesystem::remove_all(aside, ignored);
    if (std::rename(path.c_str(), aside.c_str()) != 0) return false;
    // SQLite would take a leftover rollback journal as belonging to the new file of the same name.
    std::remove((path + "-journal").c_str());
    engine::log("coin games: %s did not read; set aside as %s, starting afresh", path.c_str(), aside.c_str());
    return true;
}

}  // namespace

CCoinGiftDBManager* CCoinGiftDBManager::getInstance() {
    static CCoinGiftDBManager instance;
    return &instance;
}

CCoinGiftDBManager::~CCoinGiftDBManager() {
    {
        // Changing the flag under the lock means the writer cannot miss the wake-up between
        // testing its condition and going to sleep.
        std::lock_guard<std::mutex> guard(m_lock);
        m_running = false;
    }
    m_wake.notify_all();
    PUB_ExitThread(&m_writer, &m_running);  // the writer writes what is queued before it ends
}

void* CCoinGiftDBManager::writerLoop(void* arg) {
    auto* self = static_cast<CCoinGiftDBManager*>(arg);
    std::unique_lock<std::mutex> lock(self->m_lock);
    for (;;) {
        self->m_wake.wait(lock, [self] { return !self->m_writes.empty() || !self->m_running; });
        // Reached with an empty queue only when stopping, so queued writes are finished first.
        if (self->m_writes.empty()) return nullptr;
        const std::string sql = std::move(self->m_writes.front());
        self->m_writes.pop_front();
        // Set before unlocking, because the queue may already be empty while its last statement is
        // still running; waitForWrites tests both. The lock is released during the disk work so
        // that queueWrite is not held up.
        self->m_writing = true;
        lock.unlock();
        // The count never lands before the play's cost and owed record.
        engine::UserDefault::getInstance()->commitPending();
        // The writer must call runNow and not run, which would wait for m_writing to clear and so
        // for itself.
        self->runNow(sql.c_str(), nullptr, false);
        lock.lock();
        self->m_writing = false;
        self->m_written.notify_all();
    }
}

void CCoinGiftDBManager::waitForWrites() {
    std::unique_lock<std::mutex> lock(m_lock);
    m_written.wait(lock, [this] { return m_writes.empty() && !m_writing; });
}

void CCoinGiftDBManager::Sync() { waitForWrites(); }

int CCoinGiftDBManager::run(const char* sql, std::list<std::string>* out, bool checkNull) {
    waitForWrites();
    return runNow(sql, out, checkNull);
}

int CCoinGiftDBManager::runNow(const char* sql, std::list<std::string>* out, bool checkNull) {
    const int rc = runOnce(sql, out, checkNull);
    if (!setAsideIfDamaged(rc)) return rc;
    // Rows read before the damage showed would otherwise stay mixed with those of the second
    // attempt.
    if (out) out->clear();
    return runOnce(sql, out, checkNull);
}

int CCoinGiftDBManager::runOnce(const char* sql, std::list<std::string>* out, bool checkNull) {
    if (!sql) {
        if (checkNull) engine::log("int error : sql is null");
        return -1;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open(databasePath().c_str(), &db);
    if (rc != SQLITE_OK) {
        engine::log("sqlite3_open err %s, %d", __FILE__, __LINE__);
        // SQLite hands out a handle even when opening fails, and it still has to be closed.
        sqlite3_close(db);
        return -1;
    }
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (!out) continue;
            const int columns = sqlite3_column_count(stmt);
            for (int c = 0; c < columns; ++c) {
                const unsigned char* text = sqlite3_column_text(stmt, c);
                // Cells are appended flat, row after row, so two rows of three columns give six
                // strings. A NULL becomes an empty string to keep the later cells in position.
                out->push_back(text ? reinterpret_cast<const char*>(text) : "");
            }
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        engine::log("sqlite3_get_table err %s, %d, ret value %d", __FILE__, __LINE__, rc);
        engine::log("%s", sqlite3_errmsg(db));
    }
    // The statement goes before the connection, since sqlite3_close refuses to close while one is
    // open; finalizing a null statement does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rc;
}

int CCoinGiftDBManager::execute(char* sql) { return run(sql, nullptr, true); }

int CCoinGiftDBManager::getDataFromDB(std::list<std::string>* out, char* sql) { return run(sql, out, true); }

// Differs from execute only in that a null statement is not logged.
int CCoinGiftDBManager::setDatatoDB(char* sql) { return run(sql, nullptr, false); }

bool CCoinGiftDBManager::ReadPlaysToday(const char* game, int* plays, int maxPlays) {
    // Only the game's own constant name goes into the statement.
    char sql[128];
    snprintf(sql, sizeof sql, "select * from coingift where cointype = '%s'", game);
    std::list<std::string> cells;
    if (getDataFromDB(&cells, sql) != 0) {
        // Made by the writer, so opening a game on a fresh device waits for no disk; every later
        // call runs after it.
        if (!queueWrite(kCreateTable)) {
            std::string create = kCreateTable;
            execute(&create[0]);
        }
        return false;
    }
    // No row for this game yet. On every false return plays is left as the caller set it.
    if (cells.size() < 3) return false;
    auto it = cells.begin();
    ++it;
    const std::string date = *it++;
    // A count from another day does not apply today; the old row stays until the next write
    // replaces it.
    if (date != CoinGameRules::TodayKey()) return false;
    const long long stored = strtoll(it->c_str(), nullptr, 10);
    // With maxPlays 10, a stored 25 is taken as 10 and a stored -3 as 0.
    const long long clamped = stored < 0 ? 0 : stored > maxPlays ? maxPlays : stored;
    if (clamped != stored) engine::log("coin games: %s play count %s is out of range; %lld taken", game, it->c_str(), clamped);
    *plays = static_cast<int>(clamped);
    return true;
}

bool CCoinGiftDBManager::WritePlaysToday(const char* game, int plays) {
    char sql[192];
    // cointype is the key, so replace overwrites the game's row instead of adding one. The table
    // must exist by now; a failed select in ReadPlaysToday is what creates it.
    snprintf(sql, sizeof sql, "replace into coingift(cointype, coindate, playtimes) values('%s', '%s', '%d')", game,
             CoinGameRules::TodayKey().c_str(), plays);
    // True here means queued, not yet stored. Without a writer thread the statement runs at once,
    // after the same settings commit the writer would make.
    if (queueWrite(sql)) return true;
    engine::UserDefault::getInstance()->commitPending();
    return setDatatoDB(sql) == 0;
}

bool CCoinGiftDBManager::queueWrite(const char* sql) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The thread starts with the first write. It begins by taking m_lock, so it cannot look at
        // the queue before the statement below is in it.
        if (m_writer == 0) m_writer = PUB_CreateThread(writerLoop, this, &m_running);
        if (m_writer == 0) return false;
        m_writes.push_back(sql);
    }
    m_wake.notify_one();
    return true;
}

}  // namespace ns_common
