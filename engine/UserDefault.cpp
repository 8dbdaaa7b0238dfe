#include "engine/UserDefault.h"

#include <pthread.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <new>
#include <string_view>
#include <utility>

#include "engine/FileUtils.h"
#include "engine/Log.h"

// The whole store is held in memory from its opening: reads never touch the file, and a setter
// changes memory at once and queues the change for the store's writer thread, which commits the
// queue in order (synchronous=FULL in WAL mode), a writeTogether group whole in one transaction.
// After a kill the file holds a prefix of the queued changes, each group wholly or not at all.
// sync() commits on the calling thread (the app's end, going to the background, a worker that
// must have a value on disk before it tells a peer); the main thread never waits for the disk.
//
// Each value is one row (key, type, value) with the value stored in its own SQLite type.
//
// Reading a key that holds another type converts it:
//   bool, int      <- any number (non-zero is true; real numbers truncate toward zero and clamp to
//                     the int range), or text that reads whole as a number, "true" or "false";
//   float, double  <- any number, or text that reads whole as a number;
//   text           <- numbers in decimal (bools as "true"/"false"), bytes as they are;
//   bytes          <- text as its bytes.
// Anything else (bytes asked as a number, text that is not a number, a NaN asked as an int) gives
// the default.

namespace engine {
namespace {

enum ValueType { kBool = 0, kInt = 1, kFloat = 2, kDouble = 3, kText = 4, kBytes = 5 };

const char* const kFileName = "UserDefault.sqlite";

// Up to this many queued changes are committed one transaction each, as they were made; a longer
// queue (a writer that fell behind) goes in one transaction, so the queue never grows.
const size_t kUnitsApart = 16;

// One stored value as SQLite holds it.
struct Value {
    bool found = false;
    int type = -1;
    int sqlType = SQLITE_NULL;
    sqlite3_int64 i = 0;
    double d = 0;
    std::string bytes;  // text or blob
};

struct Change {
    std::string key;
    bool erase = false;
    Value value;
};
using Unit = std::vector<Change>;  // committed whole

// Lock order: life, then db, then mutex. The writer thread never takes life.
struct Store {
    std::mutex life;   // opening, closing, stopping the writer
    std::mutex db;     // the connection, held through a commit
    std::mutex mutex;  // everything below
    std::condition_variable wake;
    sqlite3* conn = nullptr;
    std::string explicitPath;  // empty: the writable folder's file
    std::string openPath;      // the path conn was opened on
    std::string failedPath;    // the last path that could not be opened (logged once)
    unsigned openGeneration = 0;  // the writable folder's generation when conn was opened there
    unsigned long openCount = 0;  // grows with every open and close, so a group knows its store
    std::map<std::string, Value, std::less<>> values;
    std::deque<Unit> pending;
    Unit group;
    int groupDepth = 0;  // writeTogether groups open
    pthread_t writer{};
    bool writerRunning = false;
    bool stopWriter = false;
    bool exiting = false;  // after the process's exit began, setters commit themselves
    bool lostChanges = false;  // under the db lock: a commit failed since sync last asked
};

void forkPrepare();
void forkParent();
void forkChild();

// Never torn down: threads that end during the process's exit may still write.
Store& store() {
    static Store* s = [] {
        Store* made = new Store;
        pthread_atfork(forkPrepare, forkParent, forkChild);
        return made;
    }();
    return *s;
}

// A child of fork has no writer thread: it starts its own on its next change.
void forkPrepare() {
    Store& s = store();
    s.life.lock();
    s.db.lock();
    s.mutex.lock();
}
void forkParent() {
    Store& s = store();
    s.mutex.unlock();
    s.db.unlock();
    s.life.unlock();
}
void forkChild() {
    Store& s = store();
    s.writerRunning = false;
    s.stopWriter = false;
    new (&s.wake) std::condition_variable();
    s.mutex.unlock();
    s.db.unlock();
    s.life.unlock();
}

std::string currentPath(const Store& s) {
    if (!s.explicitPath.empty()) return s.explicitPath;
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// True when the file reads as a sound SQLite database. A file that is not a database reports
// SQLITE_NOTADB on the first statement; a damaged one fails its quick check.
bool looksSound(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) {
        int rc = sqlite3_errcode(db);
        return !(rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT);
    }
    bool sound = true;
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        sound = text && std::strcmp(reinterpret_cast<const char*>(text), "ok") == 0;
    } else if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
        sound = false;
    }
    sqlite3_finalize(st);
    return sound;
}

