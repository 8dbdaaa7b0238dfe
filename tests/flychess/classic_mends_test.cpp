// Faults around finished players, removals, continuing and taps that long seeded runs found: a
// finished seat given the turn, ranks lost on continue, a seat skipped by a removal during a move,
// a forced plane under a stack, another seat's die.
#include <vector>

#include "classic_screen_support.h"
#include "engine/ui/Helper.h"
#include "flychess/CSettingNewScene.h"

namespace {

using classic_screen::Record;

// Drives the classic screen into awkward positions and checks whose turn it is, which ranks hold
// and which screen shows. Positions come either from a save that the fixture writes and continues
// through the question, or from planes put on the board directly after start. The tests then call
// the layer or tap, step the frame clock, and mostly read the colour to move. Seats follow each
// other as red, yellow, blue, green, the order that the rank arrays and the saved player index use
// too.
class ClassicMends : public classic_screen::Screen {
protected:
    // A saved game of the given seats; each entry of homeColours has all four planes home, the
    // others stand in their hangars.
    void save(const std::vector<int>& kinds, const std::vector<int>& homeColours, int flyerIndex, const int* ranks) {
        // The seat kinds go into the shared configuration and the planes into the save, so both
        // are filled from the same kinds here.
        CFlyDefaultCfg* cfg = CFlyDefaultCfg::GetInstance();
        for (int c = 0; c < 4; ++c) cfg->SetFlyerType(c, kinds[static_cast<size_t>(c)]);
        std::vector<AirplaneInfo> planes;
        for (int c = 0; c < 4; ++c) {
            // An empty seat contributes no planes, so four used seats give 16 entries.
            if (kinds[static_cast<size_t>(c)] == FLY_SEAT_EMPTY) continue;
            const bool home = std::find(homeColours.begin(), homeColours.end(), c) != homeColours.end();
            // A finished plane is recorded on its hangar place as well; only STATUS_HOME tells it
            // from one that has not taken off.
            for (int i = 0; i < 4; ++i)
                planes.push_back({c, GetOriginSites(c)[i].id, home ? CAirplane::STATUS_HOME : 0});
        }
        // The -1 means that no thrown value waits, and the 0 after it leaves the game-over flag
        // unset. A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_EQ(CGameData::GetInstance()->WriteData("GameData", planes, flyerIndex, -1, 0, 1, ranks), 0);
    }
    // Continues the save through the question.
    void continueSaved() {
        ASSERT_TRUE(start(Record({1, 1, 1, 1})));
        engine::Node* question = layer->getChildByName("ChoiceLayerName");
        ASSERT_NE(question, nullptr);
        // Tag 0 is the answer that continues the saved game; tag 1 would start a new one.
        engine::ui::Widget* yes = engine::ui::Helper::seekWidgetByTag(question, 0);
        ASSERT_NE(yes, nullptr);
        ASSERT_TRUE(driver.tap(centreOf(yes)));
    }
};

TEST_F(ClassicMends, ARemovalHandsTheTurnToTheNextPlayerStillPlaying) {
    ASSERT_TRUE(start(Record({0, 1, 1, 1})));
    for (int i = 0; i < 4; ++i) putHome(FLY_COLOR_YELLOW, i);
    ASSERT_EQ(currentColour(), FLY_COLOR_RED);
    // The game is paused before the removal. Red is not moving, so the turn passes at once: yellow
    // is home and blue is gone, which leaves green.
    layer->Pause(true);
    layer->RemoveCb(10, {FLY_COLOR_BLUE});
    EXPECT_EQ(currentColour(), FLY_COLOR_GREEN) << "yellow is home and never throws again";
}

TEST_F(ClassicMends, ASaveNamingAFinishedPlayerContinuesWithTheNextOne) {
    // Ranks are indexed by colour and 0 means none, so yellow (1) came first. The save below also
    // names index 1 as the player to throw.
    const int ranks[4] = {0, 1, 0, 0};
    save({1, 1, 1, 1}, {FLY_COLOR_YELLOW}, 1, ranks);
    continueSaved();
    EXPECT_EQ(currentColour(), FLY_COLOR_BLUE);
    driver.step(600);
    EXPECT_NE(currentColour(), FLY_COLOR_YELLOW);
    // Throws are random, so any sign of progress counts: a plane on its way, a value waiting, or
    // the turn having left blue.
    EXPECT_TRUE(flyerOf(FLY_COLOR_RED)->IsRuning() || layer->GetCurPoints() != -1 || currentColour() != FLY_COLOR_BLUE ||
                flyerOf(FLY_COLOR_BLUE)->IsRuning())
        << "the game goes on";
}

TEST_F(ClassicMends, APlayerHomeWithItsLastSixDoesNotKeepTheTurn) {
    ASSERT_TRUE(start(Record({0, 1, 1, 1})));
    ASSERT_EQ(currentColour(), FLY_COLOR_RED);
    // The planes are set down at home rather than played there, so the rank is given by hand as
    // well.
    for (int i = 0; i < 4; ++i) putHome(FLY_COLOR_RED, i);
    flyerOf(FLY_COLOR_RED)->SetRank(1);
    driver.step(2);
    EXPECT_EQ(currentColour(), FLY_COLOR_YELLOW);
}

TEST_F(ClassicMends, ASaveWithEveryPlaneHomeEndsEvenWithoutTheGameOverFlag) {
    // Blue (index 2) ranks fourth and is also the player whose turn was saved.
    const int ranks[4] = {1, 2, 4, 3};
    save({1, 1, 1, 1}, {FLY_COLOR_RED, FLY_COLOR_YELLOW, FLY_COLOR_BLUE, FLY_COLOR_GREEN}, 2, ranks);
    continueSaved();
    EXPECT_TRUE(layer->IsGameOver());
    ASSERT_TRUE(driver.stepUntil([this] { return layer->getChildByName("FlyOverLayer") != nullptr; }, 10));
}

TEST_F(ClassicMends, RanksComeBackOnContinueAndOlderSavesRankBySeat) {
    // Red is second and blue first, the reverse of seat order, so ranks rebuilt from the seats
    // would fail the checks below.
    const int ranks[4] = {2, 0, 1, 0};
    save({1, 1, 1, 1}, {FLY_COLOR_RED, FLY_COLOR_BLUE}, 1, ranks);
    continueSaved();
    EXPECT_EQ(flyerOf(FLY_COLOR_RED)->GetRank(), 2);
    EXPECT_EQ(flyerOf(FLY_COLOR_BLUE)->GetRank(), 1);
    EXPECT_EQ(flyerOf(FLY_COLOR_YELLOW)->GetRank(), 0);

    // Written back with the ranks.
    layer->SaveGameData();
    std::vector<AirplaneInfo> planes;
    int index = 0, points = 0, over = 0;
    int read[4];
    ASSERT_EQ(CGameData::GetInstance()->ReadData("GameData", planes, index, points, over, read), 0);
    EXPECT_EQ(std::vector<int>(read, read + 4), (std::vector<int>{2, 0, 1, 0}));

    // A save without ranks: the players home are ranked in seat order.
    save({1, 1, 1, 1}, {FLY_COLOR_RED, FLY_COLOR_BLUE}, 1, nullptr);
    continueSaved();
    EXPECT_EQ(flyerOf(FLY_COLOR_RED)->GetRank(), 1);
    EXPECT_EQ(flyerOf(FLY_COLOR_BLUE)->GetRank(), 2);
}

TEST_F(ClassicMends, RemovingAPlayerDuringAMoveSkipsNoSeat) {
    ASSERT_TRUE(start(Record({0, 1, 1, 1})));
    putOnRoute(FLY_COLOR_RED, 0, 10);
    // FlyerRun takes only the plane, so the value it moves by must be set beforehand.
    layer->SetCurPoints(3);
    flyerOf(FLY_COLOR_RED)->FlyerRun(plane(FLY_COLOR_RED, 0));
    ASSERT_TRUE(flyerOf(FLY_COLOR_RED)->IsRuning());
    layer->Pause(true);
    layer->RemoveCb(10, {FLY_COLOR_GREEN});
    EXPECT_EQ(currentColour(), FLY_COLOR_RED) << "the move's end passes the turn";
    layer->Pause(true);  // keep the computers still while the move ends
    // If the removal had already passed the turn to yellow, the end of the move would pass it
    // again and blue would be next.
    ASSERT_TRUE(settle(FLY_COLOR_RED));
    EXPECT_EQ(currentColour(), FLY_COLOR_YELLOW);
}

TEST_F(ClassicMends, AForcedPlaneUnderAnEnemyPlaneTakesTheTap) {
    ASSERT_TRUE(start(Record({0, 1, 1, 1})));
    CAirplane* red = plane(FLY_COLOR_RED, 0);
    CAirplane* yellow = plane(FLY_COLOR_YELLOW, 0);
    putOnRoute(FLY_COLOR_RED, 0, 10);
    // Both planes now stand on the place of red's route index 10.
    put(yellow, routeId(FLY_COLOR_RED, 10));
    layer->Pause(true);
    driver.step();
    // Yellow was added after red, so it lies on top where they overlap.
    layer->SetCurPoints(2);
    red->SetStatus(CAirplane::STATUS_MOVABLE);
    // The tap aims at yellow's centre, yet only red is movable; the value going to -1 shows that
    // red took it.
    const engine::Vec2 at = centreOf(yellow);
    EXPECT_TRUE(driver.tap(at));
    EXPECT_EQ(layer->GetCurPoints(), -1);
    EXPECT_TRUE(flyerOf(FLY_COLOR_RED)->IsRuning());
}

TEST_F(ClassicMends, AnotherSeatsDieDoesNotThrowForThePlayerToMove) {
    ASSERT_TRUE(start(Record({0, 0, 1, 1})));
    ASSERT_EQ(currentColour(), FLY_COLOR_RED);
    CLudoDiceSprite* yellowDie = layer->GetDice(FLY_COLOR_YELLOW);
    ASSERT_NE(yellowDie, nullptr);
    // The face is kept so that a throw of red's die would show even after its value is used up.
    const int face = layer->GetDice(FLY_COLOR_RED)->getFace();
    layer->DiceCb(yellowDie);
    driver.step(240);
    EXPECT_EQ(currentColour(), FLY_COLOR_RED);
    EXPECT_EQ(layer->GetCurPoints(), -1);
    EXPECT_EQ(layer->GetDice(FLY_COLOR_RED)->getFace(), face);
    layer->DiceCb(layer->GetDice(FLY_COLOR_RED));
    driver.step(240);
    // A throw may leave a value waiting or, with every plane still in its hangar, pass the turn at
    // once, so either result is accepted.
    EXPECT_TRUE(currentColour() != FLY_COLOR_RED || layer->GetCurPoints() != -1) << "its own die throws";
}

}  // namespace

namespace {

// A save whose seats are all unusable must not leave an empty board: the set-up screen comes.
TEST_F(ClassicMends, ContinuingASaveWithoutUsableSeatsGoesBackToTheSetUpScreen) {
    // Both an empty seat and a number that is none of the known seat kinds must count as unusable.
    for (int unusable : {static_cast<int>(FLY_SEAT_EMPTY), 7}) {
        SCOPED_TRACE(unusable);
        save({1, 1, 1, 1}, {}, 0, nullptr);
        // This has to follow save(), which sets the seats to computers itself.
        for (int c = 0; c < 4; ++c) CFlyDefaultCfg::GetInstance()->SetFlyerType(c, unusable);
        g_stArrSetting[FLY_GAME_CLASSIC] = Record({1, 1, 1, 1});
        CFlyingChessScene* s = CFlyingChessScene::create();
        ASSERT_NE(s, nullptr);
        driver.runScene(s);
        driver.step(2);
        // The cast gives null for any other scene, so this checks the kind of screen as well as
        // that one is running.
        EXPECT_NE(dynamic_cast<CSettingNewScene*>(driver.runningScene()), nullptr) << "an empty board is left";
    }
}

}  // namespace
