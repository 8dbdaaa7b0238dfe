// The classic screen and its save: continuing a saved game, the continue-or-restart question,
// the end of a game and playing again.
#include <string>
#include <vector>

#include "classic_screen_support.h"
#include "engine/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"

namespace {

using classic_screen::Record;

// Follows one save through the screen. A test writes it, or plays until the game writes it, then
// starts the scene and looks at the board, the question or the result board. The save and the
// flight configuration are shared singletons, so saveMidGame() must run before start(). An
// unfinished save brings up the question over the restored board; answering with a new game
// replaces both the players and the save.
class ClassicScreenSave : public classic_screen::Screen {
protected:
    // Red and yellow in play, saved mid-game with yellow to throw.
    void saveMidGame(int flyerIndex = 1, int points = -1) {
        // Seats, take-off rule and level are set here and are expected back after continuing, in
        // place of those in the record given to start().
        CFlyDefaultCfg* cfg = CFlyDefaultCfg::GetInstance();
        const int kinds[4] = {FLY_SEAT_HUMAN, FLY_SEAT_COMPUTER, FLY_SEAT_EMPTY, FLY_SEAT_EMPTY};
        for (int c = 0; c < 4; ++c) cfg->SetFlyerType(c, kinds[c]);
        cfg->SetFlyMode(FLY_TAKEOFF_246);
        cfg->SetLevel(FLY_LEVEL_HARD);
        // Each entry is colour, place and status. Red's 452 is a finished plane, while yellow's
        // 455 and 456 are planes waiting in their hangars. The two entries on 130 form a stack.
        std::vector<AirplaneInfo> planes = {
            {0, 452, CAirplane::STATUS_HOME}, {0, 120, 0}, {0, 400, 0}, {0, 155, 0},
            {1, 130, 0}, {1, 455, 0}, {1, 130, 0}, {1, 456, 0},
        };
        // The 0 marks the game as unfinished; no ranks are passed.
        ASSERT_EQ(CGameData::GetInstance()->WriteData("GameData", planes, flyerIndex, points, 0, 1), 0);
    }
    // The places come in plane index order, which after continuing differs from the order of the
    // saved entries.
    std::vector<int> sitesOf(int colour) const {
        std::vector<int> out;
        for (const CAirplane* p : flyerOf(colour)->GetPlanes()) out.push_back(siteOf(p));
        return out;
    }
    // Gives null once the question is answered or when none was asked.
    engine::Node* choice() const { return layer->getChildByName("ChoiceLayerName"); }
};

TEST_F(ClassicScreenSave, SavedGameComesBackWithItsPlanesWhereTheyWere) {
    saveMidGame();
    // The classic record says otherwise; a continued game keeps the saved set-up.
    ASSERT_TRUE(start(Record({1, 1, 1, 1})));
    EXPECT_NE(choice(), nullptr);
    // The two empty seats get no player at all.
    ASSERT_EQ(layer->GetFlyers().size(), 2u);
    EXPECT_EQ(layer->GetSetting().word0, 1);
    EXPECT_EQ(layer->GetSetting().level, FLY_LEVEL_HARD);
    EXPECT_EQ(layer->GetTakeOffRule(), FLY_TAKEOFF_246);
    // Ring and home cells first, then hangar places, then the apron.
    EXPECT_EQ(sitesOf(FLY_COLOR_RED), (std::vector<int>{120, 155, 452, 400}));
    EXPECT_EQ(sitesOf(FLY_COLOR_YELLOW), (std::vector<int>{130, 130, 455, 456}));
    // Continuing reorders the planes, so the finished one, saved first, is now index 2.
    const CAirplane* home = plane(FLY_COLOR_RED, 2);
    EXPECT_EQ(home->GetStatus(), CAirplane::STATUS_HOME);
    EXPECT_EQ(home->getPictureName(), "MainScene/FinishDot.png");
    EXPECT_EQ(currentColour(), FLY_COLOR_YELLOW);
    EXPECT_EQ(layer->GetCurPoints(), -1);
    // The stacked yellow planes stand apart by a tenth of a plane.
    EXPECT_NE(plane(FLY_COLOR_YELLOW, 0)->getPosition(), plane(FLY_COLOR_YELLOW, 1)->getPosition());
}

TEST_F(ClassicScreenSave, SavedIndexBeyondThePlayersFallsBackToTheFirstHuman) {
    // With two players only the indices 0 and 1 exist. Red is the only human of the two, so it
    // gets the turn.
    saveMidGame(7);
    ASSERT_TRUE(start(Record({1, 1, 1, 1})));
    EXPECT_EQ(currentColour(), FLY_COLOR_RED);
}

TEST_F(ClassicScreenSave, FinishedSaveStartsANewGameWithoutTheQuestion) {
    ASSERT_TRUE(start(Record({0, 1, 1, 2})));
    EXPECT_EQ(choice(), nullptr);
    // Kind 2 is an empty seat, so the record gives three players.
    EXPECT_EQ(layer->GetFlyers().size(), 3u);
    for (CFlyer* f : layer->GetFlyers())
        for (const CAirplane* p : f->GetPlanes()) EXPECT_TRUE(inHangar(p));
    EXPECT_EQ(layer->GetSetting().word0, 0);
}

TEST_F(ClassicScreenSave, NewGameFromTheQuestionRestartsFromTheClassicRecord) {
    saveMidGame();
    ASSERT_TRUE(start(Record({0, 1, 1, 1})));
    CFlyDefaultCfg::GetInstance()->SetGameId(FLY_GAME_CLASSIC);
    ASSERT_NE(choice(), nullptr);
    engine::ui::Widget* newGame = engine::ui::Helper::seekWidgetByTag(choice(), 1);
    ASSERT_NE(newGame, nullptr);
    // Clearing the log first makes sure that the line checked below was written by the restart.
    engine::testing::TestDriver::clearLog();
    EXPECT_TRUE(driver.tap(centreOf(newGame)));
    EXPECT_EQ(choice(), nullptr);
    ASSERT_EQ(layer->GetFlyers().size(), 4u);
    for (CFlyer* f : layer->GetFlyers())
        for (const CAirplane* p : f->GetPlanes()) EXPECT_TRUE(inHangar(p));
    // The save had yellow to throw; the new game starts with red again.
    EXPECT_EQ(currentColour(), FLY_COLOR_RED);
    EXPECT_TRUE(engine::testing::TestDriver::logContains("!!!!!0"));
    // Blue was empty in the save and is a computer in the classic record, so the seats were taken
    // from the record.
    EXPECT_EQ(CFlyDefaultCfg::GetInstance()->GetFlyerType(FLY_COLOR_BLUE), FLY_SEAT_COMPUTER);
    // The restart is saved at once: a new, unfinished game.
    std::vector<AirplaneInfo> saved;
    // The index and the flag start at -1, so the 0 expected below must really have been read.
    int index = -1, points = 0, over = -1;
    ASSERT_EQ(CGameData::GetInstance()->ReadData("GameData", saved, index, points, over), 0);
    // Four players with four planes each, where the old save held eight planes.
    EXPECT_EQ(saved.size(), 16u);
    EXPECT_EQ(over, 0);
}

TEST_F(ClassicScreenSave, LastButOneHomeEndsTheGameAndAgainPlaysANewOne) {
    // With only two seats used, the first player home already ends the game.
    ASSERT_TRUE(start(Record({0, 1, 2, 2}, FLY_LEVEL_NORMAL, FLY_TAKEOFF_6)));
    CFlyDefaultCfg::GetInstance()->SetGameId(FLY_GAME_CLASSIC);
    for (int i = 0; i < 3; ++i) putHome(FLY_COLOR_RED, i);
    // Index 50 plus 5 is index 55, the goal.
    putOnRoute(FLY_COLOR_RED, 3, 50);
    layer->HandleDice(5);  // exactly onto the goal
    ASSERT_TRUE(driver.stepUntil([this] { return layer->getChildByName("FlyOverLayer") != nullptr; }, 600));

    std::vector<AirplaneInfo> saved;
    int index = -1, points = 0, over = -1;
    ASSERT_EQ(CGameData::GetInstance()->ReadData("GameData", saved, index, points, over), 0);
    // The finished game is saved with its flag set.
    EXPECT_EQ(over, 1);
    engine::Node* board = layer->getChildByName("FlyOverLayer");
    // Rows on the board are tagged with the player's colour, so the positions below show red in
    // the first place and yellow in the second.
    ASSERT_NE(board->getChildByTag(FLY_COLOR_RED), nullptr);
    ASSERT_NE(board->getChildByTag(FLY_COLOR_YELLOW), nullptr);
    EXPECT_EQ(board->getChildByTag(FLY_COLOR_RED)->getPosition(), engine::Vec2(360, 870));
    EXPECT_EQ(board->getChildByTag(FLY_COLOR_YELLOW)->getPosition(), engine::Vec2(360, 710));

    // Tag 10 is the button that plays again.
    engine::ui::Widget* again = engine::ui::Helper::seekWidgetByTag(board, 10);
    ASSERT_NE(again, nullptr);
    // The board may ask for a rating first.
    if (engine::Node* notNow = driver.find("btn_cancel")) {
        EXPECT_TRUE(driver.tap(centreOf(notNow)));
    }
    EXPECT_TRUE(driver.tap(centreOf(again)));
    EXPECT_EQ(layer->getChildByName("FlyOverLayer"), nullptr);
    EXPECT_FALSE(layer->IsGameOver());
    EXPECT_FALSE(flyerOf(FLY_COLOR_RED)->IsSuccess());
    // The new game runs: the computer's turn comes round and it throws.
    layer->HandleDice(3);
    // Only a six takes off under this rule and red's planes are all back in their hangars, so the
    // 3 moves nothing and the turn passes to yellow.
    ASSERT_TRUE(driver.stepUntil([this] { return currentColour() == FLY_COLOR_YELLOW; }, 200));
    // An action running on its die shows that the computer has begun its throw.
    ASSERT_TRUE(driver.stepUntil([this] { return layer->GetDice(FLY_COLOR_YELLOW)->getNumberOfRunningActions() > 0; }, 10));
}

}  // namespace
