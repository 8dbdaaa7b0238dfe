// The seat-kind names of the chess text table, in the language folders the app searches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/FileUtils.h"
#include "engine/testing/TestDriver.h"
#include "flychess/FlyChessTexts.h"

namespace {

// Loads the seat names from the real resource tree and checks the three strings that
// InitLanguageFlychess puts into g_arrPlayerName. The resource root is GAME_RES_ROOT when set;
// otherwise this source's own path is cut at the last "/tests/" and "/res" is added. The fixture
// sets that root first, then each test chooses search paths before it loads the table.
std::string resRoot() {
    if (const char* root = std::getenv("GAME_RES_ROOT")) return root;
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/res";
}

class ChessTexts : public ::testing::Test {
protected:
    void SetUp() override { engine::FileUtils::getInstance()->setResourceRoot(resRoot()); }
    void searchLanguage(const std::string& language) {
        // The language folder stands before zh, so the Chinese table is reached only when the
        // language has none.
        engine::FileUtils::getInstance()->setSearchPaths(
            {"FlyingChessSkin6", "FlyingChessSkin6/pub", "FlyingChessSkin6/" + language, "FlyingChessSkin6/zh"});
    }
    engine::testing::TestDriver driver;
};

TEST_F(ChessTexts, SeatNamesComeFromTheLanguageFolderWithChineseAsFallBack) {
    struct Case {
        const char* language;
        const char* names[3];
    } cases[] = {
        {"en", {"Player", "AI", "Empty"}},
        {"zh", {"玩家", "电脑", "空"}},
        {"ja", {"玩家", "电脑", "空"}},  // no Japanese table: the Chinese one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        searchLanguage(c.language);
        ASSERT_TRUE(InitLanguageFlychess());
        for (int kind = 0; kind < 3; ++kind) EXPECT_EQ(g_arrPlayerName[kind], c.names[kind]) << kind;
    }
}

TEST_F(ChessTexts, MissingTableLeavesTheNamesAsTheyWere) {
    searchLanguage("en");
    ASSERT_TRUE(InitLanguageFlychess());
    // The names are global and still hold the English table, so the failed load must not clear
    // them.
    engine::FileUtils::getInstance()->setSearchPaths({"NoSuchFolder"});
    EXPECT_FALSE(InitLanguageFlychess());
    EXPECT_EQ(g_arrPlayerName[0], "Player");
}

}  // namespace
