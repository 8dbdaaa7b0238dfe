// The block games' leaderboard against the fake score server: the header and rows from the
// position answer (medals, the own row, rank 0 skipped), a deferred question, nothing stale on
// a second visit, and the rename dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/block_dialog_support.h"
#include "blocks/blocks_tempdir.h"
#include "blocks/common/CTextFieldMyTTF.h"
#include "blocks/common/RankScene.h"
#include "blocks/common/TetrisTexts.h"
#include "blocks/score_link.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"

using support::ScoreRow;

namespace {

// The id the player gets in these tests; an answer row that carries it counts as the own row.
constexpr int32_t kMe = 77;

// Members are destroyed in reverse order, so the driver and its scene go before the temporary
// directory they work in.
class Leaderboard : public ::testing::Test {
protected:
    void SetUp() override {
        blocks_test::useBlockResources();
        // Known words, because the rename test looks for these hints in the log.
        Ln_MaxNewName = "name too long";
        Ln_EmptyNewName = "name empty";
        Ln_Loading = "loading";
    }
    // Relies on the board being the scene's first child; the cast gives null if something else is
    // there.
    RankScene* open() {
        engine::Scene* scene = RankScene::createScene();
        driver.runScene(scene);
        return dynamic_cast<RankScene*>(scene->getChildren().front());
    }
    // Rows are named by their place in the answer, counted from 0, and not by rank. The result is
    // null when that place has no row.
    engine::Node* row(int index) { return driver.find(RankScene::rowName(index)); }
    std::string childText(engine::Node* node, const char* name) {
        auto* label = dynamic_cast<engine::Label*>(node ? node->getChildByName(name) : nullptr);
        return label ? label->getString() : "<none>";
    }

    blocks_test::BlocksTempDir dir;
    engine::testing::TestDriver driver;
};

TEST_F(Leaderboard, rowsFollowTheAnswerWithMedalsTheOwnRowAndNoRowForRankZero) {
    blocks_test::ScoreLink link(kMe);
    // The fields of a row are player id, score, name and rank.
    link.server.SetRows({{5, 990, "ann", 1}, {kMe, 900, "me", 2}, {6, 800, "bob", 0}, {8, 700, "cy", 4}});
    RankScene* board = open();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getRequestState(), RankScene::REQUEST_SENT);
    EXPECT_NE(driver.find("rank_waiting"), nullptr);
    // Two steps are needed before rows exist: runQueue lets the server answer, and the next frame
    // lets the board take that answer.
    link.runQueue();
    driver.step(1);

    EXPECT_EQ(driver.find("rank_waiting"), nullptr);
    EXPECT_EQ(board->getRequestState(), RankScene::REQUEST_DONE);
    // A row stands at y = 800 - 80 * index, so index 3 is at 560. The row with rank 0 is left out,
    // but its place stays empty and the rows below do not move up.
    struct Expect {
        int index;
        bool shown, medal;
        const char* name;
        const char* score;
        float y;
    } rows[] = {{0, true, true, "ann", "990", 800}, {1, true, true, "me", "900", 720},
                {2, false, false, "", "", 0},       {3, true, false, "cy", "700", 560}};
    for (const Expect& e : rows) {
        SCOPED_TRACE(e.index);
        engine::Node* r = row(e.index);
        ASSERT_EQ(r != nullptr, e.shown);
        if (!r) continue;
        // Ranks 1 and 2 carry a medal and rank 4 a number; a row must have exactly one of the two.
        EXPECT_EQ(r->getChildByName("rank_medal") != nullptr, e.medal);
        EXPECT_EQ(r->getChildByName("rank_number") != nullptr, !e.medal);
        EXPECT_EQ(childText(r, "rank_name"), e.name);
        EXPECT_EQ(childText(r, "rank_score"), e.score);
        EXPECT_FLOAT_EQ(r->getPositionY(), e.y);
    }
    EXPECT_EQ(childText(row(3), "rank_number"), "4");
    auto* own = dynamic_cast<engine::Sprite*>(row(1));
    // The own row is recognised by its background picture, the only sign of it in the tree that
    // this test looks at.
    EXPECT_NE(own->describe().find("ico_list_hight_bg"), std::string::npos) << own->describe();
    EXPECT_EQ(board->getNameLabel()->getString(), "me");
    EXPECT_EQ(board->getRankLabel()->getString(), "2");
    EXPECT_EQ(board->getScoreLabel()->getString(), "900");
}