// Moves a damaged file (and its journal files) to "<path>.damaged-<n>" with the first free n.
std::string setAside(const std::string& path) {
    std::string aside;
    for (int n = 1; n < 10000; ++n) {
        aside = path + ".damaged-" + std::to_string(n);
        if (!fileExists(aside)) break;
    }
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        std::remove(path.c_str());
        aside.clear();
    }
    for (const char* suffix : {"-wal", "-journal"}) {
        std::string side = path + suffix;
        if (!fileExists(side)) continue;
        if (aside.empty() || std::rename(side.c_str(), (aside + suffix).c_str()) != 0)
            std::remove(side.c_str());
    }
    std::remove((path + "-shm").c_str());
    return aside;
}

sqlite3* openDb(const std::string& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    return db;
}

bool prepareSchema(sqlite3* db) {
    return exec(db, "PRAGMA journal_mode=WAL") && exec(db, "PRAGMA synchronous=FULL") &&
           exec(db,
                "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                "value)");
}

// True when the values table is ours (key the primary key, then type and value, nothing else):
// with any other shape every write would fail for good.
bool shapeIsOurs(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type FROM sqlite_master WHERE name='data'", -1, &st, nullptr) != SQLITE_OK)
        return false;
    bool table = true;  // no table at all is made afresh
    if (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* type = sqlite3_column_text(st, 0);
        table = type && std::strcmp(reinterpret_cast<const char*>(type), "table") == 0;
    }
    sqlite3_finalize(st);
    if (!table) return false;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(data)", -1, &st, nullptr) != SQLITE_OK) return false;
    const char* const expected[] = {"key", "type", "value"};
    int columns = 0;
    bool ours = true;
    while (ours && sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(st, 1);
        ours = columns < 3 && name && std::strcmp(reinterpret_cast<const char*>(name), expected[columns]) == 0 &&
               (sqlite3_column_int(st, 5) != 0) == (columns == 0);
        ++columns;
    }
    sqlite3_finalize(st);
    return ours && (columns == 0 || columns == 3);
}

// Whether conn is still on the file currentPath names, without building the path.
bool stillCurrent(const Store& s) {
    if (!s.explicitPath.empty()) return s.openPath == s.explicitPath;
    return s.openGeneration == FileUtils::getInstance()->getWritablePathGeneration();
}

