/*
 * Exercises the key-value store behind UserDefault, an SQLite file reached through one
 * process-wide instance. Most tests point that instance at a file in a temporary folder, set
 * values, close the store so that the next call opens it again, and compare what comes back with
 * what was set. Others put an unreadable or foreign file in the store's place, write from several
 * threads, or record which thread syncs the disk. The instance outlives every test, so each one
 * ends by closing it and giving it back an empty path.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "support/DiskOpsVfs.h"
#include "support/TempDir.h"

using engine::UserDefault;
using support::TempDir;

namespace {

// TearDown runs before the members are destroyed, so the store is closed while dir still exists.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name is appended without a separator, so dir.path() has to end in one.
        ud->setFilePath(dir.path() + "UserDefault.sqlite");
        // Tests look for "damaged" in the log; lines left by an earlier test would answer for this
        // one.
        engine::Log::clear();
    }
    void TearDown() override {
        ud->close();
        // An empty path sends the store back to its default place in the writable folder.
        ud->setFilePath("");
    }
    // As a new process would: close the store and read it again from the file.
    void reopen() { ud->close(); }

    UserDefault* ud = UserDefault::getInstance();
    TempDir dir;
};

// The defaults differ from the zero value of their type, so a getter that dropped its default
// argument would be caught.
TEST_F(UserDefaultTest, MissingKeysGiveTheirDefaults) {
    EXPECT_FALSE(ud->hasKey("giveGold"));
    EXPECT_TRUE(ud->getBoolForKey("giveGold", true));
    EXPECT_EQ(ud->getIntegerForKey("User_Gold", 300), 300);
    EXPECT_EQ(ud->getFloatForKey("f", 1.5f), 1.5f);
    EXPECT_EQ(ud->getDoubleForKey("d", 2.25), 2.25);
    EXPECT_EQ(ud->getStringForKey("GameUserName", "----"), "----");
    EXPECT_EQ(ud->getDataForKey("blob", {9}), std::vector<unsigned char>{9});
    // A null key counts as a missing one and gives the default.
    EXPECT_EQ(ud->getIntegerForKey(nullptr, 4), 4);
}

TEST_F(UserDefaultTest, EveryTypeSurvivesAReopen) {
    // Zeros at the start and inside the data show up any handling of the bytes as a C string,
    // which would end at the first zero.
    const std::vector<unsigned char> bytes{0, 1, 'x', 0, 255};
    // The quotes and the SQL text would break a statement pasted together from the value; they
    // must come back as plain characters.
    const std::string text = "line\n\"quoted\" 'x'; DROP TABLE data; \xe4\xb8\xad";
    ud->setBoolForKey("b", true);
    // The lowest int is written as a difference because 2147483648 does not fit in an int, so
    // negating it would not give an int constant.
    ud->setIntegerForKey("i", -2147483647 - 1);
    ud->setFloatForKey("f", 0.1f);
    // One third has no finite binary form, so the exact comparison after the reopen fails if even
    // the last bit of the double is lost on the way to the file.
    ud->setDoubleForKey("d", 1.0 / 3.0);
    ud->setStringForKey("s", text);
    ud->setDataForKey("bytes", bytes);
    ud->setDataForKey("empty", {});
    reopen();
    EXPECT_TRUE(ud->getBoolForKey("b", false));
    EXPECT_EQ(ud->getIntegerForKey("i"), -2147483647 - 1);
    EXPECT_EQ(ud->getFloatForKey("f"), 0.1f);
    EXPECT_EQ(ud->getDoubleForKey("d"), 1.0 / 3.0);
    EXPECT_EQ(ud->getStringForKey("s"), text);
    EXPECT_EQ(ud->getDataForKey("bytes"), bytes);
    // An empty blob is a stored value, not a missing one: the key exists and the default {7} must
    // not come back.
    EXPECT_TRUE(ud->hasKey("empty"));
    EXPECT_TRUE(ud->getDataForKey("empty", {7}).empty());
}

TEST_F(UserDefaultTest, TextWithAnEmbeddedZeroIsKeptWhole) {
    // The length 3 is passed because a string built from the bare literal would stop at the zero
    // and hold only "a".
    ud->setStringForKey("z", std::string("a\0b", 3));
    reopen();
    EXPECT_EQ(ud->getStringForKey("z"), std::string("a\0b", 3));
}

TEST_F(UserDefaultTest, SettingAgainReplacesValueAndType) {
    ud->setIntegerForKey("k", 5);
    ud->setStringForKey("k", "five");
    EXPECT_EQ(ud->getStringForKey("k"), "five");
    // "five" is no number, so the integer read gives its default. Getting 5 would mean that the
    // value of the earlier type had survived beside the new one.
    EXPECT_EQ(ud->getIntegerForKey("k", -1), -1);
}

TEST_F(UserDefaultTest, DeletedKeyReadsAsDefaultAfterReopen) {
    ud->setIntegerForKey("user_playTimes", 3);
    ud->deleteValueForKey("user_playTimes");
    EXPECT_FALSE(ud->hasKey("user_playTimes"));
    // The check above could be met from memory alone; after the reopen the key must be gone from
    // the file too.
    reopen();
    EXPECT_EQ(ud->getIntegerForKey("user_playTimes", 0), 0);
    ud->deleteValueForKey("never_set");  // no effect, no failure
}

// One stored value and what each getter makes of it. Every set writes the same key "k", so a row
// also replaces the value and type left by the row before.
struct Conversion {
    const char* what;
    void (*set)(UserDefault*);
    // Truth is judged on the value itself, not on its integer form: 0.25 reads as true although it
    // reads as the integer 0.
    bool asBool;
    // Fractions are cut toward zero (-2.75 gives -2) and values beyond the int range stop at its
    // end (1e12 gives 2147483647).
    int asInt;
    double asDouble;
    // Every kind of value has a text form, so no row expects the text default. The bytes '4', '2'
    // read as the text "42" but not as the number 42.
    const char* asText;
};

// Values read as another type than they were stored with.
const Conversion kConversions[] = {
    {"int 7", [](UserDefault* u) { u->setIntegerForKey("k", 7); }, true, 7, 7.0, "7"},
    {"int 0", [](UserDefault* u) { u->setIntegerForKey("k", 0); }, false, 0, 0.0, "0"},
    {"bool true", [](UserDefault* u) { u->setBoolForKey("k", true); }, true, 1, 1.0, "true"},
    {"double -2.75", [](UserDefault* u) { u->setDoubleForKey("k", -2.75); }, true, -2, -2.75, "-2.75"},
    {"float 0.25", [](UserDefault* u) { u->setFloatForKey("k", 0.25f); }, true, 0, 0.25, "0.25"},
    {"double 1e12", [](UserDefault* u) { u->setDoubleForKey("k", 1e12); }, true, 2147483647, 1e12, "1000000000000"},
    {"text 42", [](UserDefault* u) { u->setStringForKey("k", "42"); }, true, 42, 42.0, "42"},
    {"text 3.5", [](UserDefault* u) { u->setStringForKey("k", "3.5"); }, true, 3, 3.5, "3.5"},
    {"text true", [](UserDefault* u) { u->setStringForKey("k", "true"); }, true, 1, 1.0, "true"},
    // Not a number: the defaults (false, -9, -9.5).
    {"text 12abc", [](UserDefault* u) { u->setStringForKey("k", "12abc"); }, false, -9, -9.5, "12abc"},
    {"text empty", [](UserDefault* u) { u->setStringForKey("k", ""); }, false, -9, -9.5, ""},
    {"bytes", [](UserDefault* u) { u->setDataForKey("k", {'4', '2'}); }, false, -9, -9.5, "42"},
};

TEST_F(UserDefaultTest, ValueReadAsAnotherTypeConvertsOrGivesTheDefault) {
    for (const auto& c : kConversions) {
        SCOPED_TRACE(c.what);
        c.set(ud);
        EXPECT_EQ(ud->getBoolForKey("k", false), c.asBool);
        EXPECT_EQ(ud->getIntegerForKey("k", -9), c.asInt);
        EXPECT_EQ(ud->getDoubleForKey("k", -9.5), c.asDouble);
        EXPECT_EQ(ud->getStringForKey("k", "default"), c.asText);
    }
}

TEST_F(UserDefaultTest, DamagedFileIsSetAsideAndAFreshStoreMade) {
    const std::string path = dir.path() + "UserDefault.sqlite";
    // With the store closed, the next access has to open the file again and so meets the damage
    // written below.
    ud->close();
    dir.write("UserDefault.sqlite", std::string(4096, 'x'));  // not a database
    // The damage message is expected here, so it is kept off the output; the log still records it
    // for the check below.
    engine::Log::setEcho(false);
    // This first access opens the file, finds it unreadable, moves it away and makes a new store,
    // and the write must still succeed in that new store.
    ud->setIntegerForKey("after", 1);
    engine::Log::setEcho(true);
    EXPECT_EQ(ud->getIntegerForKey("after"), 1);
    EXPECT_TRUE(engine::Log::contains("damaged")) << "no log line about the damaged store";

    std::ifstream aside(path + ".damaged-1", std::ios::binary);
    ASSERT_TRUE(aside.good()) << "the damaged file was not kept";
    std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, std::string(4096, 'x'));

    // A second damage goes beside the first rather than over it.
    ud->close();
    // This file begins with the genuine 16-byte SQLite header, so looking at the header alone
    // would accept it; only the 4080 bytes after it are wrong. The length is given to keep the
    // header's closing zero.
    dir.write("UserDefault.sqlite", std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f'));
    engine::Log::setEcho(false);
    // This time a read meets the damage. The 1 stored above was overwritten with the file, so the
    // new store has no such key.
    EXPECT_EQ(ud->getIntegerForKey("after", -1), -1);
    engine::Log::setEcho(true);
    EXPECT_TRUE(std::ifstream(path + ".damaged-2").good());
}

// These files are valid SQLite databases, so opening them succeeds; what decides is whether "data"
// is a table the store can write to. A foreign table beside a usable one is no reason to set the
// file aside.
TEST_F(UserDefaultTest, StoreWhoseValuesTableHasAnotherShapeIsSetAside) {
    struct Case {
        const char* what;
        const char* sql;
        bool setAside;
    } cases[] = {
        {"other columns", "CREATE TABLE data(k TEXT, v)", true},
        {"a column more that must be filled", "CREATE TABLE data(key TEXT PRIMARY KEY, type INTEGER, value, x NOT NULL)",
         true},
        {"no primary key", "CREATE TABLE data(key TEXT, type INTEGER, value)", true},
        {"a view in its place", "CREATE TABLE t(a); CREATE VIEW data AS SELECT a AS key, a AS type, a AS value FROM t",
         true},
        {"our table beside a foreign one",
         "CREATE TABLE other(a); CREATE TABLE data(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)", false},
    };
    const std::string path = dir.path() + "UserDefault.sqlite";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ud->close();
        std::remove(path.c_str());
        // Without this the next file would be set aside under the number 2, and the old "-1" file
        // would satisfy the last check for the wrong reason.
        std::remove((path + ".damaged-1").c_str());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        engine::Log::clear();
        engine::Log::setEcho(false);
        ud->setIntegerForKey("gold", 300);
        engine::Log::setEcho(true);
        // The value has to come from the file, which proves that the write reached a usable table
        // and was not merely held in memory.
        reopen();
        EXPECT_EQ(ud->getIntegerForKey("gold", -1), 300) << "writes fail for good";
        EXPECT_EQ(engine::Log::contains("damaged"), c.setAside);
        EXPECT_EQ(std::ifstream(path + ".damaged-1").good(), c.setAside);
    }
}

// The counterpart of the damage tests: an ordinary close and reopen must not be taken for damage.
TEST_F(UserDefaultTest, SoundFileIsNotSetAside) {
    ud->setIntegerForKey("k", 1);
    reopen();
    EXPECT_EQ(ud->getIntegerForKey("k"), 1);
    EXPECT_FALSE(engine::Log::contains("damaged"));
    EXPECT_FALSE(std::ifstream(dir.path() + "UserDefault.sqlite.damaged-1").good());
}

TEST_F(UserDefaultTest, DefaultFileLivesInTheWritableFolder) {
    auto* fu = engine::FileUtils::getInstance();
    const std::string saved = fu->getWritablePath();
    // The folder is given without a closing slash and is not created here, yet the path below has
    // the slash and the file appears inside the folder.
    fu->setWritablePath(dir.path() + "w");
    ud->setFilePath("");
    EXPECT_EQ(ud->getFilePath(), dir.path() + "w/UserDefault.sqlite");
    ud->setBoolForKey("giveGold", true);
    ud->close();
    EXPECT_TRUE(std::ifstream(dir.path() + "w/UserDefault.sqlite").good());
    // FileUtils is shared by the whole process, so later tests would otherwise write into this
    // test's folder.
    fu->setWritablePath(saved);
}

// Each thread has its own keys, 4 times 50 or 200 in all, so the threads compete for the store and
// not for a value. Thread 3's last key is "t3_49" and holds 49.
TEST_F(UserDefaultTest, ConcurrentSettersFromSeveralThreadsLoseNothing) {
    constexpr int kThreads = 4, kEach = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < kEach; ++i) {
                std::string key = "t" + std::to_string(t) + "_" + std::to_string(i);
                ud->setIntegerForKey(key.c_str(), i);
                EXPECT_EQ(ud->getIntegerForKey(key.c_str(), -1), i);
            }
        });
    // All setters must be finished before the store is closed, or the count below would depend on
    // timing.
    for (auto& th : threads) th.join();
    reopen();
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kEach; ++i) {
            std::string key = "t" + std::to_string(t) + "_" + std::to_string(i);
            ASSERT_EQ(ud->getIntegerForKey(key.c_str(), -1), i) << key;
        }
}

}  // namespace

namespace {

// Reads come from memory: whatever replaces the value under a read key, or the store itself, must
// show on the next read.
TEST(UserDefaultMemory, ReadKeyShowsWhatReplacedItOrItsStore) {
    enum class Change { Write, WriteOtherType, Delete, OtherFile, OtherWritableFolder };
    const struct {
        Change change;
        int want;
    } cases[] = {{Change::Write, 2}, {Change::WriteOtherType, 3}, {Change::Delete, -1}, {Change::OtherFile, 5},
                 {Change::OtherWritableFolder, 6}};
    UserDefault* ud = UserDefault::getInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string savedWritable = files->getWritablePath();
    for (const auto& c : cases) {
        TempDir first, second;
        // The store that follows the writable folder, so moving the folder moves the store.
        files->setWritablePath(first.path());
        ud->setFilePath(c.change == Change::OtherFile ? first.path() + "a.sqlite" : "");
        ud->setIntegerForKey("sound", 1);
        ASSERT_EQ(ud->getIntegerForKey("sound", -1), 1);
        // The repeated read makes sure that the value is already held in memory when the change
        // below comes.
        ASSERT_EQ(ud->getIntegerForKey("sound", -1), 1);
        switch (c.change) {
        case Change::Write: ud->setIntegerForKey("sound", 2); break;
        // The text "3" replaces the integer and must read as 3, so neither the old value nor its
        // old type may linger.
        case Change::WriteOtherType: ud->setStringForKey("sound", "3"); break;
        case Change::Delete: ud->deleteValueForKey("sound"); break;
        // The last value written is 4, but to a.sqlite; back on b.sqlite the answer must be 5. A
        // value remembered by key alone, without regard to the file, would give 4.
        case Change::OtherFile:
            ud->setFilePath(first.path() + "b.sqlite");
            ud->setIntegerForKey("sound", 5);
            ud->setFilePath(first.path() + "a.sqlite");
            ud->setIntegerForKey("sound", 4);
            ud->setFilePath(first.path() + "b.sqlite");
            break;
        // The path is empty here, so moving the writable folder alone switches stores: 6 goes to
        // the second folder, the first still answers 1, and the second must answer 6 again.
        case Change::OtherWritableFolder:
            files->setWritablePath(second.path());
            ud->setIntegerForKey("sound", 6);
            files->setWritablePath(first.path());
            ASSERT_EQ(ud->getIntegerForKey("sound", -1), 1);
            files->setWritablePath(second.path());
            break;
        }
        EXPECT_EQ(ud->getIntegerForKey("sound", -1), c.want);
        ud->close();
        // The read before the close may be met from memory; this one has to come from the file.
        EXPECT_EQ(ud->getIntegerForKey("sound", -1), c.want) << "on disk as read";
        ud->close();
    }
    files->setWritablePath(savedWritable);
    ud->setFilePath("");
}

}  // namespace

namespace {

// A setter must not wait for the disk: the value reads back at once and the store's writer, not
// the caller, commits it.
TEST(UserDefaultWriter, AWriteIsReadAtOnceAndCommittedByTheWriterNotTheCaller) {
    UserDefault* ud = UserDefault::getInstance();
    // SQLite ties a connection to its VFS when it opens, so one left open from before would bypass
    // the VFS installed next.
    ud->close();
    support::DiskOpsVfs::install();
    std::mutex lock;
    std::condition_variable synced;
    std::vector<std::thread::id> syncers;
    TempDir dir;
    ud->setFilePath(dir.path() + "UserDefault.sqlite");
    ud->getIntegerForKey("open");  // opening makes the file on this thread
    // Set only after the store is open, so the syncs of its creation are not counted. The callback
    // runs on whichever thread syncs, hence the lock around the list.
    support::DiskOpsVfs::onSync([&] {
        std::lock_guard<std::mutex> guard(lock);
        syncers.push_back(std::this_thread::get_id());
        synced.notify_all();
    });
    // The two values form one group and so one commit; the single set after it makes the second.
    ud->writeTogether([&] {
        ud->setIntegerForKey("User_Gold", 320);
        ud->setBoolForKey("giveGold", true);
    });
    ud->setIntegerForKey("TagSound", 0);
    EXPECT_EQ(ud->getIntegerForKey("User_Gold", -1), 320);
    EXPECT_TRUE(ud->getBoolForKey("giveGold", false));
    EXPECT_EQ(ud->getIntegerForKey("TagSound", -1), 0);
    {
        std::unique_lock<std::mutex> guard(lock);
        // Two commits, each synced at least once; the bound only guards against a hang.
        ASSERT_TRUE(synced.wait_for(guard, std::chrono::seconds(20), [&] { return syncers.size() >= 2; }))
            << "the writer did not commit";
        // The lock is still held here, so a late sync cannot alter the list while it is read.
        for (std::thread::id id : syncers) EXPECT_NE(id, std::this_thread::get_id()) << "the caller synced";
    }
    // The callback refers to locals of this test, so it is taken out before they go and before the
    // close below.
    support::DiskOpsVfs::onSync(nullptr);
    // The connection closed without a sync of its own: what is read now came from the file.
    ud->close();
    EXPECT_EQ(ud->getIntegerForKey("User_Gold", -1), 320);
    EXPECT_TRUE(ud->getBoolForKey("giveGold", false));
    EXPECT_EQ(ud->getIntegerForKey("TagSound", -1), 0);
    ud->close();
    ud->setFilePath("");
}

}  // namespace
