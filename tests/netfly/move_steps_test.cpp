// How the match screen times and shapes the steps of a move, and what it shows of gold and time.
#include <gtest/gtest.h>

#include "engine/Sprite.h"
#include "engine/testing/TestDriver.h"
#include "netfly/NetFlyBoardGeometry.h"
#include "netfly/NetFlyGameLayer.h"
#include "netfly/NetFlyMatch.h"
#include "netfly/NetFlyMoveSteps.h"

namespace {

using L = NetFlyGameLogic;
namespace G = NetFlyBoardGeometry;

// Four steps give five times: the start of each step and then the end of the move. The walks add
// 0.3 each and the jump 0.5, which makes 1.1; the last 0.53 is the flight's 0.5 and the extra
// 0.03.
TEST(MoveSteps, AClassicWalkWalkJumpFlightPlaysInItsStepTimesAndEndsThreeHundredthsLater) {
    const std::vector<net_plane_road> road = {{5, 0, L::STEP_WALK}, {6, 0, L::STEP_WALK}, {10, 0, L::STEP_JUMP},
                                              {22, 0, L::STEP_FLIGHT}};
    const std::vector<float> t = NetFlyMoveSteps::Timeline(G::CLASSIC, road);
    const float expected[] = {0, 0.3f, 0.6f, 1.1f, 1.63f};
    // Must be fatal, since the loop below indexes five entries.
    ASSERT_EQ(t.size(), 5u);
    // The times are running sums of floats, so they are compared with a tolerance and not as exact
    // floats.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(t[i], expected[i], 1e-5) << "step " << i;
}

// duration is how long the step holds the road and need not be waitBefore plus moveTime. A fight
// strike on a walk gives 2.5 + 0.4 = 2.9, but under a jump it stays 2.9 although 2.5 + 0.5 is 3.0.
// A last Ludo step moves for 0.3 and holds 0.4. The last flag matters too: the same six on a
// blockade sets coincide and forcesPlane as the last step and neither before it.
TEST(MoveSteps, StepShapesByVariant) {
    struct Case {
        int variant;
        net_plane_road step;
        bool last;
        float moveTime, waitBefore, duration;
        bool strike, strikeFirst, coincide, forces;
        const char* what;
    } cases[] = {
        {G::FIGHT, {7, L::RESULT_STRIKE_ONE, L::STEP_WALK}, false, 0.4f, 2.5f, 2.9f, true, true, false, false,
         "a fight strike holds the road 2.9 s and moves at 2.5 s"},
        {G::FIGHT, {7, L::RESULT_STRIKE_ONE, L::STEP_JUMP}, false, 0.5f, 2.5f, 2.9f, true, true, false, false,
         "a fight strike under a jump"},
        {G::FIGHT, {7, L::RESULT_STRIKE_MANY, L::STEP_WALK}, true, 0, 0, 2.5f, true, true, false, false,
         "several struck in fight: the plane does not move to the cell"},
        {G::FIGHT, {7, 0, L::STEP_WALK}, false, 0.4f, 0, 0.4f, false, false, false, false, "a fight walk"},
        {G::CLASSIC, {9, L::RESULT_STRIKE_ONE, L::STEP_WALK}, true, 0.3f, 0, 1.0f, true, false, false, false,
         "a classic strike strikes at the end of its second"},
        {G::CLASSIC, {9, L::RESULT_SIX_ON_BLOCKADE, L::STEP_WALK}, true, 0.3f, 0, 0.3f, false, false, true, true,
         "a six stopped on a blockade"},
        {G::CLASSIC, {9, L::RESULT_SIX_ON_BLOCKADE, L::STEP_WALK}, false, 0.3f, 0, 0.3f, false, false, false, false,
         "only the last step decides"},
        {G::CLASSIC, {1, L::RESULT_STACK, L::STEP_TAKEOFF}, true, 0.3f, 0, 0.3f, false, false, true, false,
         "a take-off onto an own plane redraws the cell"},
        {G::LUDO, {9, 0, L::STEP_WALK}, true, 0.3f, 0, 0.4f, false, false, false, false, "the last Ludo step"},
        {G::LUDO, {9, L::RESULT_STRIKE_ONE, L::STEP_WALK}, true, 0.3f, 0, 1.0f, true, false, false, false,
         "a Ludo strike"},
    };
    for (const Case& c : cases) {
        // Names the row in each failure below, since the seven checks share their lines across all
        // rows.
        SCOPED_TRACE(c.what);
        const NetFlyStepPlan p = NetFlyMoveSteps::Plan(c.variant, c.step, c.last);
        EXPECT_FLOAT_EQ(p.moveTime, c.moveTime);
        EXPECT_FLOAT_EQ(p.waitBefore, c.waitBefore);
        EXPECT_FLOAT_EQ(p.duration, c.duration);
        EXPECT_EQ(p.strike, c.strike);
        EXPECT_EQ(p.strikeFirst, c.strikeFirst);
        EXPECT_EQ(p.coincide, c.coincide);
        EXPECT_EQ(p.forcesPlane, c.forces);
    }
}

// The delay is the time left minus eight seconds, never below zero: 10 left gives 2, while 8, 3
// and 0 give 0.
TEST(MoveSteps, TheRingTurnsRedEightSecondsBeforeTheEndAndAtOnceWithEightOrLess) {
    const float left[] = {16, 10, 8, 3, 0};
    const float red[] = {8, 2, 0, 0, 0};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(NetFlyMatch::RingRedDelay(left[i]), red[i]) << left[i] << " s left";
}

// The first index is the variant, the second the place counted from 0. The middle variant pays two
// places, the others three. Places -1 and 4 lie just outside the range and must give 0.
TEST(MoveSteps, EndGoldByPlace) {
    const int gold[3][5] = {{2500, 1000, 500, 0, 0}, {1500, 500, 0, 0, 0}, {2500, 1000, 500, 0, 0}};
    for (int v = 0; v < 3; ++v) {
        for (int place = 0; place < 4; ++place) EXPECT_EQ(NetFlyMatch::PlaceGold(v, place), gold[v][place]);
        EXPECT_EQ(NetFlyMatch::PlaceGold(v, -1), 0) << "no place reads no table entry";
        EXPECT_EQ(NetFlyMatch::PlaceGold(v, 4), 0);
    }
}

// The result says whether the skin has an offset, and the offset comes back through the pointers.
// Skins 0 and 7 are the neighbours of the accepted range.
TEST(MoveSteps, TrailsOnlyForSkinsOneToSix) {
    float x = 0, y = 0;
    EXPECT_FALSE(NetFlyMoveSteps::TrailOffset(0, &x, &y));
    EXPECT_TRUE(NetFlyMoveSteps::TrailOffset(6, &x, &y));
    EXPECT_FLOAT_EQ(y, 25);
    EXPECT_FALSE(NetFlyMoveSteps::TrailOffset(7, &x, &y));
}

}  // namespace