bool bindValue(sqlite3_stmt* st, int index, const Value& v) {
    switch (v.sqlType) {
    case SQLITE_INTEGER: return sqlite3_bind_int64(st, index, v.i) == SQLITE_OK;
    case SQLITE_FLOAT: return sqlite3_bind_double(st, index, v.d) == SQLITE_OK;
    case SQLITE_TEXT:
        return sqlite3_bind_text(st, index, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK;
    case SQLITE_BLOB: {
        // An empty blob is bound from a valid pointer so that it stays a blob, not NULL.
        static const unsigned char empty = 0;
        const void* p = v.bytes.empty() ? static_cast<const void*>(&empty) : v.bytes.data();
        return sqlite3_bind_blob(st, index, p, static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default: return sqlite3_bind_null(st, index) == SQLITE_OK;
    }
}

bool applyChange(sqlite3* db, sqlite3_stmt* put, sqlite3_stmt* del, const Change& c) {
    sqlite3_stmt* st = c.erase ? del : put;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    sqlite3_bind_text(st, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_TRANSIENT);
    if (!c.erase) {
        sqlite3_bind_int(st, 2, c.value.type);
        bindValue(st, 3, c.value);
    }
    if (sqlite3_step(st) == SQLITE_DONE) return true;
    log("UserDefault: cannot %s %s: %s", c.erase ? "delete" : "store", c.key.c_str(), sqlite3_errmsg(db));
    return false;
}

// Commits the units in order, each whole (a unit with a change that fails is rolled back whole);
// the caller holds the db lock. False when some change was not stored.
bool commitUnits(sqlite3* db, std::deque<Unit>& units) {
    if (units.empty()) return true;
    if (!db) return false;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO data(key, type, value) VALUES(?1, ?2, ?3)", -1, &put,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM data WHERE key=?1", -1, &del, nullptr) != SQLITE_OK) {
        log("UserDefault: cannot store %zu changes: %s", units.size(), sqlite3_errmsg(db));
        sqlite3_finalize(put);
        sqlite3_finalize(del);
        units.clear();
        return false;
    }
    const bool together = units.size() > kUnitsApart;
    bool allStored = true;
    size_t next = 0;
    while (next < units.size()) {
        const size_t last = together ? units.size() : next + 1;
        if (!exec(db, "BEGIN IMMEDIATE")) {
            log("UserDefault: cannot start a transaction: %s", sqlite3_errmsg(db));
            allStored = false;
            break;
        }
        bool applied = true;
        for (size_t u = next; u < last && applied; ++u)
            for (const Change& c : units[u]) applied = applied && applyChange(db, put, del, c);
        if (!applied || !exec(db, "COMMIT")) {
            log("UserDefault: %zu changes were not stored: %s", last - next, sqlite3_errmsg(db));
            exec(db, "ROLLBACK");
            allStored = false;
        }
        next = last;
    }
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    units.clear();
    return allStored;
}

// Commits what is queued on the calling thread; a change that is not stored is marked for sync.
void commitQueued(Store& s) {
    std::lock_guard<std::mutex> db(s.db);
    std::deque<Unit> units;
    sqlite3* conn;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        units.swap(s.pending);
        conn = s.conn;
    }
    if (!commitUnits(conn, units)) s.lostChanges = true;
}

void* writerLoop(void*) {
    Store& s = store();
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            s.wake.wait(lock, [&s] { return s.stopWriter || !s.pending.empty(); });
            if (s.stopWriter) return nullptr;  // the one who stops it commits the rest
        }
        commitQueued(s);
    }
}

// Under the mutex.
void ensureWriter(Store& s) {
    if (s.writerRunning || s.exiting || !s.conn) return;
    s.stopWriter = false;
    s.writerRunning = pthread_create(&s.writer, nullptr, writerLoop, nullptr) == 0;
    if (!s.writerRunning) log("UserDefault: no writer thread; changes are committed by sync()");
}

// Under the life lock, holding neither of the others.
void stopWriterThread(Store& s) {
    pthread_t writer;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.writerRunning) return;
        s.stopWriter = true;
        writer = s.writer;
    }
    s.wake.notify_all();
    pthread_join(writer, nullptr);
    std::lock_guard<std::mutex> lock(s.mutex);
    s.writerRunning = false;
    s.stopWriter = false;
}

bool loadValues(sqlite3* db, std::map<std::string, Value, std::less<>>& values) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM data", -1, &st, nullptr) != SQLITE_OK) return false;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(st, 0);
        if (!key) continue;
        Value v;
        v.found = true;
        v.type = sqlite3_column_int(st, 1);
        v.sqlType = sqlite3_column_type(st, 2);
        switch (v.sqlType) {
        case SQLITE_INTEGER: v.i = sqlite3_column_int64(st, 2); break;
        case SQLITE_FLOAT: v.d = sqlite3_column_double(st, 2); break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void* p = v.sqlType == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, 2))
                                                     : sqlite3_column_blob(st, 2);
            int n = sqlite3_column_bytes(st, 2);
            if (p && n > 0) v.bytes.assign(static_cast<const char*>(p), static_cast<size_t>(n));
            break;
        }
        default: v.found = false; break;
        }
        values[reinterpret_cast<const char*>(key)] = std::move(v);
    }
    return sqlite3_finalize(st) == SQLITE_OK;
}

