// The fight screen's rule tips: the goal tip on the first game only, the tip a human's move ends
// with, and a human turn without a movable plane.
#include <string>

#include "fight_screen_support.h"
#include "flychess/CFightTipLayer.h"

namespace {

using fight_screen::Record;

class FightTips : public fight_screen::Screen {
protected:
    // The base fixture runs first, so the key is written into the settings store that the test
    // itself will use.
    void SetUp() override {
        fight_screen::Screen::SetUp();
        engine::UserDefault::getInstance()->setBoolForKey("Fight_Tip_7", true);
    }
    // The code of the tip on show, -1 when none.
    int shownTip() const {
        // The tip hangs on the scene, not on the game layer. The cast gives null both for a
        // missing child and for a node of another class, so either case reads as -1.
        auto* tip = dynamic_cast<CFightTipLayer*>(scene->getChildByName("FightTipLayerName"));
        return tip ? tip->getCode() : -1;
    }
};

TEST_F(FightTips, TheGoalTipShowsOneSecondIntoTheFirstGameOnly) {
    // Only the first start has the key removed. The second start sees the key as the first game
    // left it, which is why no goal tip is expected there.
    engine::UserDefault::getInstance()->deleteValueForKey("Fight_Tip_all");
    ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
    EXPECT_TRUE(layer->getPause());
    driver.advance(0.9f);
    EXPECT_EQ(shownTip(), -1);
    // The two steps bracket the one-second mark: nothing at 0.9 s, the tip at 1.1 s.
    driver.advance(0.2f);
    EXPECT_EQ(shownTip(), CFightTipLayer::FIGHT_TIP_TASK);
    leave();

    fight_screen::ClearSave();
    ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
    EXPECT_FALSE(layer->getPause());
    // 1.5 s is well past the moment the tip came up in the first game, so -1 here means no tip and
    // not a late one.
    driver.advance(1.5f);
    EXPECT_EQ(shownTip(), -1);
}

// No die is rolled and no flight is played. Each row lays out the path and planes as they would
// stand after the move, then calls ShowMsg directly.
TEST_F(FightTips, AHumansMoveEndsWithTheTipOfWhatHappened) {
    struct Case {
        const char* what;
        int value;
        bool bombed, shot;
        std::vector<int> path;              // ring indices; the last is the stop
        std::vector<int> stops;             // indices into path with stop 1 besides the last
        std::vector<std::pair<int, int>> others;  // (colour, ring index)
        int tip;
    } cases[] = {
        {"a six", 6, false, true, {4}, {}, {}, 6},
        {"a bomb", 2, true, false, {4}, {}, {}, 2},
        {"a shot", 2, false, true, {4}, {}, {}, 3},
        {"a bounce off a barrier", 3, false, false, {5, 6, 5}, {}, {{1, 6}, {2, 6}}, 1},
        {"a jump onto the own shortcut", 2, false, false, {1, 2, 7, 11}, {1, 2}, {}, 4},
        {"landing on another plane", 1, false, false, {9}, {}, {{3, 9}}, 0},
        {"a plain step", 1, false, false, {9}, {}, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fight_screen::ClearSave();
        ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
        CFeiJi* red = planesOf(FLY_COLOR_RED).front();
        // This is a reference to the board's own path, so clearing and refilling it changes what
        // the board holds.
        std::vector<PathPoint>& path = layer->GetBoard().GetPath();
        path.clear();
        for (size_t i = 0; i < c.path.size(); ++i) {
            PathPoint p = FightRingPoint(c.path[i]);
            p.stop = i + 1 == c.path.size() ? 1 : 0;
            // The OR keeps the 1 already given to the last point. For the shortcut row, path {1,
            // 2, 7, 11} with stops {1, 2} gets the stop values 0, 1, 1, 1.
            for (int s : c.stops) p.stop |= static_cast<size_t>(s) == i;
            path.push_back(p);
        }
        put(red, path.back());
        size_t k = 0;
        // The counter runs on across colours, so the barrier row puts plane 0 of colour 1 and
        // plane 1 of colour 2 on ring index 6. The modulo keeps the index below 3.
        for (const auto& o : c.others) put(planesOf(o.first)[k++ % 3], FightRingPoint(o.second));
        layer->ShowMsg(red, c.value, c.bombed, c.shot);
        EXPECT_EQ(shownTip(), c.tip);
        // A computer's move shows no tip.
        if (auto* tip = scene->getChildByName("FightTipLayerName")) tip->removeFromParent();
        // Path and flags stay the same and only the mover changes. The earlier tip has to be gone
        // by now, or shownTip would still find it.
        layer->ShowMsg(planesOf(FLY_COLOR_YELLOW).front(), c.value, c.bombed, c.shot);
        EXPECT_EQ(shownTip(), -1);
        leave();
    }
}

TEST_F(FightTips, AHumanWithoutAMovablePlanePassesASecondLaterAndIsTold) {
    ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
    turn(FLY_COLOR_RED, 3);  // 3 takes nothing off under the 5-or-6 rule
    layer->setPause(false);
    layer->SetFeiJiStatus();
    driver.advance(0.9f);
    EXPECT_EQ(layer->GetBoard().GetCurColour(), FLY_COLOR_RED);
    EXPECT_TRUE(layer->getSpriteTip()->isVisible()) << "the cannot-take-off flash";
    // At 1.1 s in total the turn has passed, the die value is cleared to -1, and tip 5 has paused
    // the game again.
    driver.advance(0.2f);
    EXPECT_EQ(layer->GetBoard().GetCurColour(), FLY_COLOR_YELLOW);
    EXPECT_EQ(layer->GetBoard().GetDicePoint(), -1);
    EXPECT_EQ(shownTip(), 5);
    EXPECT_TRUE(layer->getPause());
}

TEST_F(FightTips, AComputerWithoutAMovablePlaneIsFlashedAndPassesWithoutSaving) {
    ASSERT_NE(start(Record({0, 1, 1, 1})), nullptr);
    turn(FLY_COLOR_YELLOW, 3);
    layer->AI_SetFeiJiStatus();
    EXPECT_EQ(layer->getSpriteTip()->getPictureName(), "fightfly_all/Fight_Wufaqifei.png");
    // The clock is not advanced between the two calls, so the turn must have passed by the time
    // AI_Fly returns.
    layer->AI_Fly();
    EXPECT_EQ(layer->GetBoard().GetCurColour(), FLY_COLOR_BLUE);
    EXPECT_EQ(layer->GetBoard().GetDicePoint(), -1);
    EXPECT_EQ(shownTip(), -1);
    // The save is read only after the game has been left, so one written on the way out would be
    // caught too.
    leave();
    FightFlyData saved;
    EXPECT_FALSE(fight_screen::ReadSave(&saved)) << "a turn without a move is not saved";
}

}  // namespace
