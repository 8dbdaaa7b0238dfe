#include "engine/UserDefault.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

#include "engine/FileUtils.h"
#include "engine/Log.h"

// Values read are kept in memory (a sound effect reads its switch every time), dropped for a key
// when it is written or deleted and wholly when another store is opened.
//
// Each value is one row (key, type, value) with the value stored in its own SQLite type. Every
// setter outside a writeTogether group is its own transaction, committed with synchronous=FULL in WAL mode before it returns, so
// a value whose setter returned survives a kill of the process and a crash never leaves a torn store.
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

struct Store {
    std::mutex mutex;
    sqlite3* db = nullptr;
    std::string explicitPath;  // empty: the writable folder's file
    std::string openPath;      // the path db was opened on
    std::string failedPath;    // the last path that could not be opened (logged once)
    int groupDepth = 0;        // writeTogether groups open on db
    unsigned openGeneration = 0;  // the writable folder's generation when db was opened there
};

struct Value;
std::map<std::string, Value, std::less<>>& cachedValues();

Store& store() {
    cachedValues();  // made first, so that it outlives the store at exit
    static Store s;
    return s;
}

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string currentPath(const Store& s) {
    if (!s.explicitPath.empty()) return s.explicitPath;
    return FileUtils::getInstance()->getWritablePath() + kFileName;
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

// Whether db is still on the file currentPath names, without building the path.
bool stillCurrent(const Store& s) {
    if (!s.explicitPath.empty()) return s.openPath == s.explicitPath;
    return s.openGeneration == FileUtils::getInstance()->getWritablePathGeneration();
}

// Opens the store on first use; the caller holds the mutex.
sqlite3* ensureOpen(Store& s) {
    if (s.db && stillCurrent(s)) return s.db;
    const unsigned generation = FileUtils::getInstance()->getWritablePathGeneration();
    std::string path = currentPath(s);
    if (s.db && s.openPath == path) {
        s.openGeneration = generation;
        return s.db;
    }
    cachedValues().clear();
    if (s.db) {
        sqlite3_close(s.db);
        s.db = nullptr;
        s.groupDepth = 0;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        // A folder in the store's place: it goes aside like a damaged file.
        std::string aside = setAside(path);
        log("UserDefault: the store %s was a folder; set aside as %s and a fresh one made", path.c_str(),
            aside.empty() ? "(kept)" : aside.c_str());
    }
    sqlite3* db = openDb(path);
    if (db && (!looksSound(db) || !shapeIsOurs(db))) {
        sqlite3_close(db);
        std::string aside = setAside(path);
        log("UserDefault: the store %s was damaged; set aside as %s and a fresh one made", path.c_str(),
            aside.empty() ? "(removed)" : aside.c_str());
        db = openDb(path);
    }
    if (db && !prepareSchema(db)) {
        sqlite3_close(db);
        db = nullptr;
    }
    if (!db) {
        if (s.failedPath != path) log("UserDefault: cannot open the store %s", path.c_str());
        s.failedPath = path;
        return nullptr;
    }
    s.failedPath.clear();
    s.db = db;
    s.openPath = path;
    s.openGeneration = generation;
    return db;
}

// One stored value, read under the mutex.
struct Value {
    bool found = false;
    int type = -1;
    int sqlType = SQLITE_NULL;
    sqlite3_int64 i = 0;
    double d = 0;
    std::string bytes;  // text or blob
};

// Under the store's mutex.
std::map<std::string, Value, std::less<>>& cachedValues() {
    static std::map<std::string, Value, std::less<>> values;
    return values;
}

void forgetCached(const char* key) {
    auto it = cachedValues().find(std::string_view(key));
    if (it != cachedValues().end()) cachedValues().erase(it);
}

Value readValue(const char* key) {
    Value v;
    if (!key) return v;
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    sqlite3* db = ensureOpen(s);
    if (!db) return v;
    auto cached = cachedValues().find(std::string_view(key));
    if (cached != cachedValues().end()) return cached->second;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, value FROM data WHERE key=?1", -1, &st, nullptr) != SQLITE_OK)
        return v;
    sqlite3_bind_text(st, 1, key, -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) {
        v.found = true;
        v.type = sqlite3_column_int(st, 0);
        v.sqlType = sqlite3_column_type(st, 1);
        switch (v.sqlType) {
        case SQLITE_INTEGER: v.i = sqlite3_column_int64(st, 1); break;
        case SQLITE_FLOAT: v.d = sqlite3_column_double(st, 1); break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void* p = v.sqlType == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, 1))
                                                     : sqlite3_column_blob(st, 1);
            int n = sqlite3_column_bytes(st, 1);
            if (p && n > 0) v.bytes.assign(static_cast<const char*>(p), static_cast<size_t>(n));
            break;
        }
        default: v.found = false; break;
        }
    }
    const int rc = sqlite3_finalize(st);
    if (rc == SQLITE_OK) cachedValues()[key] = v;  // a read that failed is asked again next time
    return v;
}