// Under all three locks: what is queued goes to the old file first.
void closeLocked(Store& s) {
    if (s.conn) {
        std::deque<Unit> units;
        units.swap(s.pending);
        if (!commitUnits(s.conn, units)) s.lostChanges = true;
        sqlite3_close(s.conn);
        s.conn = nullptr;
    }
    s.pending.clear();
    s.group.clear();
    s.groupDepth = 0;
    s.values.clear();
    ++s.openCount;
}

// Opens the store on the file it should be on; takes all three locks.
void reopen(Store& s) {
    std::lock_guard<std::mutex> life(s.life);
    std::lock_guard<std::mutex> db(s.db);
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.conn && stillCurrent(s)) return;
    const unsigned generation = FileUtils::getInstance()->getWritablePathGeneration();
    std::string path = currentPath(s);
    if (s.conn && s.openPath == path) {
        s.openGeneration = generation;
        return;
    }
    closeLocked(s);
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        // A folder in the store's place: it goes aside like a damaged file.
        std::string aside = setAside(path);
        log("UserDefault: the store %s was a folder; set aside as %s and a fresh one made", path.c_str(),
            aside.empty() ? "(kept)" : aside.c_str());
    }
    sqlite3* conn = openDb(path);
    if (conn && (!looksSound(conn) || !shapeIsOurs(conn))) {
        sqlite3_close(conn);
        std::string aside = setAside(path);
        log("UserDefault: the store %s was damaged; set aside as %s and a fresh one made", path.c_str(),
            aside.empty() ? "(removed)" : aside.c_str());
        conn = openDb(path);
    }
    if (conn && (!prepareSchema(conn) || !loadValues(conn, s.values))) {
        sqlite3_close(conn);
        s.values.clear();
        conn = nullptr;
    }
    if (!conn) {
        if (s.failedPath != path) log("UserDefault: cannot open the store %s", path.c_str());
        s.failedPath = path;
        return;
    }
    s.failedPath.clear();
    s.conn = conn;
    s.openPath = path;
    s.openGeneration = generation;
    ensureWriter(s);
}

// The mutex, held, over a store open on its current file (conn is null when it cannot open).
std::unique_lock<std::mutex> openStore(Store& s) {
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.conn && stillCurrent(s)) return lock;
    lock.unlock();
    reopen(s);
    lock.lock();
    return lock;
}

Value readValue(const char* key) {
    Value none;
    if (!key) return none;
    Store& s = store();
    std::unique_lock<std::mutex> lock = openStore(s);
    auto it = s.values.find(std::string_view(key));
    if (it == s.values.end() || !it->second.found) return none;
    return it->second;
}

// Under the mutex: queues a unit; true when there is no writer and the caller commits it.
bool queueUnit(Store& s, Unit unit) {
    s.pending.push_back(std::move(unit));
    ensureWriter(s);
    return !s.writerRunning;
}

// After unlocking, so that the writer does not wake only to wait for the lock.
void handOver(Store& s, bool commitNow) {
    if (commitNow)
        commitQueued(s);
    else
        s.wake.notify_one();
}

