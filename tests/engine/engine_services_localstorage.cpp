/*
 * Checks the key and value store the engine keeps in an SQLite file: setting, replacing, reading,
 * removing and clearing items. The calls are free functions that share one open database, so
 * localStorageInit has to succeed before the others can work, and after localStorageFree they
 * answer false. The fixture opens a database in its own temporary folder for each test; tests that
 * need another file free it and init again.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "engine/LocalStorage.h"
#include "engine/Log.h"
#include "support/TempDir.h"

using support::TempDir;

namespace {

class LocalStorageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine::localStorageInit(dir.path() + "jsb.sqlite")); }
    // Also runs after tests that have already freed the storage, so a second free must be allowed.
    void TearDown() override { engine::localStorageFree(); }
    TempDir dir;
};

TEST_F(LocalStorageTest, ItemsRoundTripAndSurviveReopening) {
    ASSERT_TRUE(engine::localStorageSetItem("starBestScore", "1250"));
    // Setting the same key again must replace the value. Freeing and reopening then shows that
    // 1300 reached the file and was not just held in memory.
    ASSERT_TRUE(engine::localStorageSetItem("starBestScore", "1300"));
    engine::localStorageFree();
    ASSERT_TRUE(engine::localStorageInit(dir.path() + "jsb.sqlite"));
    std::string out;
    ASSERT_TRUE(engine::localStorageGetItem("starBestScore", &out));
    EXPECT_EQ(out, "1300");
}

TEST_F(LocalStorageTest, MissingItemAnswersFalseAndLeavesTheOutputAlone) {
    std::string out = "untouched";
    EXPECT_FALSE(engine::localStorageGetItem("starBestScore", &out));
    EXPECT_EQ(out, "untouched");
    // An item with an empty value is still an item: the result is true and the output is
    // overwritten, unlike for a missing key.
    ASSERT_TRUE(engine::localStorageSetItem("empty", ""));
    EXPECT_TRUE(engine::localStorageGetItem("empty", &out));
    EXPECT_EQ(out, "");
}

TEST_F(LocalStorageTest, KeysAndValuesWithQuotesAreStoredAsTextNotRunAsSql) {
    // Pasted into an SQL string, this key would close the quote and run the DELETE, taking keep
    // with it. It must be stored whole, so keep survives and the bare k is not found.
    const std::string key = "k'); DELETE FROM data; --";
    const std::string value = "v' OR '1'='1";
    ASSERT_TRUE(engine::localStorageSetItem("keep", "1"));
    ASSERT_TRUE(engine::localStorageSetItem(key, value));
    std::string out;
    ASSERT_TRUE(engine::localStorageGetItem(key, &out));
    EXPECT_EQ(out, value);
    EXPECT_TRUE(engine::localStorageGetItem("keep", &out));
    EXPECT_FALSE(engine::localStorageGetItem("k", &out));
}

TEST_F(LocalStorageTest, RemoveTakesOneItemAndClearTakesAll) {
    ASSERT_TRUE(engine::localStorageSetItem("a", "1"));
    ASSERT_TRUE(engine::localStorageSetItem("b", "2"));
    ASSERT_TRUE(engine::localStorageRemoveItem("a"));
    std::string out;
    EXPECT_FALSE(engine::localStorageGetItem("a", &out));
    EXPECT_TRUE(engine::localStorageGetItem("b", &out));
    ASSERT_TRUE(engine::localStorageClear());
    EXPECT_FALSE(engine::localStorageGetItem("b", &out));
}

TEST_F(LocalStorageTest, CallsAfterFreeDoNothing) {
    ASSERT_TRUE(engine::localStorageSetItem("a", "1"));
    engine::localStorageFree();
    std::string out;
    EXPECT_FALSE(engine::localStorageGetItem("a", &out));
    EXPECT_FALSE(engine::localStorageSetItem("a", "2"));
    EXPECT_FALSE(engine::localStorageRemoveItem("a"));
}

// A database written earlier by another build of the app, with the usual table.
TEST_F(LocalStorageTest, ExistingDatabaseWithTheDataTableIsRead) {
    engine::localStorageFree();
    const std::string path = dir.path() + "old.sqlite";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Built with SQLite directly, so the test fixes the layout the storage must accept: a table
    // named data with text columns key and value.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE data(key TEXT PRIMARY KEY, value TEXT);"
                           "INSERT INTO data VALUES('starBestScore', '4321');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(engine::localStorageInit(path));
    std::string out;
    ASSERT_TRUE(engine::localStorageGetItem("starBestScore", &out));
    EXPECT_EQ(out, "4321");
}

TEST_F(LocalStorageTest, FileThatIsNotADatabaseFailsToInit) {
    engine::localStorageFree();
    engine::Log::setEcho(false);
    // SQLite may open such a file without complaint and notice the bad content only on first use,
    // so init has to get far enough to report the failure.
    EXPECT_FALSE(engine::localStorageInit(dir.write("junk.sqlite", std::string(2048, 'j'))));
    // The echo setting outlives this test, so it must be turned on again for those that follow.
    engine::Log::setEcho(true);
    std::string out;
    // A failed init leaves no usable storage behind, so reading answers false as it does after a
    // free.
    EXPECT_FALSE(engine::localStorageGetItem("a", &out));
}

}  // namespace