template <typename Bind>
void writeValue(const char* key, int type, Bind bind) {
    if (!key) return;
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    sqlite3* db = ensureOpen(s);
    if (!db) return;
    forgetCached(key);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO data(key, type, value) VALUES(?1, ?2, ?3)", -1, &st,
                           nullptr) != SQLITE_OK) {
        log("UserDefault: cannot store %s: %s", key, sqlite3_errmsg(db));
        return;
    }
    sqlite3_bind_text(st, 1, key, -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, type);
    bind(st);
    if (sqlite3_step(st) != SQLITE_DONE) log("UserDefault: cannot store %s: %s", key, sqlite3_errmsg(db));
    sqlite3_finalize(st);
}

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
    writeValue(key, kBool, [&](sqlite3_stmt* st) { sqlite3_bind_int(st, 3, value ? 1 : 0); });
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    writeValue(key, kInt, [&](sqlite3_stmt* st) { sqlite3_bind_int(st, 3, value); });
}

void UserDefault::setFloatForKey(const char* key, float value) {
    writeValue(key, kFloat, [&](sqlite3_stmt* st) { sqlite3_bind_double(st, 3, static_cast<double>(value)); });
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    writeValue(key, kDouble, [&](sqlite3_stmt* st) { sqlite3_bind_double(st, 3, value); });
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    writeValue(key, kText, [&](sqlite3_stmt* st) {
        sqlite3_bind_text(st, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

void UserDefault::setDataForKey(const char* key, const std::vector<unsigned char>& value) {
    writeValue(key, kBytes, [&](sqlite3_stmt* st) {
        // An empty blob is bound from a valid pointer so that it stays a blob, not NULL.
        static const unsigned char empty = 0;
        sqlite3_bind_blob(st, 3, value.empty() ? &empty : value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
    });
}

bool UserDefault::writeTogether(const std::function<void()>& writes) {
    Store& s = store();
    bool outer = false;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        sqlite3* db = ensureOpen(s);
        if (db && s.groupDepth == 0) {
            if (!exec(db, "BEGIN IMMEDIATE")) {
                log("UserDefault: cannot start a group of writes: %s", sqlite3_errmsg(db));
                db = nullptr;
            } else {
                outer = true;
            }
        }
        if (db) ++s.groupDepth;
        if (!db) {
            // The writes fail one by one as they would without a group.
            if (writes) writes();
            return false;
        }
    }
    if (writes) writes();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The store was closed or moved meanwhile: the open transaction went with it.
    if (s.groupDepth == 0 || !s.db) return false;
    if (--s.groupDepth > 0 || !outer) return true;
    if (exec(s.db, "COMMIT")) return true;
    log("UserDefault: a group of writes was not stored: %s", sqlite3_errmsg(s.db));
    exec(s.db, "ROLLBACK");
    return false;
}

bool UserDefault::hasKey(const char* key) { return readValue(key).found; }

void UserDefault::deleteValueForKey(const char* key) {
    if (!key) return;
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    sqlite3* db = ensureOpen(s);
    if (!db) return;
    forgetCached(key);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "DELETE FROM data WHERE key=?1", -1, &st, nullptr) != SQLITE_OK) return;
    sqlite3_bind_text(st, 1, key, -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE) log("UserDefault: cannot delete %s: %s", key, sqlite3_errmsg(db));
    sqlite3_finalize(st);
}

// Every setter is already on disk; flushing folds the write-ahead log into the main file.
void UserDefault::flush() {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (sqlite3* db = ensureOpen(s)) exec(db, "PRAGMA wal_checkpoint(PASSIVE)");
}

void UserDefault::setFilePath(const std::string& path) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.db) {
        sqlite3_close(s.db);
        s.db = nullptr;
        s.groupDepth = 0;
    }
    s.explicitPath = path;
    s.failedPath.clear();
    cachedValues().clear();
}

std::string UserDefault::getFilePath() {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    return currentPath(s);
}

void UserDefault::close() {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.db) {
        sqlite3_close(s.db);
        s.db = nullptr;
        s.groupDepth = 0;
    }
    s.openPath.clear();
    cachedValues().clear();
}

}  // namespace engine