namespace {

// BuildAnimations() has to run before a trail is asked for, and the driver has to exist before
// both. Skin 6 passes TrailOffset() but has no animation, so the two conditions are separate. One
// plane serves all the calls, so the refused ones must leave no child behind, or the later check
// for a trail would prove nothing.
TEST(PlaneTrail, ASkinWithoutItsAnimationGetsNoTrailAndBoughtSkinsGetTheirs) {
    engine::testing::TestDriver driver;
    NetFlyGameLayer::BuildAnimations();
    engine::Sprite* plane = engine::Sprite::create();
    ASSERT_NE(plane, nullptr);
    EXPECT_FALSE(NetFlyGameLayer::RunPlaneTexiao(plane, 6, G::CLASSIC)) << "skin 6 has no trail animation";
    EXPECT_EQ(plane->getChildByName("sp_plane_texiao"), nullptr);
    EXPECT_FALSE(NetFlyGameLayer::RunPlaneTexiao(plane, 1, G::FIGHT)) << "no trails in fight";
    EXPECT_TRUE(NetFlyGameLayer::RunPlaneTexiao(plane, 5, G::LUDO));
    ASSERT_NE(plane->getChildByName("sp_plane_texiao"), nullptr);
    // The trail sits at the plane's child position with the same height, 25, that TrailOffset()
    // gives for skin 6.
    EXPECT_FLOAT_EQ(plane->getChildByName("sp_plane_texiao")->getPosition().y, 25);
    // Removal goes by the child's name, so afterwards the plane is as it was before the first
    // call.
    NetFlyGameLayer::RemovePlaneTexiao(plane);
    EXPECT_EQ(plane->getChildByName("sp_plane_texiao"), nullptr);
}

}  // namespace
