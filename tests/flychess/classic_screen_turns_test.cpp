// The classic game screen's turn loop: throws, sixes, forced moves, removing players, the guide,
// leaving.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "classic_screen_support.h"
#include "engine/Scene.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Widget.h"
#include "flychess/CPauseLayerFly.h"
#include "shell/CGuideUI.h"
#include "shell/CStartScene.h"

namespace {

using classic_screen::Record;

// These tests start a real game screen from a seat record and then arrange the position by hand:
// planes put on places, idle counts, earlier sixes and the throw itself. The turn logic is driven
// either by calling the layer directly, with HandleDice, RollValue, RemoveCb or PauseCb, or by
// taps and the back key sent through the driver. Frames pass only when the driver steps them, so
// each test decides how far a move has got before it looks. A game must be started before any
// plane is placed, because the helpers read the flyers from the running layer.
class ClassicTurns : public classic_screen::Screen {};

// Makes the case's name field the last part of the test name. GoogleTest wants these unique within
// a suite and accepts only letters, digits and underscores, so a new case needs a name without
// spaces or dashes.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// Four idle turns make the human's throw a certain six when only a six takes off. The limit is
// tested from both sides, 4 and 3, first on RollValue alone and then through a real tap on the
// die.
TEST_F(ClassicTurns, IdleHumanUnderSixOnlyRuleAlwaysThrowsSix) {
    ASSERT_TRUE(start(Record({0, 1, 2, 2}, FLY_LEVEL_NORMAL, FLY_TAKEOFF_6)));
    CFlyer* red = flyerOf(FLY_COLOR_RED);
    red->SetIdleCount(4);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(layer->RollValue(), 6) << "throw " << i;

    // Three idle turns are not enough: the human's usual throw comes back.
    red->SetIdleCount(3);
    // One throw other than six proves the rule is off, so the loop stops there. If the forced six
    // still applied, all 200 throws would be six and the flag would stay false.
    bool other = false;
    for (int i = 0; i < 200 && !other; ++i) other = layer->RollValue() != 6;
    EXPECT_TRUE(other);

    // Tapping the die throws the six and marks the planes that may take off.
    red->SetIdleCount(4);
    CLudoDiceSprite* die = layer->GetDice(FLY_COLOR_RED);
    ASSERT_NE(die, nullptr);
    EXPECT_TRUE(driver.tap(centreOf(die)));
    // The current points are -1 while no throw waits to be used, so leaving -1 is the sign that
    // the die has finished rolling and the value was handled.
    ASSERT_TRUE(driver.stepUntil([this] { return layer->GetCurPoints() != -1; }, 300));
    EXPECT_EQ(die->getFace(), 6);
    EXPECT_EQ(layer->GetCurPoints(), 6);
    // The six clears the idle count; otherwise the next throw would be forced to six again.
    EXPECT_EQ(red->GetIdleCount(), 0);
    // All four planes are still in the hangar, so a six can take off any of them.
    for (const CAirplane* p : red->GetPlanes()) EXPECT_EQ(p->GetStatus(), CAirplane::STATUS_MOVABLE);
}

// One seat kind and take-off rule under which a third six in a row must not be thrown.
struct SixesCase {
    const char* name;
    int kind;
    int rule;
};
// GoogleTest finds this by the argument's type and prints the name in its messages; without it the
// struct would be shown as raw bytes.
void PrintTo(const SixesCase& c, std::ostream* out) { *out << c.name; }


class AfterTwoSixes : public classic_screen::Screen, public ::testing::WithParamInterface<SixesCase> {};

// The idle count is left alone here, so the HumanSixOnlyRule case shows that the six-only rule by
// itself does not allow a third six.
TEST_P(AfterTwoSixes, OnlyTheIdleRuleThrowsAThirdSix) {
    ASSERT_TRUE(start(Record({GetParam().kind, 0, 2, 2}, FLY_LEVEL_NORMAL, GetParam().rule)));
    layer->Pause(true);
    // The getter hands out the layer's own list, so this assignment plants two earlier sixes
    // without playing them.
    layer->GetPrePointVct() = {6, 6};
    // With sixes still possible, 500 throws would almost surely show one, so a missing limit can
    // hardly slip through.
    for (int i = 0; i < 500; ++i) ASSERT_NE(layer->RollValue(), 6) << "throw " << i;
}

INSTANTIATE_TEST_SUITE_P(Seats, AfterTwoSixes,
                         ::testing::Values(SixesCase{"Human", FLY_SEAT_HUMAN, FLY_TAKEOFF_246},
                                           SixesCase{"Computer", FLY_SEAT_COMPUTER, FLY_TAKEOFF_246},
                                           SixesCase{"HumanSixOnlyRule", FLY_SEAT_HUMAN, FLY_TAKEOFF_6}),
                         CaseName<SixesCase>);

// Two planted sixes would normally rule out another, but four idle turns under the six-only rule
// force it. Together they give a sure third six from a single tap.
TEST_F(ClassicTurns, ThirdSixSendsEveryPlaneHomeAndPassesTheTurn) {
    ASSERT_TRUE(start(Record({0, 1, 2, 2}, FLY_LEVEL_NORMAL, FLY_TAKEOFF_6)));
    // SetUp switches the rule tips off, and this test waits for a tip layer, so they are turned on
    // again.
    classic_screen::SetTips(1);
    putOnRoute(FLY_COLOR_RED, 0, 12);
    putOnRoute(FLY_COLOR_RED, 1, 30);
    // The planes now cover each kind of start: two on the route, one on the apron and one still in
    // the hangar. All four must end in the hangar.
    put(plane(FLY_COLOR_RED, 2), GetApronSite(FLY_COLOR_RED)->id);
    flyerOf(FLY_COLOR_RED)->SetIdleCount(4);
    layer->GetPrePointVct() = {6, 6};

    EXPECT_TRUE(driver.tap(centreOf(layer->GetDice(FLY_COLOR_RED))));
    ASSERT_TRUE(driver.stepUntil([this] { return scene->getChildByName("TipLayerName") != nullptr; }, 300));
    ASSERT_TRUE(settle(FLY_COLOR_RED));
    for (const CAirplane* p : flyerOf(FLY_COLOR_RED)->GetPlanes()) EXPECT_TRUE(inHangar(p)) << siteOf(p);
    EXPECT_EQ(currentColour(), FLY_COLOR_YELLOW);
    // The streak belongs to red's turn; if it stayed, yellow would begin with sixes it never
    // threw.
    EXPECT_TRUE(layer->GetPrePointVct().empty());
    EXPECT_EQ(layer->GetCurPoints(), -1);
    EXPECT_TRUE(layer->IsPaused());  // the three-sixes tip is open
    const std::vector<std::string> audio = engine::testing::TestDriver::audioCalls();
    // A substring is enough, so the check does not depend on the folder or on how the call is
    // written in the log.
    EXPECT_TRUE(std::any_of(audio.begin(), audio.end(),
                            [](const std::string& call) { return call.find("Three_Six.mp3") != std::string::npos; }));
}

// A throw for red's last plane and whether red plays again afterwards.
struct SixCase {
    const char* name;
    int routeIndex;  // of red's last plane on the ring; the other three are home
    int value;
    bool keepsTurn;
};
void PrintTo(const SixCase& c, std::ostream* out) { *out << c.name; }


class SixKeepsTheTurn : public classic_screen::Screen, public ::testing::WithParamInterface<SixCase> {};

// HandleDice gets the value directly, so no die is rolled and the throw is exact. Both seats are
// human, so a turn passed to yellow is not followed by a computer's throw while red's plane
// settles.
TEST_P(SixKeepsTheTurn, UnlessAllPlanesAreHome) {
    const SixCase& c = GetParam();
    ASSERT_TRUE(start(Record({0, 0, 2, 2}, FLY_LEVEL_NORMAL, FLY_TAKEOFF_6)));
    for (int i = 0; i < 3; ++i) putHome(FLY_COLOR_RED, i);
    putOnRoute(FLY_COLOR_RED, 3, c.routeIndex);
    layer->HandleDice(c.value);
    ASSERT_TRUE(settle(FLY_COLOR_RED));
    EXPECT_EQ(currentColour(), c.keepsTurn ? FLY_COLOR_RED : FLY_COLOR_YELLOW);
    // When red goes on, its six is kept as the first of a streak; when the turn passes, the list
    // is empty.
    EXPECT_EQ(layer->GetPrePointVct(), c.keepsTurn ? std::vector<int>{6} : std::vector<int>{});
    // The three cases end at 16, 14 and 55. Only a move that lands exactly on the goal finishes
    // red, which then takes rank 1 as the first to arrive and gets a badge on its seat.
    if (c.routeIndex + c.value == FLY_ROUTE_GOAL) {
        EXPECT_TRUE(flyerOf(FLY_COLOR_RED)->IsSuccess());
        EXPECT_EQ(flyerOf(FLY_COLOR_RED)->GetRank(), 1);
        engine::Node* badgeSeat = layer->FindSeatNode(CFlyingChessLayer::SeatTag(FLY_COLOR_RED, 1));
        ASSERT_NE(badgeSeat, nullptr);
        EXPECT_NE(badgeSeat->getChildByName("PaimingWin"), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, SixKeepsTheTurn,
                         ::testing::Values(SixCase{"Six", 10, 6, true}, SixCase{"Four", 10, 4, false},
                                           SixCase{"SixToTheGoal", 49, 6, false}),
                         CaseName<SixCase>);

class ForcedMove : public classic_screen::Screen, public ::testing::WithParamInterface<int> {};

// Red's plane 0 shares its place with two yellow planes, and a throw of 2 could also move plane 1
// or take off a hangar plane. The same position is played by a human, who must be offered only
// plane 0, and by a computer, which must move it unasked.
TEST_P(ForcedMove, PlaneBesideAnEnemyStackMustMoveNext) {
    const int kind = GetParam();
    ASSERT_TRUE(start(Record({kind, 1, 2, 2}, FLY_LEVEL_NORMAL, FLY_TAKEOFF_246)));
    // Route indices count along one colour's own route, so red's index 20 is turned into a site id
    // before yellow planes are put there.
    const int stack = routeId(FLY_COLOR_RED, 20);
    putOnRoute(FLY_COLOR_RED, 0, 20);
    put(plane(FLY_COLOR_YELLOW, 0), stack);
    put(plane(FLY_COLOR_YELLOW, 1), stack);
    putOnRoute(FLY_COLOR_RED, 1, 5);

    layer->HandleDice(2);  // 2 would also take off under this rule
    CAirplane* forced = plane(FLY_COLOR_RED, 0);
    CAirplane* other = plane(FLY_COLOR_RED, 1);
    if (kind == FLY_SEAT_HUMAN) {
        EXPECT_EQ(forced->GetStatus(), CAirplane::STATUS_MOVABLE);
        EXPECT_GT(forced->getNumberOfRunningActions(), 0u);  // pulsing, waiting for a tap
        EXPECT_EQ(layer->GetCurPoints(), 2);
        EXPECT_EQ(other->GetStatus(), CAirplane::STATUS_WAITING);
        EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
        // The hangar planes must stay unmarked although 2 takes off under this rule: the forced
        // move comes first.
        for (int i = 2; i < 4; ++i) EXPECT_EQ(plane(FLY_COLOR_RED, i)->GetStatus(), CAirplane::STATUS_WAITING);
    } else {
        ASSERT_TRUE(settle(FLY_COLOR_RED));
        // Plane 0 goes from 20 to 22 and plane 1 keeps its place at 5.
        EXPECT_EQ(siteOf(forced), routeId(FLY_COLOR_RED, 22));
        EXPECT_EQ(siteOf(other), routeId(FLY_COLOR_RED, 5));
        for (int i = 2; i < 4; ++i) EXPECT_TRUE(inHangar(plane(FLY_COLOR_RED, i)));
    }
}

INSTANTIATE_TEST_SUITE_P(Seats, ForcedMove, ::testing::Values(FLY_SEAT_HUMAN, FLY_SEAT_COMPUTER),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Without this the suffixes would be plain indices, which say nothing
                             // about the seat.
                             return std::string(info.param == FLY_SEAT_HUMAN ? "Human" : "Computer");
                         });

// Red has the turn and blue is removed, yet the turn must still go to yellow, the pause must end
// and the save must no longer hold blue's planes.
TEST_F(ClassicTurns, RemovingAnotherPlayerStillPassesTheTurnOn) {
    ASSERT_TRUE(start(Record({0, 1, 1, 1})));
    ASSERT_EQ(currentColour(), FLY_COLOR_RED);
    layer->Pause(true);
    CAirplane* bluePlane = plane(FLY_COLOR_BLUE, 0);
    // Removal may drop the last reference to the plane, so the test holds its own until it has
    // looked at the parent; the release below pairs with it.
    bluePlane->retain();

    layer->RemoveCb(10, {FLY_COLOR_BLUE});
    // From here on plane() must not be called for blue, as it uses the flyer without a null check.
    EXPECT_EQ(flyerOf(FLY_COLOR_BLUE), nullptr);
    EXPECT_EQ(bluePlane->getParent(), nullptr);
    bluePlane->release();
    EXPECT_EQ(currentColour(), FLY_COLOR_YELLOW);
    EXPECT_FALSE(layer->IsPaused());
    // The seat has to be empty both in the running game's setting and in the stored configuration.
    EXPECT_EQ(layer->GetSetting().flyerType[FLY_COLOR_BLUE], FLY_SEAT_EMPTY);
    EXPECT_EQ(CFlyDefaultCfg::GetInstance()->GetFlyerType(FLY_COLOR_BLUE), FLY_SEAT_EMPTY);
    for (int k = 0; k <= 5; ++k) {
        engine::Node* node = layer->FindSeatNode(CFlyingChessLayer::SeatTag(FLY_COLOR_BLUE, k));
        // Not every tag need have a node for this seat, but those found must be hidden.
        if (node) {
            EXPECT_FALSE(node->isVisible()) << k;
        }
    }
    std::vector<AirplaneInfo> saved;
    // The starting values differ from what a good read gives, so a field left unread would show
    // up.
    int index = -1, points = 0, over = -1;
    ASSERT_EQ(CGameData::GetInstance()->ReadData("GameData", saved, index, points, over), 0);
    // Three players are left with four planes each: 3 x 4 = 12.
    EXPECT_EQ(saved.size(), 12u);
    EXPECT_EQ(index, layer->GetCurFlyerIndex());
    EXPECT_TRUE(std::none_of(saved.begin(), saved.end(), [](const AirplaneInfo& p) { return p.color == FLY_COLOR_BLUE; }));
}

// Removes a third player while red is in the middle of choosing a plane. The half-finished choice
// must be wound up completely before yellow gets the turn.
TEST_F(ClassicTurns, TurnTakenByARemovalLeavesNoWaitingPlanesOrSixesBehind) {
    ASSERT_TRUE(start(Record({0, 1, 1, 1}, FLY_LEVEL_NORMAL, FLY_TAKEOFF_246)));
    layer->GetPrePointVct() = {6};
    layer->HandleDice(6);  // four planes may take off: they pulse for a choice
    ASSERT_EQ(layer->GetCurPoints(), 6);
    // Planes pulsing for a choice count as running too, so settle would not end while red still
    // has to choose.
    ASSERT_TRUE(flyerOf(FLY_COLOR_RED)->IsRuning());
    layer->Pause(true);

    layer->RemoveCb(10, {FLY_COLOR_GREEN});
    EXPECT_EQ(currentColour(), FLY_COLOR_YELLOW);
    // Red had one earlier six and has just thrown another; neither may count towards yellow's
    // streak.
    EXPECT_TRUE(layer->GetPrePointVct().empty());
    EXPECT_EQ(layer->GetCurPoints(), -1);
    EXPECT_FALSE(flyerOf(FLY_COLOR_RED)->IsRuning());
    for (const CAirplane* p : flyerOf(FLY_COLOR_RED)->GetPlanes()) {
        EXPECT_EQ(p->GetStatus(), CAirplane::STATUS_WAITING);
        // The pulse changes the scale, so stopping it halfway without a reset would leave the
        // plane too large or too small.
        EXPECT_FLOAT_EQ(p->getScaleX(), 1.f);
    }
}

// A back key during a move is only noted. The move plays to its end, and the screen changes
// afterwards in place of the next throw.
TEST_F(ClassicTurns, BackKeyDuringAFlightLeavesOnlyAfterTheMove) {
    ASSERT_TRUE(start(Record({1, 1, 2, 2}, FLY_LEVEL_NORMAL, FLY_TAKEOFF_6)));
    ASSERT_EQ(currentColour(), FLY_COLOR_RED);
    putOnRoute(FLY_COLOR_RED, 0, 13);
    // The plane steps from 13 to 17 and is carried on to 33, which leaves plenty of frames in
    // which to press the key.
    layer->HandleDice(4);  // onto red's flight start: the flight across the board follows
    driver.step(5);
    ASSERT_TRUE(flyerOf(FLY_COLOR_RED)->IsRuning());
    engine::testing::TestDriver::clearLog();

    // Leaving replaces the running scene, which could free it; this reference keeps the scene and
    // its layer alive for the checks that follow.
    engine::RefPtr<CFlyingChessScene> game(scene);
    driver.pressBack();
    // The request reads 2 while it waits for the move and goes back to 0 once it is carried out.
    EXPECT_EQ(layer->GetExitRequest(), 2);
    ASSERT_TRUE(settle(FLY_COLOR_RED));
    EXPECT_EQ(driver.runningScene(), scene);
    EXPECT_EQ(siteOf(plane(FLY_COLOR_RED, 0)), routeId(FLY_COLOR_RED, 33));

    driver.step(1);
    EXPECT_EQ(layer->GetExitRequest(), 0);
    // Leaving took the place of the next throw.
    EXPECT_EQ(layer->GetDice(currentColour())->getNumberOfRunningActions(), 0u);
    // The request is used up in one frame and the new scene is running only after the next, hence
    // two separate steps.
    driver.step(1);
    EXPECT_NE(dynamic_cast<CStartScene*>(driver.runningScene()), nullptr);
}

// One back key does one thing: the first closes the dialog and resumes the game, the second
// leaves.
TEST_F(ClassicTurns, BackKeyClosesThePauseDialogBeforeLeaving) {
    ASSERT_TRUE(start(Record({0, 1, 2, 2})));
    ASSERT_NE(layer->getBtnPause(), nullptr);
    EXPECT_TRUE(driver.tap(centreOf(layer->getBtnPause())));
    ASSERT_NE(scene->getChildByName("PauseLayer"), nullptr);
    EXPECT_TRUE(layer->IsPaused());
    engine::testing::TestDriver::clearLog();

    driver.pressBack();
    EXPECT_EQ(scene->getChildByName("PauseLayer"), nullptr);
    EXPECT_FALSE(layer->IsPaused());
    // A scene change shows only after a frame, so without this step a wrong exit would go
    // unnoticed.
    driver.step(1);
    EXPECT_EQ(driver.runningScene(), scene);

    // Nothing moving: the next back key leaves at once.
    driver.pressBack();
    // With no move to wait for, the request is never left pending, unlike during a flight.
    EXPECT_EQ(layer->GetExitRequest(), 0);
    driver.step(1);
    EXPECT_NE(dynamic_cast<CStartScene*>(driver.runningScene()), nullptr);
}

// How the player closes the guide pages.
struct GuideCase {
    const char* name;
    int way;  // 0 a tap on every page, 1 the skip button, 2 the back key
};
void PrintTo(const GuideCase& c, std::ostream* out) { *out << c.name; }

class GuideClose : public classic_screen::Screen, public ::testing::WithParamInterface<GuideCase> {};

// Each way of closing the guide must lift the pause and remove the viewer. The last back key
// proves it: a viewer still listening would take the key and the start scene would not come.
TEST_P(GuideClose, ResumesTheGameAndLeavesNoViewerToEatTheBackKey) {
    // SetUp turns the guide off, and the flag has to be set before the game starts because that is
    // when it is looked at.
    CFlyDefaultCfg::GetInstance()->SetGuideFly(1);
    ASSERT_TRUE(start(Record({0, 1, 2, 2})));
    auto* guide = dynamic_cast<CGuideUI*>(layer->getChildByName("GuideUiLayer"));
    ASSERT_NE(guide, nullptr) << "the first game opens the guide";
    EXPECT_EQ(guide->getLocalZOrder(), 9999);
    EXPECT_GT(guide->getPageCount(), 1);
    EXPECT_TRUE(layer->IsPaused()) << "nobody throws behind the guide";
    // Opening the guide clears the flag, so the next game starts without it.
    EXPECT_EQ(CFlyDefaultCfg::GetInstance()->GetGuideFly(), 0);

    switch (GetParam().way) {
    case 0: {
        // The viewer goes once its last page is passed: its page count is read before.
        const int pages = guide->getPageCount();
        for (int page = 0; page < pages; ++page) {
            ASSERT_TRUE(layer->IsPaused()) << page;
            driver.tap(engine::Vec2(360, 640));
            // Waits a little longer than the page turn, so the next tap meets a page at rest.
            driver.advance(engine::ui::PageView::getPageTurnTime() + 0.1f);
        }
        break;
    }
    case 1:
        ASSERT_TRUE(driver.tap(engine::Vec2(100, 1190)));
        break;
    default:
        driver.pressBack();
        break;
    }
    driver.step(1);
    EXPECT_FALSE(layer->IsPaused());
    EXPECT_EQ(layer->getChildByName("GuideUiLayer"), nullptr);

    driver.pressBack();
    driver.step(1);
    EXPECT_NE(dynamic_cast<CStartScene*>(driver.runningScene()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, GuideClose,
                         ::testing::Values(GuideCase{"TapThroughThePages", 0}, GuideCase{"SkipButton", 1},
                                           GuideCase{"BackKey", 2}),
                         CaseName<GuideCase>);

// Calls the dialog's callback directly with the help choice. The pause has to last from the dialog
// into the guide and end only when the guide closes.
TEST_F(ClassicTurns, HelpInThePauseDialogOpensTheGuideWhichResumesOnClose) {
    ASSERT_TRUE(start(Record({0, 1, 2, 2})));
    layer->Pause(true);
    layer->PauseCb(CPauseLayerFly::PAUSE_HELP);
    ASSERT_NE(layer->getChildByName("GuideUiLayer"), nullptr);
    EXPECT_TRUE(layer->IsPaused());
    ASSERT_TRUE(driver.tap(engine::Vec2(100, 1190)));
    EXPECT_EQ(layer->getChildByName("GuideUiLayer"), nullptr);
    EXPECT_FALSE(layer->IsPaused());
}

// Blue is a computer seat in the record, but all its planes have arrived, so it is reported as 2,
// the same as the empty green seat.
TEST_F(ClassicTurns, PauseDialogCountsOnlyPlayersStillPlaying) {
    ASSERT_TRUE(start(Record({0, 1, 1, 2})));
    for (int i = 0; i < 4; ++i) putHome(FLY_COLOR_BLUE, i);
    int kinds[4];
    layer->PlayingKinds(kinds);
    EXPECT_EQ(std::vector<int>(kinds, kinds + 4), (std::vector<int>{0, 1, 2, 2}));
}

// Seat kinds in the order red, yellow, blue, green, and the colour expected to start.
struct FirstCase {
    const char* name;
    std::vector<int> kinds;
    int first;  // colour that starts and that the board turns to
};
void PrintTo(const FirstCase& c, std::ostream* out) { *out << c.name; }


class FirstSeat : public classic_screen::Screen, public ::testing::WithParamInterface<FirstCase> {};

// The board is turned so that the starting colour sits bottom left. The layer's own index and the
// global one must agree, or places and pictures would be worked out for different turns of the
// board.
TEST_P(FirstSeat, FirstHumanSeatStartsAndSitsBottomLeft) {
    const FirstCase& c = GetParam();
    ASSERT_TRUE(start(Record(c.kinds)));
    EXPECT_EQ(currentColour(), c.first);
    EXPECT_EQ(layer->GetMapIndex(), c.first);
    EXPECT_EQ(g_IndexMap, c.first);
    // The place is the same in each case, whichever colour starts: the die moves with the turned
    // board.
    EXPECT_EQ(layer->GetDice(c.first)->getPosition(), engine::Vec2(200, 235));
    // The colour's hangar is drawn in the bottom-left quarter of the board.
    const engine::Vec2 hangar = layer->GetSitePosition(GetOriginSites(c.first)[0].id);
    const engine::Size board = layer->getLayoutMap()->getContentSize();
    EXPECT_LT(hangar.x, board.width / 2);
    EXPECT_LT(hangar.y, board.height / 2);
}

// Without a human seat the first player starts.
INSTANTIATE_TEST_SUITE_P(Seats, FirstSeat,
                         ::testing::Values(FirstCase{"YellowHuman", {1, 0, 1, 0}, FLY_COLOR_YELLOW},
                                           FirstCase{"GreenHuman", {2, 1, 1, 0}, FLY_COLOR_GREEN},
                                           FirstCase{"NoHumanRedFirst", {1, 1, 2, 1}, FLY_COLOR_RED},
                                           FirstCase{"NoHumanBlueFirst", {2, 2, 1, 1}, FLY_COLOR_BLUE}),
                         CaseName<FirstCase>);

// All red planes are in the hangar and 3 does not take off under the six-only rule, so the turn is
// lost. It must pass only after the player has had time to see the sign.
TEST_F(ClassicTurns, ComputerWithNoMovablePlanePassesAfterTheSign) {
    ASSERT_TRUE(start(Record({1, 1, 2, 2}, FLY_LEVEL_NORMAL, FLY_TAKEOFF_6)));
    layer->HandleDice(3);
    EXPECT_EQ(flyerOf(FLY_COLOR_RED)->GetIdleCount(), 1);
    // Either the sign is already up or the die is still moving before it; both are fine right
    // after the throw.
    EXPECT_TRUE(layer->getSpriteTip()->isVisible() || layer->GetDice(FLY_COLOR_RED)->getNumberOfRunningActions() > 0);
    EXPECT_EQ(currentColour(), FLY_COLOR_RED);
    driver.advance(0.5f);
    // After half a second the turn is still red's, which rules out a pass without the delay.
    EXPECT_EQ(currentColour(), FLY_COLOR_RED);
    ASSERT_TRUE(driver.stepUntil([this] { return currentColour() == FLY_COLOR_YELLOW; }, 120));
    EXPECT_FALSE(layer->getSpriteTip()->isVisible());
}

}  // namespace

namespace {

// A six lets plane 0 go on from place 8 or any of the three others take off, so all four pulse.
// Tapping one must move that one alone and stop the pulse on the rest.
TEST_F(ClassicTurns, HumanChoosesAmongPulsingPlanesByTappingOne) {
    ASSERT_TRUE(start(classic_screen::Record({0, 1, 2, 2}, FLY_LEVEL_NORMAL, FLY_TAKEOFF_246)));
    putOnRoute(FLY_COLOR_RED, 0, 8);
    layer->HandleDice(6);
    ASSERT_EQ(layer->GetCurPoints(), 6);
    for (const CAirplane* p : flyerOf(FLY_COLOR_RED)->GetPlanes()) EXPECT_GT(p->getNumberOfRunningActions(), 0u);

    // The die does not throw again while a choice waits.
    CLudoDiceSprite* die = layer->GetDice(FLY_COLOR_RED);
    EXPECT_TRUE(driver.tap(centreOf(die)));
    EXPECT_EQ(die->getNumberOfRunningActions(), 0u);

    CAirplane* chosen = plane(FLY_COLOR_RED, 2);
    // A plane's position is given in its parent's space, so the parent converts it to the world
    // point to tap.
    EXPECT_TRUE(driver.tap(chosen->getParent()->convertToWorldSpace(chosen->getPosition())));
    // The tap uses the points up at once, before the plane has moved, so a second tap cannot spend
    // them again.
    EXPECT_EQ(layer->GetCurPoints(), -1);
    ASSERT_TRUE(settle(FLY_COLOR_RED));
    // Taking off brings the plane to the apron, not onto the route.
    EXPECT_EQ(siteOf(chosen), GetApronSite(FLY_COLOR_RED)->id);
    EXPECT_EQ(siteOf(plane(FLY_COLOR_RED, 0)), routeId(FLY_COLOR_RED, 8));
    for (const CAirplane* p : flyerOf(FLY_COLOR_RED)->GetPlanes()) {
        EXPECT_EQ(p->GetStatus(), CAirplane::STATUS_WAITING);
        EXPECT_FLOAT_EQ(p->getScaleX(), 1.f);
    }
    EXPECT_EQ(currentColour(), FLY_COLOR_RED);
    EXPECT_EQ(layer->GetPrePointVct(), std::vector<int>{6});
}

}  // namespace
