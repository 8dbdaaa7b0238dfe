// The colour-path level files: which file and entry a pass reads, entries checked whole before a
// board is filled, the update folder with its fall-back, the update record, the packaged boards
// played by touches to the win, and the level generator's check of every packaged board.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "pathlink_support.h"

namespace {

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

class PathLevels : public ::testing::Test {
protected:
    void SetUp() override { pathlink_test::usePackagedLevels(); }
    std::string updateFolder() const { return driver.writablePath() + GlimVaneLevelFile::kUpdateFolder; }
    void writeUpdate(const std::string& name, const std::string& text) {
        engine::FileUtils::getInstance()->createDirectory(updateFolder());
        std::ofstream(updateFolder() + name) << text;
    }
    engine::testing::TestDriver driver;
};

TEST_F(PathLevels, APassPicksItsFileAndEntry) {
    const std::string w = driver.writablePath();
    const struct {
        int level, pass;
        bool updated;
        std::string file;
        int entry;
    } cases[] = {
        {0, 0, false, "glimVaneMap5.json", 1},
        {0, 48, false, "glimVaneMap5.json", 49},
        {0, 49, false, "glimVaneMap5.json", 1},
        {2, 7, true, w + "glimVane_update/glimVaneMap8.json", 8},
        {4, 50, false, w + "glimVane_update/glimVaneMap10_0.json", 1},
        {4, 149, false, w + "glimVane_update/glimVaneMap10_1.json", 1},
        {5, 0, false, "", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GlimVaneLevelFile::fileName(c.level, c.pass, c.updated, w), c.file) << c.level << "/" << c.pass;
        EXPECT_EQ(GlimVaneLevelFile::entryIndex(c.pass), c.entry) << c.pass;
    }
}

TEST_F(PathLevels, StarsAreReadRowByRowFromTheBottom) {
    GlimVaneLevelEntry e;
    std::string why;
    ASSERT_TRUE(GlimVaneLevelFile::parseEntry(R"([0, [0, 3, "1;0;2;0;0;0;1;0;2", "1;2;2;1;2;2;1;1;2"]])", 1, &e, &why))
        << why;
    GlimVaneBoard b;
    b.fillFromEntry(e);
    EXPECT_EQ(b.getCell(0, 0), 0);
    EXPECT_EQ(b.getCell(1, 0), -1);
    EXPECT_EQ(b.getCell(2, 0), 3);
    EXPECT_EQ(b.getCell(0, 2), 0);
    EXPECT_EQ(b.getSolution(1, 2), 1);
    EXPECT_EQ(b.getSolutionLength(0), 4);
    EXPECT_EQ(b.getSolutionLength(1), 5);
}

TEST_F(PathLevels, AMalformedEntryFillsNothing) {
    const struct {
        const char* what;
        const char* json;
    } cases[] = {
        {"not JSON", "[0, [0, 2, \"1;1;0;0\""},
        {"the root is an object", R"({"a": 1})"},
        {"no such entry", R"([0])"},
        {"the entry is not an array", R"([0, 5])"},
        {"three values", R"([0, [0, 2, "1;1;0;0"]])"},
        {"the side is text", R"([0, [0, "2", "1;1;0;0", "1;1;1;1"]])"},
        {"side 0", R"([0, [0, 0, "", ""]])"},
        {"side 16", R"([0, [0, 16, "1;1", "1;1"]])"},
        {"too few stars", R"([0, [0, 2, "1;1;0", "1;1;1;1"]])"},
        {"too many solution values", R"([0, [0, 2, "1;1;0;0", "1;1;1;1;1"]])"},
        {"a word among the numbers", R"([0, [0, 2, "1;x;0;0", "1;1;1;1"]])"},
        {"a star of colour 11", R"([0, [0, 2, "11;11;0;0", "1;1;1;1"]])"},
        {"a negative star", R"([0, [0, 2, "-1;1;1;0", "1;1;1;1"]])"},
        {"solution 0", R"([0, [0, 2, "1;1;0;0", "1;1;0;1"]])"},
        {"solution 11", R"([0, [0, 2, "1;1;0;0", "1;1;11;1"]])"},
        {"one star of a colour", R"([0, [0, 2, "1;2;2;0", "1;2;2;2"]])"},
        {"three stars of a colour", R"([0, [0, 2, "1;1;1;0", "1;1;1;1"]])"},
        {"a star off its colour", R"([0, [0, 2, "1;1;0;0", "2;2;2;2"]])"},
        {"stars as a number", R"([0, [0, 2, 11, "1;1;1;1"]])"},
    };
    for (const auto& c : cases) {
        GlimVaneLevelEntry e;
        e.side = 7;
        std::string why;
        EXPECT_FALSE(GlimVaneLevelFile::parseEntry(c.json, 1, &e, &why)) << c.what;
        EXPECT_EQ(e.side, 7) << c.what << ": the entry was touched";
        EXPECT_TRUE(e.stars.empty()) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    GlimVaneLevelEntry e;
    std::string why;
    EXPECT_TRUE(GlimVaneLevelFile::parseEntry(R"([0, [0, 2, "1;1;0;0;", "1;1;1;1"]])", 1, &e, &why))
        << "a last \";\" is allowed: " << why;
}

TEST_F(PathLevels, TheUpdateFolderServesItsPassesAndAMissingPassFallsBackToThePackagedFile) {
    settings()->setIntegerForKey("glim_vane_choose_level", 0);
    settings()->setIntegerForKey("glim_vane_choose_pass", 3);
    GlimVaneLevelEntry packaged;
    std::string why;
    ASSERT_TRUE(GlimVaneLevelFile::loadChosen(&packaged, &why)) << why;
    ASSERT_EQ(packaged.side, 5);

    settings()->setBoolForKey("glim_vane_had_updated", true);
    GlimVaneLevelEntry e;
    ASSERT_TRUE(GlimVaneLevelFile::loadChosen(&e, &why)) << "no update file: the packaged one";
    EXPECT_EQ(e.stars, packaged.stars);

    writeUpdate("glimVaneMap5.json", R"([0, [0, 2, "1;1;0;0", "1;1;1;1"]])");
    ASSERT_TRUE(GlimVaneLevelFile::loadChosen(&e, &why)) << "pass 3 is not in the update file: the packaged one";
    EXPECT_EQ(e.stars, packaged.stars);

    writeUpdate("glimVaneMap5.json", R"([0, 1, 2, 3, [0, 2, "1;1;0;0", "1;1;1;1"]])");
    ASSERT_TRUE(GlimVaneLevelFile::loadChosen(&e, &why)) << why;
    EXPECT_EQ(e.side, 2) << "the update file's own board";

    settings()->setIntegerForKey("glim_vane_pass_num_1", 100);
    settings()->setIntegerForKey("glim_vane_choose_pass", 60);
    EXPECT_FALSE(GlimVaneLevelFile::loadChosen(&e, &why)) << "passes from 50 come only from the update folder";
}

TEST_F(PathLevels, TheUpdateRecordSetsPassCountsAndKeepsThoseItDoesNotName) {
    EXPECT_EQ(GlimVaneLevelFile::readVersion(updateFolder()), "1.0");
    EXPECT_FALSE(GlimVaneLevelFile::applyUpdateRecord(updateFolder(), nullptr));
    EXPECT_FALSE(settings()->getBoolForKey("glim_vane_had_updated", false));

    settings()->setIntegerForKey("glim_vane_pass_num_2", 60);
    // The files that hold the passes past 50.
    for (const char* file : {"glimVaneMap8_0.json", "glimVaneMap9_0.json", "glimVaneMap9_1.json"}) writeUpdate(file, "[0]");
    writeUpdate(GlimVaneLevelFile::kUpdateRecord,
                "version=2.3\ncurPassNum_5=50\ncurPassNum_8=80\ncurPassNum_9=120\ncurPassNum_10=lots\n");
    EXPECT_EQ(GlimVaneLevelFile::readVersion(updateFolder()), "2.3");
    std::vector<int> grown;
    ASSERT_TRUE(GlimVaneLevelFile::applyUpdateRecord(updateFolder(), &grown));
    EXPECT_EQ(settings()->getIntegerForKey("glim_vane_pass_num_1", 50), 50);
    EXPECT_EQ(settings()->getIntegerForKey("glim_vane_pass_num_2", 50), 60) << "no count for size 6: kept";
    EXPECT_EQ(settings()->getIntegerForKey("glim_vane_pass_num_3", 50), 80);
    EXPECT_EQ(settings()->getIntegerForKey("glim_vane_pass_num_4", 50), 120);
    EXPECT_EQ(settings()->getIntegerForKey("glim_vane_pass_num_5", 50), 50) << "not a count: kept";
    EXPECT_EQ(grown, std::vector<int>{2}) << "level 3 grew but is locked";
    EXPECT_TRUE(settings()->getBoolForKey("glim_vane_had_updated", false));

    ASSERT_TRUE(GlimVaneLevelFile::applyUpdateRecord(updateFolder(), &grown));
    EXPECT_TRUE(grown.empty()) << "the same record again grows nothing";
    EXPECT_EQ(settings()->getIntegerForKey("glim_vane_pass_num_3", 50), 80);
}

// Every colour's solution path dragged corner to corner; the board is won on the last lift.
TEST_F(PathLevels, PackagedBoardsArePlayedByTouchesToTheWin) {
    for (int level : {0, 4}) {
        for (int pass : {0, 24, 48}) {
            GlimVaneLevelEntry e;
            std::string why;
            const std::string name = GlimVaneLevelFile::fileName(level, pass, false, "");
            ASSERT_TRUE(GlimVaneLevelFile::loadFrom(name, pass, &e, &why)) << name << " " << pass << ": " << why;
            GlimVaneBoard board;
            pathlink_test::load(board, e);
            int wins = 0;
            for (int c = 0; c < board.getColourCount(); ++c) {
                const auto cells = pathlink_test::corners(board.getSolutionPath(c));
                ASSERT_GE(cells.size(), 2u) << name << " colour " << c;
                if (pathlink_test::dragThrough(board, cells) == GlimVaneBoard::END_FULL_COVER) ++wins;
                EXPECT_TRUE(board.isFinished(c)) << name << " pass " << pass << " colour " << c;
            }
            EXPECT_FLOAT_EQ(board.getCoverPercent(), 100.f) << name << " pass " << pass;
            EXPECT_EQ(board.getLinkedCount(), board.getColourCount());
            EXPECT_EQ(wins, 1) << name << " pass " << pass << ": the win comes with the last road only";
        }
    }
}

TEST(PathLevelGenerator, EveryPackagedBoardPassesTheCheck) {
    const char* binary = std::getenv("GAME_BINARY_DIR");
    const std::string command = std::string(binary ? binary : ".") + "/tools/gen_glimvane_levels --check --res " +
                                pathlink_test::resRoot() + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    const int status = pclose(pipe.release());
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("all level files check"), std::string::npos) << output;
}

}  // namespace

namespace {

TEST(PathPictures, TheLayoutsAndTextsMatchTheirGenerator) {
    const char* source = std::getenv("GAME_SOURCE_DIR");
    const char* python = std::getenv("GAME_PYTHON");
    const std::string command =
        std::string(python ? python : "python3") + " " + (source ? source : ".") + "/tools/gen_glimvane_pictures.py --check 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    EXPECT_EQ(pclose(pipe.release()), 0) << output;
}

}  // namespace
