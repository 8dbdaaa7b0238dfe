/*
 * Keeps one process-wide SQLite connection behind a mutex and offers key/value calls on it. Each
 * public call takes the lock first and then works on the shared handle, so calls from several
 * threads run one after another. The item calls pass fixed SQL to run(), which prepares, binds,
 * steps and finalizes one statement.
 */
#include "engine/LocalStorage.h"

#include <sqlite3.h>

#include <initializer_list>
#include <mutex>

#include "engine/Log.h"

namespace engine {
namespace {

// A null db means no database is open; the mutex guards the pointer and every statement run
// through it.
struct Db {
    std::mutex mutex;
    sqlite3* db = nullptr;
};

Db& state() {
    static Db d;
    return d;
}

// The caller must already hold the mutex, which is not recursive, so locking again here would
// deadlock.
void closeLocked(Db& d) {
    if (d.db) sqlite3_close(d.db);
    d.db = nullptr;
}

// Runs one statement with the given texts bound as ?1, ?2...; true when it completed. With out set,
// a row's first column is copied there and *found tells whether there was one.
bool run(sqlite3* db, const char* sql, std::initializer_list<const std::string*> args,
         std::string* out = nullptr, bool* found = nullptr) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    int i = 1;
    for (const std::string* a : args)
        sqlite3_bind_text(st, i++, a->data(), static_cast<int>(a->size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (found) *found = rc == SQLITE_ROW;
    if (out && rc == SQLITE_ROW) {
        // A NULL column gives a null pointer and is stored as an empty string. The copy must be
        // made before finalize, which invalidates the text.
        const unsigned char* text = sqlite3_column_text(st, 0);
        int n = sqlite3_column_bytes(st, 0);
        out->assign(text ? reinterpret_cast<const char*>(text) : "", text ? static_cast<size_t>(n) : 0);
    }
    sqlite3_finalize(st);
    return ok;
}

}  // namespace

bool localStorageInit(const std::string& fullPath) {
    Db& d = state();
    std::lock_guard<std::mutex> lock(d.mutex);
    closeLocked(d);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(fullPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        log("localStorage: cannot open %s", fullPath.c_str());
        // SQLite usually hands back a handle even when opening fails, so it still has to be
        // closed; closing null is harmless.
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 5000);
    // Opening does not read the file's contents, so this first statement is what exposes a file
    // that is not a database.
    if (sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY, value TEXT)", nullptr, nullptr,
                     nullptr) != SQLITE_OK) {
        log("localStorage: %s is not a usable database: %s", fullPath.c_str(), sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    // Stored only once the table is known to exist, so a failed init leaves no database open.
    d.db = db;
    return true;
}

void localStorageFree() {
    Db& d = state();
    std::lock_guard<std::mutex> lock(d.mutex);
    closeLocked(d);
}

bool localStorageSetItem(const std::string& key, const std::string& value) {
    Db& d = state();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.db && run(d.db, "REPLACE INTO data(key, value) VALUES(?1, ?2)", {&key, &value});
}

bool localStorageGetItem(const std::string& key, std::string* outItem) {
    Db& d = state();
    std::lock_guard<std::mutex> lock(d.mutex);
    if (!d.db || !outItem) return false;
    bool found = false;
    std::string value;
    if (!run(d.db, "SELECT value FROM data WHERE key=?1", {&key}, &value, &found) || !found) return false;
    *outItem = std::move(value);
    return true;
}

bool localStorageRemoveItem(const std::string& key) {
    Db& d = state();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.db && run(d.db, "DELETE FROM data WHERE key=?1", {&key});
}

bool localStorageClear() {
    Db& d = state();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.db && run(d.db, "DELETE FROM data", {});
}

}  // namespace engine