// Changes memory at once and queues the change (in the open group, if any).
void change(const char* key, bool erase, Value v) {
    if (!key) return;
    Store& s = store();
    bool commitNow = false;
    {
        std::unique_lock<std::mutex> lock = openStore(s);
        if (!s.conn) return;
        if (erase) {
            auto it = s.values.find(std::string_view(key));
            if (it != s.values.end()) s.values.erase(it);
        } else {
            // What SQLite keeps of a NaN is NULL, which reads as no value.
            v.found = v.sqlType != SQLITE_NULL;
            s.values[key] = v;
        }
        Change c{key, erase, std::move(v)};
        if (s.groupDepth > 0) {
            s.group.push_back(std::move(c));
            return;
        }
        commitNow = queueUnit(s, Unit{std::move(c)});
    }
    handOver(s, commitNow);
}

Value makeValue(int type, int sqlType) {
    Value v;
    v.type = type;
    v.sqlType = sqlType;
    return v;
}

Value realValue(int type, double d) {
    Value v = makeValue(type, std::isnan(d) ? SQLITE_NULL : SQLITE_FLOAT);
    v.d = d;
    return v;
}

// At the process's exit: what is queued is committed and the writer stopped.
struct ExitCommit {
    ~ExitCommit() {
        Store& s = store();
        std::lock_guard<std::mutex> life(s.life);
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.exiting = true;
        }
        stopWriterThread(s);
        commitQueued(s);
    }
} g_exitCommit;

// A number read from text: the whole text (surrounding blanks allowed) must be the number.
bool parseNumber(const std::string& text, double* out) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(begin, &end);
    if (end == begin) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end != '\0' || static_cast<size_t>(end - begin) != text.size()) return false;
    *out = d;
    return true;
}

bool asDouble(const Value& v, double* out) {
    if (!v.found) return false;
    if (v.sqlType == SQLITE_INTEGER) {
        *out = static_cast<double>(v.i);
        return true;
    }
    if (v.sqlType == SQLITE_FLOAT) {
        *out = v.d;
        return true;
    }
    if (v.type == kText) {
        if (v.bytes == "true" || v.bytes == "false") {
            *out = v.bytes == "true" ? 1.0 : 0.0;
            return true;
        }
        return parseNumber(v.bytes, out);
    }
    return false;
}

bool asInt(const Value& v, int* out) {
    if (v.found && v.sqlType == SQLITE_INTEGER) {
        *out = v.i > INT_MAX ? INT_MAX : v.i < INT_MIN ? INT_MIN : static_cast<int>(v.i);
        return true;
    }
    double d;
    if (!asDouble(v, &d) || std::isnan(d)) return false;
    *out = d >= static_cast<double>(INT_MAX) ? INT_MAX
           : d <= static_cast<double>(INT_MIN) ? INT_MIN
                                                : static_cast<int>(d);
    return true;
}

// The shortest decimal text that reads back as the same float (asFloat) or double.
std::string formatReal(double d, bool asFloat) {
    char buf[64];
    for (int digits = asFloat ? 6 : 15; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, d);
        double back = std::strtod(buf, nullptr);
        if (asFloat ? static_cast<float>(back) == static_cast<float>(d) : back == d) break;
    }
    return buf;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    double d;
    Value v = readValue(key);
    if (v.found && v.sqlType == SQLITE_INTEGER) return v.i != 0;
    if (!asDouble(v, &d) || std::isnan(d)) return defaultValue;
    return d != 0.0;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    int i;
    return asInt(readValue(key), &i) ? i : defaultValue;
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    double d;
    return asDouble(readValue(key), &d) ? static_cast<float>(d) : defaultValue;
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    double d;
    return asDouble(readValue(key), &d) ? d : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    Value v = readValue(key);
    if (!v.found) return defaultValue;
    switch (v.type) {
    case kBool: return v.i != 0 ? "true" : "false";
    case kInt: return std::to_string(v.i);
    case kFloat: return formatReal(v.sqlType == SQLITE_FLOAT ? v.d : static_cast<double>(v.i), true);
    case kDouble: return formatReal(v.sqlType == SQLITE_FLOAT ? v.d : static_cast<double>(v.i), false);
    case kText:
    case kBytes: return v.bytes;
    default: return defaultValue;
    }
}

