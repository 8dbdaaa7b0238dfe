// The classic board: its tables and routes, plane headings, and stacks on a place.
#include <gtest/gtest.h>

#include <set>

#include "classic_host.h"

namespace {

using namespace classic_test;

// Checks the static board tables against formulas first, then places real planes on a board and
// reads back their rotation, offsets and stack answers. The route tests run once per colour number
// and find cells by id in the flat table. The later tests use the shared game fixture, where
// planes start in their hangars, put() moves the next ones out, and a started move is played to
// its end by finish(). The board orientation is a global that those tests share.
const FlyingSite* cell(int id) {
    for (int i = 0; i < g_iFlysiteAll; ++i)
        if (g_arrFlysiteAll[i].id == id) return &g_arrFlysiteAll[i];
    return nullptr;
}

class RouteOfColour : public ::testing::TestWithParam<int> {};

TEST_P(RouteOfColour, RouteGoesOnceAroundTheRingIntoItsOwnHomeColumn) {
    const int c = GetParam();
    // Listed in colour-number order, so c picks its own count.
    const int counts[] = {g_iRedFlysiteCount, g_iYellowFlysiteCount, g_iBlueFlysiteCount, g_iGreenFlysiteCount};
    ASSERT_EQ(counts[c], 56);
    const int* route = GetFlysiteRoute(c);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route[0], 100 + 13 * c);
    std::set<int> seen;
    for (int i = 0; i < 50; ++i) {
        // The ring has 52 cells, ids 100 to 151, and each colour enters 13 further on. Colour 3
        // starts at 139 and wraps to 100 at index 13. Only 50 cells are walked; the two just
        // behind the start are left out, which for colour 3 are 137 and 138.
        EXPECT_EQ(route[i], 100 + (13 * c + i) % 52) << i;
        seen.insert(route[i]);
    }
    // Each home column has six consecutive ids, so colour 2 owns 164 to 169.
    for (int i = 50; i < 56; ++i) EXPECT_EQ(route[i], 152 + 6 * c + (i - 50)) << i;
    EXPECT_EQ(seen.size(), 50u);
}

TEST_P(RouteOfColour, OwnColourEveryFourthCellAndTheOwnFlightFrom17To29) {
    const int c = GetParam();
    const int* route = GetFlysiteRoute(c);
    for (int i = 0; i < 56; ++i) {
        const FlyingSite* s = cell(route[i]);
        ASSERT_NE(s, nullptr) << route[i];
        // Own cells are at indices 1, 5, 9 and so on up to 49. Both ends of the flight, 17 and 29,
        // fit that pattern, so a flight starts and lands on its own colour.
        EXPECT_EQ(s->color == c, i < 50 && i % 4 == 1) << "index " << i;
        EXPECT_EQ(s->quickFrom == c + 1, i == 17) << "index " << i;
        EXPECT_EQ(s->quickTo == c + 1, i == 29) << "index " << i;
        if (i >= 50) {
            EXPECT_EQ(s->color, -1);
        }
    }
}

TEST_P(RouteOfColour, OwnFlightPassesOverTheThirdHomeCellAcrossTheBoard) {
    const int c = GetParam();
    const int across = (c + 2) % 4;
    const int expected[] = {166, 172, 154, 160};
    int crossing = -1;
    for (int i = 0; i < g_iFlysiteAll; ++i)
        if (g_arrFlysiteAll[i].quickCross == c + 1) {
            EXPECT_EQ(crossing, -1) << "a second crossing cell";
            crossing = g_arrFlysiteAll[i].id;
        }
    EXPECT_EQ(crossing, expected[c]);
    // Index 52 is the third home cell, as the column begins at 50. For colour 0 the opposite
    // colour is 2, whose column starts at 164, giving 166.
    EXPECT_EQ(crossing, GetFlysiteRoute(across)[52]);
}

