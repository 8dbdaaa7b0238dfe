// The fight screen on the frame clock: the turn after a take-off, a shot and a bomb, a winning
// bomb's save, continuing or refusing a save, human choices, removing a player, restarting from
// the result board and the back key.
#include <cstdio>
#include <ostream>
#include <string>

#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "fight_screen_support.h"
#include "flychess/CFlyOverLayer.h"
#include "flychess/CLudoDiceSprite.h"
#include "flychess/CPauseLayerFly.h"
#include "engine/ui/Helper.h"
#include "flychess/CRemoveLayer.h"
#include "shell/CStartScene.h"

namespace {

using fight_screen::Record;

// Plays the fight screen frame by frame and checks the board, the planes, the dialogs and the save
// after each action. A test starts a game from a record or from a save written beforehand, places
// planes, sets the turn, and then calls the layer's callbacks or taps the screen. The save file
// and the seat settings outlive a screen, so a loop writes the save it needs before each start and
// ends with leave(). That call also clears the layer pointer, so whatever is read from the layer
// must be read before it.
class FightScreen : public fight_screen::Screen {};

// All seats are computers and turn() holds the update, so Fly() makes the one move and nobody
// throws after it. With a six from 13 the plane lands on 19, where the number of yellow planes
// decides between a shot and a bomb.
TEST_F(FightScreen, ASixKeepsTheTurnAfterATakeOffOrABombButAShotPassesIt) {
    const struct {
        const char* what;
        int enemies;  // on the landing cell; 0 for a take-off
        int keeps;
    } cases[] = {
        {"a take-off with a six", 0, 1},
        {"a shot at a lone enemy with a six", 1, 0},
        {"a bomb on a barrier with a six", 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fight_screen::ClearSave();
        ASSERT_NE(start(Record({1, 1, 1, 1})), nullptr);
        CFeiJi* red = planesOf(FLY_COLOR_RED).front();
        if (c.enemies > 0) {
            put(red, FightRingPoint(13));
            // 13 + 6 is a blue cell (red's own cells would make the plane jump on).
            for (int k = 0; k < c.enemies; ++k) put(planesOf(FLY_COLOR_YELLOW)[static_cast<size_t>(k)], FightRingPoint(19));
        }
        turn(FLY_COLOR_RED, 6);
        layer->Fly(red);
        ASSERT_TRUE(settle());
        EXPECT_EQ(layer->GetBoard().GetCurColour(), c.keeps ? FLY_COLOR_RED : FLY_COLOR_YELLOW);
        // The value must be used up even when the turn stays, or red could move again without a
        // throw.
        EXPECT_EQ(layer->GetBoard().GetDicePoint(), -1);
        // Indexed by the number of enemies: a take-off ends on 200, a shot on 304, and a bomb on
        // 100, the cell where red's first plane stands in a new game.
        const int want[] = {200, 304, 100};
        EXPECT_EQ(red->getPos().id, c.enemies == 2 ? want[2] : want[c.enemies]);
        // Each enemy on the cell counts once: 1 for the shot, 2 for the bomb.
        EXPECT_EQ(layer->GetBoard().CalcHitCountBy(FLY_COLOR_RED), c.enemies);
        for (int k = 0; k < c.enemies; ++k)
            EXPECT_EQ(planesOf(FLY_COLOR_YELLOW)[static_cast<size_t>(k)]->getPos().kind, FIGHT_CELL_HANGAR);
        leave();
    }
}

// The winning bomb ends two chains about 3 s after it starts: the shell's (which ends the move)
// and the game's end. Whichever ends first, the finished game's record must be the last written,
// the turn must stay with the winner and nobody may throw again.
struct WinningBombCase {
    int bombFrames;  // the bomb animation's length decides which chain ends first
    // 0 is a human and 1 a computer, as in the record's kinds.
    int winnerKind;
};

// GoogleTest finds this printer by the argument's type, so it must stay in the namespace of the
// struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const WinningBombCase& c, std::ostream* os) {
    *os << c.bombFrames << " bomb frames, winner kind " << c.winnerKind;
}

class WinningBomb : public fight_screen::Screen, public ::testing::WithParamInterface<WinningBombCase> {};

TEST_P(WinningBomb, EndsWithTheFinishedGameSavedWhicheverChainEndsLast) {
    ASSERT_NE(start(Record({GetParam().winnerKind, 1, 1, 1})), nullptr);
    // Cached before Fly(), so that the bomb finds an animation of the chosen length. At 0.2 s a
    // frame, 1 frame lasts 0.2 s and 12 last 2.4 s, which moves the end of the shell's chain to
    // before or after the game's end.
    engine::Animation* bomb = engine::Animation::create();
    for (int k = 0; k < GetParam().bombFrames; ++k) bomb->addSpriteFrameWithFile("fightfly_all/FlyBomb/FlyBomb_1.png");
    bomb->setDelayPerUnit(0.2f);
    engine::AnimationCache::getInstance()->addAnimation(bomb, "FlyBombAniName");

    CFeiJi* red = planesOf(FLY_COLOR_RED).front();
    // The plane begins with 1 hit; the bomb on the two planes at 14 + 2 = 16 brings it to the 3
    // checked below.
    put(red, FightRingPoint(14), 1);
    // One blue and one green plane: a barrier may be made of two colours.
    put(planesOf(FLY_COLOR_BLUE)[0], FightRingPoint(16));
    put(planesOf(FLY_COLOR_GREEN)[0], FightRingPoint(16));
    turn(FLY_COLOR_RED, 2);
    // turn() held the update. It has to run here, or the check that nobody throws again would pass
    // without proving anything.
    layer->setPause(false);
    layer->Fly(red);
    ASSERT_TRUE(driver.stepUntil([this] { return layer->getChildByName("FlyOverLayer") != nullptr; }, 600));
    // The result board can appear while the shell's chain is still running. Five more seconds
    // outlast both chains, so a late pass or throw would show.
    driver.advance(5.f);
    EXPECT_EQ(layer->GetBoard().GetCurColour(), FLY_COLOR_RED) << "the won game passed its turn";
    EXPECT_EQ(layer->GetBoard().GetRankList().front().colour, FLY_COLOR_RED);
    EXPECT_EQ(red->getHits(), 3);
    EXPECT_EQ(layer->GetBoard().GetDicePoint(), -1) << "someone threw under the result board";
    for (const CFeiJi* p : planesOf(FLY_COLOR_RED)) EXPECT_EQ(p->getPos().kind, FIGHT_CELL_HANGAR);
    // The save is read after leaving, so a write on the way out that replaced the finished record
    // would be caught too.
    leave();

    FightFlyData saved;
    ASSERT_TRUE(fight_screen::ReadSave(&saved));
    EXPECT_EQ(saved.state, FIGHT_SAVE_OVER);
    // The next visit starts a new game.
    ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
    // A finished save must not bring up the question whether to continue.
    EXPECT_EQ(layer->getChildByName("ChoiceLayerName"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, WinningBomb,
                         ::testing::Values(WinningBombCase{1, 0}, WinningBombCase{12, 0}, WinningBombCase{1, 1},
                                           WinningBombCase{12, 1}),
                         [](const ::testing::TestParamInfo<WinningBombCase>& info) {
                             // The names must be unique and made of letters, digits or
                             // underscores. For example, {12, 1} becomes GameEndFirstComputer.
                             return std::string(info.param.bombFrames == 1 ? "ShellFirst" : "GameEndFirst") +
                                    (info.param.winnerKind == 0 ? "Human" : "Computer");
                         });

// One damaged field is enough to refuse the whole save: the game then starts afresh with red to
// play, with no question and no pause.
TEST_F(FightScreen, ASaveContinuesWhenItIsSoundAndANewGameStartsWhenItIsNot) {
    const struct {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, so each case can carry
        // its own damage.
        void (*edit)(FightFlyData&);
        bool continues;
        int colour;  // to play
    } cases[] = {
        {"a sound save", [](FightFlyData&) {}, true, FLY_COLOR_BLUE},
        {"a plane of no colour", [](FightFlyData& d) { d.planes[3].colour = 9; }, false, FLY_COLOR_RED},
        {"a cell off the board", [](FightFlyData& d) { d.planes[0].pos.id = 400; }, false, FLY_COLOR_RED},
        {"a colour to play out of range", [](FightFlyData& d) { d.curColour = 12; }, false, FLY_COLOR_RED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FightBoard board;
        for (int colour = 0; colour < 4; ++colour)
            for (int k = 0; k < 3; ++k) board.AddPlane(colour, colour == 0 ? 0 : 1, FightHangarPoint(colour, k));
        // Cell 9, 2 hits and blue to play all differ from a new game's 100, 0 and red, so the
        // checks can tell a continued game from a fresh one.
        board.GetPlanes()[0]->pos = FightRingPoint(9);
        board.GetPlanes()[0]->hits = 2;
        board.SetCurColour(FLY_COLOR_BLUE);
        FightFlyData data = board.ToRecord(FIGHT_SAVE_PLAYING);
        // The damage is done to the finished record, after the board has built it, so it reaches
        // the file as it stands.
        c.edit(data);
        fight_screen::WriteSave(data);
        CFlyDefaultCfg* cfg = CFlyDefaultCfg::GetInstance();
        // A continued game takes its seats from these settings and not from the record passed to
        // start(), so they have to match the saved planes.
        for (int colour = 0; colour < 4; ++colour) cfg->SetFlyerType2(colour, colour == 0 ? 0 : 1);

        ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
        EXPECT_EQ(layer->getChildByName("ChoiceLayerName") != nullptr, c.continues);
        EXPECT_EQ(layer->getPause(), c.continues) << "a continued game waits for the choice";
        EXPECT_EQ(layer->GetBoard().GetCurColour(), c.colour);
        ASSERT_EQ(layer->GetPlanes().size(), 12u);
        const CFeiJi* first = layer->GetPlanes().front();
        EXPECT_EQ(first->getPos().id, c.continues ? FightRingPoint(9).id : 100);
        EXPECT_EQ(first->getHits(), c.continues ? 2 : 0);
        leave();
    }
}

// A finished save never continues, but a damaged one is kept under another name before the new
// game writes over it. Three hits on one plane are a normal end of a game and must not count as
// damage.
TEST_F(FightScreen, AFinishedSaveWithADamagedRestIsSetAsideBeforeTheNewGameSaves) {
    const std::string aside = engine::FileUtils::getInstance()->getWritablePath() + "zhandoufly.data.damaged";
    const struct {
        const char* what;
        void (*edit)(FightFlyData&);
        bool setAside;
    } cases[] = {
        {"a finished game whose loser took the winning hits", [](FightFlyData& d) { d.planes[0].hits = 3; }, false},
        {"a plane of no colour", [](FightFlyData& d) { d.planes[3].colour = 9; }, true},
        {"a cell off the board", [](FightFlyData& d) { d.planes[0].pos.id = 400; }, true},
        {"a state no game writes", [](FightFlyData& d) { d.state = 7; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy left by an earlier case or run would make the file check pass or fail wrongly.
        std::remove(aside.c_str());
        FightBoard board;
        for (int colour = 0; colour < 4; ++colour)
            for (int k = 0; k < 3; ++k) board.AddPlane(colour, colour == 0 ? 0 : 1, FightHangarPoint(colour, k));
        FightFlyData data = board.ToRecord(FIGHT_SAVE_OVER);
        c.edit(data);
        fight_screen::WriteSave(data);
        // Cleared for the same reason: a message from the case before must not count for this one.
        driver.clearLog();
        ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
        EXPECT_EQ(layer->getChildByName("ChoiceLayerName"), nullptr) << "a new game starts";
        EXPECT_EQ(engine::FileUtils::getInstance()->isFileExist(aside), c.setAside);
        EXPECT_EQ(driver.logContains("zhandoufly.data is damaged"), c.setAside);
        leave();
    }
}

TEST_F(FightScreen, NewGameOnTheContinueQuestionRestartsFromTheFightRecord) {
    FightBoard board;
    board.AddPlane(0, 0, FightRingPoint(4), 1);
    board.AddPlane(1, 1, FightRingPoint(8));
    board.SetCurColour(FLY_COLOR_YELLOW);
    fight_screen::WriteSave(board.ToRecord(FIGHT_SAVE_PLAYING));
    // Seats become 0, 1, 2, 2: red human, yellow computer, blue and green empty, in line with the
    // two saved planes.
    for (int colour = 0; colour < 4; ++colour) CFlyDefaultCfg::GetInstance()->SetFlyerType2(colour, colour < 2 ? colour : 2);
    ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
    // Two planes show that the save was loaded. The record alone would give 12, which is what must
    // stand there after the tap.
    ASSERT_EQ(layer->GetPlanes().size(), 2u);
    engine::ui::Widget* newGame =
        engine::ui::Helper::seekWidgetByTag(layer->getChildByName("ChoiceLayerName"), 1);
    ASSERT_NE(newGame, nullptr);
    const engine::Size size = newGame->getContentSize();
    // The point is half the button's size in its own space, so the tap lands on its centre.
    ASSERT_TRUE(driver.tap(newGame->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2))));
    driver.step(2);
    EXPECT_EQ(layer->getChildByName("ChoiceLayerName"), nullptr);
    EXPECT_FALSE(layer->getPause());
    ASSERT_EQ(layer->GetPlanes().size(), 12u);
    for (const CFeiJi* p : layer->GetPlanes()) EXPECT_EQ(p->getHits(), 0);
    EXPECT_EQ(layer->GetBoard().GetCurColour(), FLY_COLOR_RED);
    // The restart also puts the record's seats back into the settings, where blue was empty.
    EXPECT_EQ(CFlyDefaultCfg::GetInstance()->GetFlyerType2(FLY_COLOR_BLUE), FLY_SEAT_COMPUTER);
}

// Continue and close let the game run on, and restart does too after putting the planes back.
// Removal and help leave it paused, since another screen comes next.
TEST_F(FightScreen, ThePauseDialogsChoicesResumeRestartOrOfferTheRemoval) {
    const struct {
        int code;
        bool paused;
        bool restarted;
        bool removal;
    } cases[] = {
        {CPauseLayerFly::PAUSE_CONTINUE, false, false, false}, {CPauseLayerFly::PAUSE_CLOSE, false, false, false},
        {CPauseLayerFly::PAUSE_RESTART, false, true, false},   {CPauseLayerFly::PAUSE_REMOVE, true, false, true},
        {CPauseLayerFly::PAUSE_HELP, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        fight_screen::ClearSave();
        ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
        CFeiJi* red = planesOf(FLY_COLOR_RED).front();
        // Off the hangar, so that a restart can be seen by the plane being back there.
        put(red, FightRingPoint(6));
        layer->setPause(true);
        layer->PauseCb(c.code);
        EXPECT_EQ(layer->getPause(), c.paused);
        EXPECT_EQ(layer->getChildByName("RemoveLayer") != nullptr, c.removal);
        // Asked of the layer again, not through red, as a restart may replace the planes.
        const bool inHangar = layer->GetPlanes().front()->getPos().kind == FIGHT_CELL_HANGAR;
        EXPECT_EQ(inHangar, c.restarted);
        leave();
    }
}

// The save gives the turn to yellow, but the settings now leave only red and blue playing. The
// turn must move on to blue, or the game would wait for a seat that has no die.
TEST_F(FightScreen, ASavedTurnOfASeatMadeEmptyGoesToTheNextPlayingColour) {
    FightBoard board;
    board.AddPlane(0, 0, FightHangarPoint(0, 0));
    board.AddPlane(2, 1, FightHangarPoint(2, 0));
    board.SetCurColour(FLY_COLOR_YELLOW);
    fight_screen::WriteSave(board.ToRecord(FIGHT_SAVE_PLAYING));
    CFlyDefaultCfg* cfg = CFlyDefaultCfg::GetInstance();
    const int kinds[4] = {0, 2, 1, 2};
    for (int colour = 0; colour < 4; ++colour) cfg->SetFlyerType2(colour, kinds[colour]);
    ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
    EXPECT_EQ(layer->GetBoard().GetCurColour(), FLY_COLOR_BLUE);
    EXPECT_EQ(layer->GetDice(FLY_COLOR_YELLOW), nullptr);
}

TEST_F(FightScreen, AHumanMovesItsOnlyPlaneAtOnceAndChoosesAmongSeveralByTapping) {
    ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
    std::vector<CFeiJi*> red = planesOf(FLY_COLOR_RED);
    put(red[0], FightRingPoint(3));
    // A value that takes nothing off: the ring plane is the only one that may move.
    layer->GetBoard().SetTakeOffRule(FLY_TAKEOFF_6);
    turn(FLY_COLOR_RED, 3);
    // With one plane able to move there is nothing to choose, so it walks 3 + 3 = 6 without a tap.
    layer->SetFeiJiStatus();
    ASSERT_TRUE(settle());
    EXPECT_EQ(red[0]->getPos().id, FightRingPoint(6).id);

    // A six: the ring plane and the hangar planes pulse until one is tapped.
    turn(FLY_COLOR_RED, 6);
    layer->SetFeiJiStatus();
    driver.step(2);
    // Tag 1 marks the pulse. A hangar plane has it too, because a six lets it take off.
    EXPECT_EQ(red[1]->getNumberOfRunningActionsByTag(1), 1);
    CFeiJi* yellow = planesOf(FLY_COLOR_YELLOW).front();
    driver.tap(yellow->getParent()->convertToWorldSpace(yellow->getPosition()));
    driver.step(2);
    // A value still at 6 shows that the throw was not used up.
    EXPECT_EQ(layer->GetBoard().GetDicePoint(), 6) << "a tap on another colour's plane must do nothing";
    driver.tap(red[2]->getParent()->convertToWorldSpace(red[2]->getPosition()));
    ASSERT_TRUE(settle());
    EXPECT_EQ(red[2]->getPos().id, 200);
    EXPECT_EQ(red[1]->getPos().kind, FIGHT_CELL_HANGAR);
    // Once a plane is chosen, the others must stop pulsing, or they would still look open to a
    // tap.
    EXPECT_EQ(red[1]->getNumberOfRunningActionsByTag(1), 0);
}

// The turn passes although the removed colour was not the one to play: red is due, blue goes, and
// yellow follows. Three of the 12 planes leave the board, so 9 stay.
TEST_F(FightScreen, RemovingAPlayerTakesItsPlanesAndPassesTheTurn) {
    ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
    turn(FLY_COLOR_RED, -1);
    layer->RemoveCb(CRemoveLayer::REMOVE_CONFIRM, {FLY_COLOR_BLUE});
    EXPECT_EQ(planesOf(FLY_COLOR_BLUE).size(), 0u);
    EXPECT_EQ(layer->GetBoard().GetPlanes().size(), 9u);
    EXPECT_EQ(layer->GetBoard().GetCurColour(), FLY_COLOR_YELLOW) << "removing passes the turn";
    EXPECT_EQ(CFlyDefaultCfg::GetInstance()->GetFlyerType2(FLY_COLOR_BLUE), FLY_SEAT_EMPTY);
    EXPECT_FALSE(layer->FindSeatNode(CFlyFightLayer::SeatTag(FLY_COLOR_BLUE, 5))->isVisible());
    // From yellow the next seat would be blue, now empty, so the turn has to reach green.
    layer->GetBoard().CutPlayer();
    EXPECT_EQ(layer->GetBoard().GetCurColour(), FLY_COLOR_GREEN) << "the empty seat is skipped";
    // Cancelling changes nothing.
    layer->RemoveCb(CRemoveLayer::REMOVE_CANCEL, {FLY_COLOR_GREEN});
    EXPECT_EQ(planesOf(FLY_COLOR_GREEN).size(), 3u);
}

// A pending choice makes the layer busy with no plane moving, so no move's end will come to pass
// the turn. The removal must do it, and drop both the value and the pulses.
TEST_F(FightScreen, RemovingAPlayerWhileTheHumanChoosesDropsTheChoice) {
    ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
    std::vector<CFeiJi*> red = planesOf(FLY_COLOR_RED);
    put(red[0], FightRingPoint(3));
    turn(FLY_COLOR_RED, 6);
    layer->SetFeiJiStatus();
    driver.step(2);
    ASSERT_TRUE(layer->IsBusy()) << "the planes pulse for a choice";
    layer->RemoveCb(CRemoveLayer::REMOVE_CONFIRM, {FLY_COLOR_GREEN});
    EXPECT_EQ(layer->GetBoard().GetCurColour(), FLY_COLOR_YELLOW);
    EXPECT_EQ(layer->GetBoard().GetDicePoint(), -1) << "no value may wait for the next seat";
    for (CFeiJi* p : red) EXPECT_EQ(p->getNumberOfRunningActionsByTag(1), 0);
    // Round to red again: its die answers.
    turn(FLY_COLOR_RED, -1);
    // turn() held the update, so it is released before red's die is tried.
    layer->setPause(false);
    EXPECT_FALSE(layer->IsBusy());
    // Running actions on the die show that it rolls, so the dropped choice has left nothing that
    // blocks red's next throw.
    layer->DiceCb(layer->GetDice(FLY_COLOR_RED));
    EXPECT_GT(layer->GetDice(FLY_COLOR_RED)->getNumberOfRunningActions(), 0);
}

TEST_F(FightScreen, AgainOnTheResultBoardRestartsTheFightFromItsRecord) {
    // The player gave feedback from the rating prompt: no prompt covers the board's buttons.
    engine::UserDefault::getInstance()->setIntegerForKey("VYK_COMMENT_FEEDBACK", 1);
    // Kind 2 leaves blue's seat empty, so the restart must give 9 planes and no blue die. A
    // default set of seats would give 12.
    ASSERT_NE(start(Record({0, 1, 2, 1})), nullptr);
    put(planesOf(FLY_COLOR_RED).front(), FightRingPoint(5));
    // Called directly to bring up the result board without playing a game to its end.
    layer->GameOver();
    auto* board = dynamic_cast<CFlyOverLayer*>(layer->getChildByName("FlyOverLayer"));
    ASSERT_NE(board, nullptr);
    engine::ui::Widget* again = engine::ui::Helper::seekWidgetByTag(board, CFlyOverLayer::OVER_AGAIN);
    ASSERT_NE(again, nullptr);
    const engine::Size size = again->getContentSize();
    ASSERT_TRUE(driver.tap(again->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2))));
    driver.step(2);
    EXPECT_EQ(layer->getChildByName("FlyOverLayer"), nullptr);
    ASSERT_EQ(layer->GetPlanes().size(), 9u);
    for (const CFeiJi* p : layer->GetPlanes()) EXPECT_EQ(p->getPos().kind, FIGHT_CELL_HANGAR);
    EXPECT_EQ(layer->GetDice(FLY_COLOR_BLUE), nullptr);
    EXPECT_FALSE(layer->getPause());
}

// The place drawn depends on the planes already on the cell, so the order of arrival matters. On
// ring cell 9 the first stands in the middle, the second at +(15, 10) and the third at -(15, 10).
TEST_F(FightScreen, PlanesSharingACellStandInTheMiddleToOneSideAndToTheOther) {
    ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
    const struct {
        const char* what;
        PathPoint cell;
        engine::Vec2 offset;
    } cases[] = {
        {"a ring cell", FightRingPoint(9), {15, 10}},
        {"red's start point", FightStartPoint(FLY_COLOR_RED), {25, 0}},
        {"yellow's start point", FightStartPoint(FLY_COLOR_YELLOW), {0, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A start point is tried with planes of its own colour; the ring cell uses blue ones.
        const int colour = c.cell.kind == FIGHT_CELL_START ? c.cell.colour : FLY_COLOR_BLUE;
        std::vector<CFeiJi*> three = planesOf(colour);
        // CalcPosBy2 gives a point 15 above the middle of the group, so that is taken off first.
        const engine::Vec2 middle = layer->CalcPosBy2(c.cell) - engine::Vec2(0, 15);
        // All three leave the cell first, since a plane already there would shift the ones that
        // follow.
        for (CFeiJi* p : three) put(p, FightHangarPoint(colour, 0));
        // One after another, as planes arrive.
        std::vector<engine::Vec2> seen;
        for (CFeiJi* p : three) {
            // The cell is set before the position is asked for, as put() does, so the plane counts
            // among those on the cell.
            p->GetState()->pos = c.cell;
            p->setPosition(layer->CalcPosBy(c.cell));
            seen.push_back(p->getPosition());
        }
        EXPECT_EQ(seen[0], middle);
        EXPECT_EQ(seen[1], middle + c.offset);
        EXPECT_EQ(seen[2], middle - c.offset);
        for (CFeiJi* p : three) put(p, FightHangarPoint(colour, 0));
    }
}

// No question comes between the key and the menu. The two frames give the scenes time to change,
// and the layer must not be used after that.
TEST_F(FightScreen, TheBackKeyLeavesForTheStartMenuAtOnce) {
    ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
    driver.pressBack();
    driver.step(2);
    EXPECT_NE(dynamic_cast<CStartScene*>(driver.runningScene()), nullptr);
}

}  // namespace