std::vector<unsigned char> UserDefault::getDataForKey(const char* key,
                                                      const std::vector<unsigned char>& defaultValue) {
    Value v = readValue(key);
    if (!v.found || (v.type != kBytes && v.type != kText)) return defaultValue;
    return std::vector<unsigned char>(v.bytes.begin(), v.bytes.end());
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    Value v = makeValue(kBool, SQLITE_INTEGER);
    v.i = value ? 1 : 0;
    change(key, false, std::move(v));
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    Value v = makeValue(kInt, SQLITE_INTEGER);
    v.i = value;
    change(key, false, std::move(v));
}

void UserDefault::setFloatForKey(const char* key, float value) {
    change(key, false, realValue(kFloat, static_cast<double>(value)));
}

void UserDefault::setDoubleForKey(const char* key, double value) { change(key, false, realValue(kDouble, value)); }

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    Value v = makeValue(kText, SQLITE_TEXT);
    v.bytes = value;
    change(key, false, std::move(v));
}

void UserDefault::setDataForKey(const char* key, const std::vector<unsigned char>& value) {
    Value v = makeValue(kBytes, SQLITE_BLOB);
    v.bytes.assign(value.begin(), value.end());
    change(key, false, std::move(v));
}

bool UserDefault::writeTogether(const std::function<void()>& writes) {
    Store& s = store();
    unsigned long openCount;
    {
        std::unique_lock<std::mutex> lock = openStore(s);
        if (!s.conn) {
            lock.unlock();
            // The writes fail one by one as they would without a group.
            if (writes) writes();
            return false;
        }
        ++s.groupDepth;
        openCount = s.openCount;
    }
    if (writes) writes();
    bool commitNow = false;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // The store was closed or moved meanwhile: the group went with it.
        if (s.openCount != openCount || s.groupDepth == 0) return false;
        if (--s.groupDepth > 0) return true;
        if (s.group.empty()) return true;
        commitNow = queueUnit(s, std::move(s.group));
        s.group.clear();
    }
    handOver(s, commitNow);
    return true;
}

bool UserDefault::hasKey(const char* key) { return readValue(key).found; }

void UserDefault::deleteValueForKey(const char* key) { change(key, true, Value()); }

// Changes are already on their way to the writer, which commits them at once.
void UserDefault::flush() {}

namespace {
// Commits what is queued on the calling thread; fold also folds the log into the main file.
bool commitOnCaller(bool fold) {
    Store& s = store();
    {
        std::unique_lock<std::mutex> lock = openStore(s);
        if (!s.conn) return false;
    }
    commitQueued(s);
    std::lock_guard<std::mutex> db(s.db);
    if (fold && s.conn) exec(s.conn, "PRAGMA wal_checkpoint(PASSIVE)");
    const bool stored = !s.lostChanges;
    s.lostChanges = false;
    return stored;
}
}  // namespace

// Folded into the main file, so that the file left behind holds every value by itself.
bool UserDefault::sync() { return commitOnCaller(true); }

bool UserDefault::commitPending() { return commitOnCaller(false); }

void UserDefault::setFilePath(const std::string& path) {
    Store& s = store();
    std::lock_guard<std::mutex> life(s.life);
    stopWriterThread(s);
    std::lock_guard<std::mutex> db(s.db);
    std::lock_guard<std::mutex> lock(s.mutex);
    closeLocked(s);
    s.explicitPath = path;
    s.failedPath.clear();
}

std::string UserDefault::getFilePath() {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    return currentPath(s);
}

void UserDefault::close() {
    Store& s = store();
    std::lock_guard<std::mutex> life(s.life);
    stopWriterThread(s);
    std::lock_guard<std::mutex> db(s.db);
    std::lock_guard<std::mutex> lock(s.mutex);
    closeLocked(s);
    s.openPath.clear();
}

}  // namespace engine