TEST_P(RouteOfColour, HangarAndApronHeadTheWayOfTheHomeColumn) {
    const int c = GetParam();
    const int homeDirection = cell(GetFlysiteRoute(c)[50])->direction;
    EXPECT_EQ(GetApronSite(c)->id, 400 + c);
    EXPECT_EQ(GetApronSite(c)->property, FLY_SITE_APRON);
    EXPECT_EQ(GetApronSite(c)->direction, homeDirection);
    for (int k = 0; k < 4; ++k) {
        const FlyingSite& o = GetOriginSites(c)[k];
        EXPECT_EQ(o.id, 450 + 4 * c + k);
        EXPECT_EQ(o.color, c);
        EXPECT_EQ(o.property, FLY_SITE_HANGAR);
        EXPECT_EQ(o.direction, homeDirection);
        EXPECT_TRUE(IsOriginSite(c, o.id));
        EXPECT_FALSE(IsOriginSite((c + 1) % 4, o.id));
    }
}

INSTANTIATE_TEST_SUITE_P(Colours, RouteOfColour, ::testing::Values(0, 1, 2, 3));

TEST(ClassicBoardTable, RingCellsCycleGreenRedYellowBlueAndHomeCellsHaveNoColour) {
    ASSERT_EQ(g_iFlysiteAll, 76);
    for (int i = 0; i < g_iFlysiteAll; ++i) {
        const FlyingSite& s = g_arrFlysiteAll[i];
        EXPECT_EQ(s.id, 100 + i);
        EXPECT_EQ(s.property, FLY_SITE_CELL);
        // The shift by 3 makes id 100 colour 3 and id 101 colour 0. That is why a route's first
        // cell is not its own colour but its second is.
        EXPECT_EQ(s.color, s.id < 152 ? (s.id - 100 + 3) % 4 : -1) << s.id;
    }
    EXPECT_EQ(cell(100)->color, FLY_COLOR_GREEN);
    EXPECT_EQ(cell(101)->color, FLY_COLOR_RED);
}

TEST(PlaneHeading, RotationByDirectionForEveryOrientation) {
    // rows: orientation 0..3; columns: direction 0..3
    const float expected[4][4] = {
        {0, 180, 270, 90},
        {270, 90, 180, 0},
        {180, 0, 90, 270},
        {90, 270, 0, 180},
    };
    // The direction is the first argument and the orientation the second, the reverse of the
    // table's indexing. Each further orientation turns a heading back by 90 degrees: direction 0
    // goes 0, 270, 180, 90.
    for (int m = 0; m < 4; ++m)
        for (int d = 0; d < 4; ++d) EXPECT_FLOAT_EQ(GetSiteRotation(d, m), expected[m][d]) << "m " << m << " d " << d;
    // Directions outside 0 to 3 give 0 and do not wrap round: direction 4 taken as 0 would give
    // 270 on orientation 1, and -1 taken as 3 would give 270 on orientation 2.
    EXPECT_FLOAT_EQ(GetSiteRotation(4, 1), 0.f);
    EXPECT_FLOAT_EQ(GetSiteRotation(-1, 2), 0.f);
}

class ClassicPlaces : public ClassicGame {
protected:
    // The orientation outlives the test, and a leftover 2 would turn the planes of later tests in
    // the same process.
    void TearDown() override { g_IndexMap = 0; }
};

TEST_F(ClassicPlaces, PlaneOnACellTakesTheHeadingOfTheBoardOrientation) {
    // Set before SetAirport, since the plane takes its rotation when it is placed. The expected
    // 180 and 0 are the first two entries of row 2 in the heading table.
    g_IndexMap = 2;
    CAirplane* p = plane(FLY_COLOR_RED, 0);
    p->SetAirport(site(100));  // direction 0
    EXPECT_FLOAT_EQ(p->getRotation(), 180.f);
    p->SetAirport(site(126));  // direction 1
    EXPECT_FLOAT_EQ(p->getRotation(), 0.f);
}