TEST_F(Leaderboard, aQuestionDeferredForThePlayerIdIsStillAnswered) {
    // With player id 0 the question cannot go out yet, so open() leaves it deferred. The server
    // then hands out 77, and the board has to ask by itself, since the test makes no second
    // request.
    blocks_test::ScoreLink link(0);
    link.server.SetNextUserId(kMe);
    link.server.SetRows({{kMe, 300, "me", 9}});
    RankScene* board = open();
    EXPECT_EQ(board->getRequestState(), RankScene::REQUEST_DEFERRED);
    driver.step(2);
    link.runQueue();
    driver.step(1);
    ASSERT_NE(row(0), nullptr) << driver.dumpTree();
    EXPECT_EQ(board->getRankLabel()->getString(), "9") << "the new player id marks the own row";
}

TEST_F(Leaderboard, anAnswerLeftBehindByAnEarlierVisitNeverFillsTheNextOne) {
    blocks_test::ScoreLink link(kMe);
    link.server.SetRows({{5, 100, "old", 1}});
    open();
    link.runQueue();  // answered, but the player leaves before a frame takes it
    // Replaces the board while its answer is still waiting to be taken.
    driver.runScene(engine::Scene::create());
    link.server.SetRows({{5, 200, "new", 1}});
    open();
    // The queue has not run since the second visit began, so the only answer that could fill a row
    // in these frames is the old one.
    driver.step(2);
    EXPECT_EQ(row(0), nullptr) << "the old answer was shown";
    link.runQueue();
    driver.step(1);
    EXPECT_EQ(childText(row(0), "rank_name"), "new");
}

TEST_F(Leaderboard, aNicknameFillingTheServersWholeFieldShowsItsFirstThirtyOneCharacters) {
    blocks_test::ScoreLink link(kMe);
    // Thirty-two characters leave no room for a terminator in a field of 32, so the shown name is
    // one character shorter.
    const std::string full(32, 'n');
    link.server.SetRows({{kMe, 1, full, 5}});
    RankScene* board = open();
    link.runQueue();
    driver.step(1);
    EXPECT_EQ(childText(row(0), "rank_name"), full.substr(0, 31));
    EXPECT_EQ(board->getNameLabel()->getString(), full.substr(0, 31));
}

TEST_F(Leaderboard, aStoredNicknameHidesTheRenameButton) {
    blocks_test::ScoreLink link(kMe);
    // Has to be stored before open(), because the board decides on the button while it is built.
    // The queue never runs here, so the name shown comes from the store and not from an answer.
    engine::UserDefault::getInstance()->setStringForKey("GameUserName", "neo");
    RankScene* board = open();
    EXPECT_EQ(board->getModifyButton(), nullptr);
    EXPECT_EQ(board->getNameLabel()->getString(), "neo");
}

TEST_F(Leaderboard, renamingRefusesEmptyAndOverlongNamesAndSendsTheTypedOne) {
    blocks_test::ScoreLink link(kMe);
    RankScene* board = open();
    ASSERT_NE(board->getModifyButton(), nullptr);
    // No answer has arrived and no nickname is stored, so the label holds its placeholder.
    EXPECT_EQ(board->getNameLabel()->getString(), "----");
    driver.tap(blocks_test::worldCentre(board->getModifyButton()));
    EXPECT_TRUE(board->getRenameLayer()->isVisible());

    // Cleared so that the hint found below must come from this tap.
    engine::testing::TestDriver::clearLog();
    driver.tap(blocks_test::worldCentre(driver.find("rank_sure")));
    EXPECT_TRUE(engine::testing::TestDriver::logContains("showHint=name empty"));
    EXPECT_TRUE(board->getRenameLayer()->isVisible());

    CTextFieldMyTTF* field = board->getNameField();
    field->insertText(std::string(24, 'a').c_str(), 24);
    // Taken with the field full at 24 bytes. The next byte must be refused as a whole: text and
    // cursor both stay.
    const float cursorX = field->getCursor()->getPositionX();
    engine::testing::TestDriver::clearLog();
    field->insertText("b", 1);
    EXPECT_EQ(field->getString(), std::string(24, 'a'));
    EXPECT_TRUE(engine::testing::TestDriver::logContains("showHint=name too long"));
    EXPECT_FLOAT_EQ(field->getCursor()->getPositionX(), cursorX) << "the cursor stays after the 24th byte";

    field->setString("neo");
    driver.tap(blocks_test::worldCentre(driver.find("rank_sure")));
    // The label changes at once, before the server has answered; the button waits for the answer.
    EXPECT_EQ(board->getNameLabel()->getString(), "neo");
    EXPECT_FALSE(board->getRenameLayer()->isVisible());
    link.runQueue();
    // A count of one also shows that the refused empty name was never sent.
    ASSERT_EQ(link.server.Requests(2).size(), 1u);
    driver.advance(0.3f);
    EXPECT_EQ(board->getModifyButton(), nullptr) << "the button goes once the service stored the name";
}

}  // namespace
