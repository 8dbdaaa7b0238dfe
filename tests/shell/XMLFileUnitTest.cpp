// The XML string tables: a key's text, the first entry winning, and the app's own tables in
// their language folders.
#include <gtest/gtest.h>

#include <stdlib.h>

#include "engine/FileUtils.h"
#include "engine/testing/TestDriver.h"
#include "shell/XMLFileUnit.h"
#include "shell_files.h"

namespace {

// Writes small XML files into the driver's writable folder, hands their paths to
// XMLFileUnit::init() and checks what getStringByKey() answers. The root element has a different
// name from test to test, which the lookup must not mind. The last test leaves these files aside
// and finds the packaged table through the search paths.
class XMLFileUnitTest : public ::testing::Test {
protected:
    std::string table(const std::string& name, const std::string& body) {
        std::string path = m_driver.writablePath() + name;
        shell_test::writeFile(path, body);
        return path;
    }
    engine::testing::TestDriver m_driver;
};

TEST_F(XMLFileUnitTest, TheFirstOfTwoEntriesWithOneKeyWins) {
    XMLFileUnit unit;
    ASSERT_TRUE(unit.init(table("t.xml", "<Texts><hello>first</hello><other>x</other><hello>second</hello></Texts>")));
    EXPECT_EQ(unit.getStringByKey("hello"), "first");
    EXPECT_EQ(unit.getStringByKey("other"), "x");
}

// Spaces at both ends, the double space and the line break survive; only the entities change. The
// percent marks come back as plain text, since the lookup does no formatting.
TEST_F(XMLFileUnitTest, TextsComeBackAsWrittenWithEntitiesResolved) {
    XMLFileUnit unit;
    ASSERT_TRUE(unit.init(table("t.xml",
                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n"
                                "  <spaced>  two  words </spaced>\n"
                                "  <lines>one\ntwo</lines>\n"
                                "  <amp>a &amp; b &lt;c&gt;</amp>\n"
                                "  <zh>无法连接服务器</zh>\n"
                                "  <fmt>%s %d %n</fmt>\n"
                                "</Root>\n")));
    EXPECT_EQ(unit.getStringByKey("spaced"), "  two  words ");
    EXPECT_EQ(unit.getStringByKey("lines"), "one\ntwo");
    EXPECT_EQ(unit.getStringByKey("amp"), "a & b <c>");
    EXPECT_EQ(unit.getStringByKey("zh"), "无法连接服务器");
    EXPECT_EQ(unit.getStringByKey("fmt"), "%s %d %n");
}

// Only elements directly under the root count as keys: b inside a is not found, although it holds
// 2. An empty element answers like a missing key, so a caller cannot tell them apart.
TEST_F(XMLFileUnitTest, WhatCannotBeReadGivesTheEmptyText) {
    struct Case {
        const char* what;
        const char* body;
        const char* key;
    } cases[] = {
        {"missing key", "<R><a>1</a></R>", "b"},
        {"element without content", "<R><a/><b>2</b></R>", "a"},
        {"nested element is not a text", "<R><a><b>2</b></a></R>", "b"},
        {"malformed document", "<R><a>1</a>", "a"},
        {"not XML at all", "a=1", "a"},
        {"empty file", "", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        XMLFileUnit unit;
        // init() must succeed even for malformed and empty files; the trouble shows only as the
        // empty text below.
        ASSERT_TRUE(unit.init(table("t.xml", c.body)));
        EXPECT_EQ(unit.getStringByKey(c.key), "");
    }
}

TEST_F(XMLFileUnitTest, AMissingTableDoesNotInitAndAnswersNothing) {
    XMLFileUnit unit;
    EXPECT_FALSE(unit.init("NoSuchTable.xml"));
    EXPECT_FALSE(unit.init(""));
    EXPECT_EQ(unit.getStringByKey("go_can_not_connect"), "");
}

// There is no second init() after the rewrite, so a unit may not keep the text or the parsed table
// between lookups.
TEST_F(XMLFileUnitTest, EveryLookupReadsTheFileAgain) {
    XMLFileUnit unit;
    const std::string path = table("t.xml", "<R><a>old</a></R>");
    ASSERT_TRUE(unit.init(path));
    EXPECT_EQ(unit.getStringByKey("a"), "old");
    shell_test::writeFile(path, "<R><a>new</a></R>");
    EXPECT_EQ(unit.getStringByKey("a"), "new");
}

TEST_F(XMLFileUnitTest, TheOnlineTableIsFoundInTheLanguageFolderOfTheSearchPaths) {
    const char* root = getenv("GAME_RES_ROOT");
    ASSERT_NE(root, nullptr);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(root);
    struct Case {
        const char* language;
        const char* keyStart;
    } cases[] = {{"zh", "无法连接"}, {"en", "Cannot connect"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The language folder comes before the Chinese one, as the app sets its paths.
        files->setSearchPaths({std::string("NetFlyingChess/") + c.language + "/", "NetFlyingChess/zh/"});
        XMLFileUnit unit;
        ASSERT_TRUE(unit.init("NetFlyContent.xml"));
        // rfind from position 0 can match only at the very start, so 0 means the text begins with
        // these words. For en the Chinese folder is on the paths too, so the English words show
        // that the first folder wins.
        EXPECT_EQ(unit.getStringByKey("go_can_not_connect").rfind(c.keyStart, 0), 0u)
            << unit.getStringByKey("go_can_not_connect");
        EXPECT_FALSE(unit.getStringByKey("go_login_deaft").empty());
    }
}

}  // namespace