TEST_F(ClassicPlaces, MixedPairIsNoStackOfOneColourButTwoYellowsAreForRed) {
    CAirplane* red = plane(FLY_COLOR_RED, 0);
    CAirplane* yellow = plane(FLY_COLOR_YELLOW, 0);
    put(FLY_COLOR_RED, 120);
    put(FLY_COLOR_YELLOW, 120);
    // The place looks for two planes of one colour other than the asker's, and here each side sees
    // just one. HasLap ignores colour, so the same pair does count there.
    EXPECT_FALSE(site(120)->HasEnemyLap(red));
    EXPECT_FALSE(site(120)->HasEnemyLap(yellow));
    EXPECT_TRUE(site(120)->HasLap());

    // The first yellow plane already left the hangar for 120, so the next two go to 121.
    put(FLY_COLOR_YELLOW, 121, 2);
    EXPECT_TRUE(site(121)->HasEnemyLap(red));
    EXPECT_FALSE(site(121)->HasEnemyLap(yellow));

    // The plane's own test counts other colours together.
    put(FLY_COLOR_BLUE, 122);
    put(FLY_COLOR_GREEN, 122);
    EXPECT_FALSE(site(122)->HasEnemyLap(red));
    EXPECT_TRUE(red->HasEnemyLap(site(122)));
    EXPECT_TRUE(red->HasEnemyOne(site(120)));
    EXPECT_FALSE(red->HasEnemyLap(site(120)));

    // Hangar places never count as stacks.
    EXPECT_FALSE(site(451)->HasLap());
}

TEST_F(ClassicPlaces, EachPlaneOfAStackStandsATenthFurtherAndLiesAboveTheOnesBefore) {
    put(FLY_COLOR_RED, 110, 3);
    const engine::Vec2 base = PositionOf(110);
    for (int k = 0; k < 3; ++k) {
        CAirplane* p = plane(FLY_COLOR_RED, k);
        const engine::Size size = p->getContentSize();
        // The first plane stands exactly on the place. The third, k = 2, is two tenths of its
        // width to the right and two tenths of its height lower, at depth 3.
        EXPECT_FLOAT_EQ(p->getPositionX(), base.x + k * size.width / 10) << k;
        EXPECT_FLOAT_EQ(p->getPositionY(), base.y - k * size.height / 10) << k;
        EXPECT_EQ(p->getLocalZOrder(), k + 1);
    }
}

TEST_F(ClassicPlaces, PlanesLeftOnAStackCloseUpWhenOneLeaves) {
    put(FLY_COLOR_RED, 110, 3);  // route index 10 for red
    CAirplane* leaving = plane(FLY_COLOR_RED, 0);
    // The plane takes its step count from the host, so the value must be set before FlyerRun.
    host.curPoints = 1;
    flyer(FLY_COLOR_RED)->FlyerRun(leaving);

    const engine::Vec2 base = PositionOf(110);
    const engine::Size size = leaving->getContentSize();
    // Checked before finish(): the remaining planes close up as soon as the move starts, not when
    // it ends. Plane 1 drops to the base position and plane 2 to the first offset.
    EXPECT_EQ(plane(FLY_COLOR_RED, 1)->getPosition(), base);
    EXPECT_FLOAT_EQ(plane(FLY_COLOR_RED, 2)->getPositionX(), base.x + size.width / 10);
    EXPECT_FLOAT_EQ(plane(FLY_COLOR_RED, 2)->getPositionY(), base.y - size.height / 10);
    finish();
    EXPECT_EQ(siteOf(leaving), 111);
    EXPECT_EQ(leaving->getPosition(), PositionOf(111));
    EXPECT_EQ(site(110)->GetPlanes().size(), 2u);
}

TEST_F(ClassicPlaces, BoardGivesEachPlayerItsRouteHangarApronAndCrossingCell) {
    for (int c = 0; c < 4; ++c) {
        CFlyer* f = flyer(c);
        ASSERT_EQ(f->GetRoute().size(), 56u);
        for (int i = 0; i < 56; ++i) EXPECT_EQ(f->GetRoute()[static_cast<size_t>(i)]->GetId(), GetFlysiteRoute(c)[i]);
        EXPECT_EQ(f->GetApron()->GetId(), 400 + c);
        EXPECT_EQ(f->GetOriginVct()->size(), 4u);
        EXPECT_EQ(f->GetObstructAirport()->GetSite()->quickCross, c + 1);
    }
    // An unknown id gives null, not some other place.
    EXPECT_EQ(site(999), nullptr);
}

}  // namespace
