// The fight screen's turn under pressure: taps while a bomb's shell flies, players removed during
// a roll or a move, and the save a take-off leaves behind.
#include <string>
#include <vector>

#include "fight_screen_support.h"
#include "flychess/CRemoveLayer.h"

namespace {

using fight_screen::Record;

// Interrupts one fight turn at a time and checks that it still ends once, for the right colour. A
// case starts a game, puts planes on ring cells, sets the colour and die value, and steps a few
// frames into a roll or a move. Then it taps, removes a player or leaves the screen. After a tap
// or a removal, settle() runs frames until the layer is no longer busy, and the planes and the
// turn are compared. Looped cases clear the save before they start, as a game left by the case
// before could be continued instead.
class FightMends : public fight_screen::Screen {
protected:
    // A plane's position is in its parent's space, so the parent converts it to the world point
    // that the tap needs.
    void tapPlane(CFeiJi* plane) { driver.tap(plane->getParent()->convertToWorldSpace(plane->getPosition())); }
    // Ids come in the layer's plane order, so lists taken before and after a turn compare plane by
    // plane.
    std::vector<int> cellsOf(int colour) const {
        std::vector<int> ids;
        for (CFeiJi* p : planesOf(colour)) ids.push_back(p->getPos().id);
        return ids;
    }
};

TEST_F(FightMends, ATapDuringABombMovesNoSecondPlaneAndBombsNothingTwice) {
    const struct {
        const char* what;
        int tapped;  // red plane tapped while the shell flies
    } cases[] = {{"another red plane", 1}, {"the bombing plane again", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fight_screen::ClearSave();
        ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
        std::vector<CFeiJi*> red = planesOf(FLY_COLOR_RED);
        put(red[0], FightRingPoint(8));
        put(red[1], FightRingPoint(14));
        put(planesOf(FLY_COLOR_YELLOW)[0], FightRingPoint(11));
        put(planesOf(FLY_COLOR_YELLOW)[1], FightRingPoint(11));
        // A 3 from 8 ends on the barrier at 11; both ring planes may move, so they pulse.
        turn(FLY_COLOR_RED, 3);
        layer->SetFeiJiStatus();
        driver.step(1);
        tapPlane(red[0]);
        driver.step(20);
        // The bomber leaves 8 only after its shell, so this proves that the next tap falls inside
        // the bomb.
        ASSERT_EQ(red[0]->getPos().id, FightRingPoint(8).id) << "the bomb's shell is still flying";
        tapPlane(red[static_cast<size_t>(c.tapped)]);
        ASSERT_TRUE(settle());
        EXPECT_EQ(red[1]->getPos().id, FightRingPoint(14).id) << "a second plane moved with the same throw";
        EXPECT_EQ(layer->GetBoard().CalcHitCountBy(FLY_COLOR_RED), 2) << "the barrier was bombed twice";
        EXPECT_EQ(planesOf(FLY_COLOR_YELLOW)[0]->getHits(), 1);
        // The update is still held, so yellow can't throw and move the turn on; a second pass
        // would show blue here.
        EXPECT_EQ(layer->GetBoard().GetCurColour(), FLY_COLOR_YELLOW) << "the turn passed more than once";
        leave();
    }
}

// Yellow, a computer, walks a 3 from ring index 1; the removal comes 10 frames in.
TEST_F(FightMends, ARemovalDuringAMoveLeavesTheTurnToTheMovesEnd) {
    const struct {
        const char* what;
        int removed;
        bool bomb;  // yellow's 3 ends on a barrier of two red planes
    } cases[] = {
        {"another player during a walk", FLY_COLOR_GREEN, false},
        {"another player during a bomb", FLY_COLOR_GREEN, true},
        {"the moving player during its bomb", FLY_COLOR_YELLOW, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fight_screen::ClearSave();
        ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
        CFeiJi* mover = planesOf(FLY_COLOR_YELLOW)[0];
        put(mover, FightRingPoint(1));
        if (c.bomb) {
            put(planesOf(FLY_COLOR_RED)[0], FightRingPoint(4));
            put(planesOf(FLY_COLOR_RED)[1], FightRingPoint(4));
        }
        turn(FLY_COLOR_YELLOW, 3);
        layer->Fly(mover);
        driver.step(10);
        ASSERT_TRUE(layer->IsBusy());
        // With no move under way a removal passes the turn itself. Here the move's end does that,
        // and a pass from both would skip blue.
        layer->RemoveCb(CRemoveLayer::REMOVE_CONFIRM, {c.removed});
        // Blue is a computer: with the update running, its throw could move the turn on before the
        // check.
        layer->setPause(true);
        ASSERT_TRUE(settle());
        EXPECT_EQ(layer->GetBoard().GetCurColour(), FLY_COLOR_BLUE) << "blue lost its turn";
        // Yellow's planes go with their player, so mover must not be read in that case.
        if (c.removed != FLY_COLOR_YELLOW) {
            EXPECT_EQ(mover->getPos().id, c.bomb ? 103 : FightRingPoint(4).id);
        }
        leave();
        FightFlyData saved;
        ASSERT_TRUE(fight_screen::ReadSave(&saved));
        EXPECT_EQ(saved.curColour, FLY_COLOR_BLUE);
        for (const FightFlyPlane& p : saved.planes) {
            if (p.used) {
                EXPECT_NE(p.colour, c.removed) << "the removed player is back in the save";
            }
        }
    }
}

TEST_F(FightMends, ARemovalDuringAComputersRollLeavesTheThrowToTheRoller) {
    ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
    // A plane on the ring can use any throw. With all three in the hangar, a low value would move
    // nothing and yellow's cells would stay the same.
    put(planesOf(FLY_COLOR_YELLOW)[0], FightRingPoint(1));
    const std::vector<int> blueBefore = cellsOf(FLY_COLOR_BLUE);
    const std::vector<int> yellowBefore = cellsOf(FLY_COLOR_YELLOW);
    // -1 means that no value has been thrown yet.
    turn(FLY_COLOR_YELLOW, -1);
    layer->HandleDice();
    driver.step(10);
    ASSERT_TRUE(layer->IsBusy()) << "yellow's die rolls";
    layer->RemoveCb(CRemoveLayer::REMOVE_CONFIRM, {FLY_COLOR_GREEN});
    layer->setPause(true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(cellsOf(FLY_COLOR_BLUE), blueBefore) << "blue played yellow's throw";
    EXPECT_NE(cellsOf(FLY_COLOR_YELLOW), yellowBefore) << "yellow's throw was lost";
    // The roll is random, so the expected turn is worked out from the face: a 6 keeps yellow,
    // another value passes to blue.
    const int value = layer->GetDice(FLY_COLOR_YELLOW)->getFace();
    EXPECT_EQ(layer->GetBoard().GetCurColour(), value == 6 ? FLY_COLOR_YELLOW : FLY_COLOR_BLUE);
}

// Two frames in, the take-off is still running, yet the save must already hold its result: a 5
// passes the turn to yellow, a 6 leaves it with red.
TEST_F(FightMends, LeavingDuringATakeOffContinuesWithTheTurnItLeadsTo) {
    const struct {
        int value;
        int next;
    } cases[] = {{5, FLY_COLOR_YELLOW}, {6, FLY_COLOR_RED}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        fight_screen::ClearSave();
        ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
        turn(FLY_COLOR_RED, c.value);
        layer->Fly(planesOf(FLY_COLOR_RED)[0]);
        driver.step(2);
        leave();
        FightFlyData saved;
        ASSERT_TRUE(fight_screen::ReadSave(&saved));
        EXPECT_EQ(saved.curColour, c.next);
        // No ClearSave() here: this start must pick up the save just read.
        ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
        EXPECT_EQ(layer->GetBoard().GetCurColour(), c.next) << "the colour that took off throws again";
        EXPECT_EQ(planesOf(FLY_COLOR_RED)[0]->getPos().id, 200);
        leave();
    }
}

}  // namespace
