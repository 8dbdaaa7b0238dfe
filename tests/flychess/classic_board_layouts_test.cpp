// The four game layouts put every board place where an aeroplane-chess board has it, turned so
// that the orientation's colour sits bottom-left, and the planes face the way they go.
#include <cmath>
#include <map>
#include <ostream>
#include <string>

#include "classic_screen_support.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"

namespace {

// Loads each of the four layout files and measures it against the rule tables, without playing a
// move. SetUp indexes the tagged children of the map panel by place id, and the tests then compare
// distances, directions and corners with the routes, hangars and flights of those tables. Every
// test runs once per orientation, and the orientation decides both the file loaded and the
// rotation expected.
struct LayoutCase {
    int orientation;
    const char* file;
};
// GoogleTest finds this overload by the argument's type and prints the file name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.file; }

class BoardLayout : public classic_screen::Screen, public ::testing::WithParamInterface<LayoutCase> {
protected:
    void SetUp() override {
        classic_screen::Screen::SetUp();
        root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(GetParam().file);
        ASSERT_NE(root, nullptr);
        // The loaded tree is attached to no parent, so the fixture holds its own reference until
        // TearDown.
        root->retain();
        map = engine::ui::Helper::seekWidgetByName(root, "Panel_Map");
        ASSERT_NE(map, nullptr);
        for (engine::Node* child : map->getChildren()) {
            if (child->getTag() < 0) continue;
            // A tag used twice overwrites its entry in the position map, so the separate count is
            // what reveals a duplicate.
            ++count[child->getTag()];
            at[child->getTag()] = child->getPosition();
        }
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when root may still be null.
        if (root) root->release();
    }

    // The way a plane on a place of that direction points, on this orientation's board.
    engine::Vec2 heading(int direction) const {
        const float degrees = GetSiteRotation(direction, GetParam().orientation);
        // Rotation runs clockwise from straight up, so x comes from the sine and y from the
        // cosine: 90 degrees gives (1, 0), to the right. Rounding removes the tiny float
        // remainders, so the result can be compared exactly with step().
        const float radians = degrees * 3.14159265f / 180.f;
        return engine::Vec2(std::round(std::sin(radians)), std::round(std::cos(radians)));
    }
    engine::Vec2 step(int from, int to) const {
        const engine::Vec2 d = at.at(to) - at.at(from);
        // Scales the difference to length 1 and rounds each axis. A diagonal gives about 0.71 on
        // both axes and rounds to (1, 1), which equals none of the four headings, so a slanted
        // step fails the comparison.
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        return engine::Vec2(std::round(d.x / length), std::round(d.y / length));
    }
    // Valid only for ids 100 to 175, because the table is in id order starting at 100. Apron and
    // hangar ids are not in it.
    static const FlyingSite& cell(int id) { return g_arrFlysiteAll[id - 100]; }

    engine::ui::Widget* root = nullptr;
    engine::ui::Widget* map = nullptr;
    std::map<int, int> count;
    std::map<int, engine::Vec2> at;
};

TEST_P(BoardLayout, EveryPlaceOnceUnderTheMapPanel) {
    std::vector<int> ids;
    for (int id = 100; id <= 175; ++id) ids.push_back(id);
    for (int id = 400; id <= 403; ++id) ids.push_back(id);
    for (int id = 450; id <= 465; ++id) ids.push_back(id);
    // Indexing adds a zero entry for a missing id, so that id fails here. The size check after the
    // loop can then differ only through tags outside the list.
    for (int id : ids) EXPECT_EQ(count[id], 1) << id;
    EXPECT_EQ(count.size(), ids.size());
    const engine::Size size = map->getContentSize();
    for (const auto& [id, p] : at) {
        EXPECT_TRUE(p.x > 0 && p.y > 0 && p.x < size.width && p.y < size.height) << id;
        for (const auto& [other, q] : at) {
            if (other == id) continue;
            EXPECT_GE(std::hypot(p.x - q.x, p.y - q.y), 40.f) << id << " and " << other;
        }
    }
    EXPECT_NE(engine::ui::Helper::seekWidgetByName(root, "Btn_Pause"), nullptr);
}

TEST_P(BoardLayout, PlanesFaceTheNextPlaceOfTheirWay) {
    for (int colour = 0; colour < FLY_COLOR_COUNT; ++colour) {
        const int* route = GetFlysiteRoute(colour);
        const FlyingSite* apron = GetApronSite(colour);
        EXPECT_EQ(step(apron->id, route[0]), heading(apron->direction)) << "apron " << apron->id;
        EXPECT_FLOAT_EQ(at[apron->id].distance(at[route[0]]), 44.f);
        for (int i = 0; i + 1 < FLY_ROUTE_LENGTH; ++i) {
            EXPECT_FLOAT_EQ(at[route[i]].distance(at[route[i + 1]]), 44.f) << route[i];
            // The last ring cell still faces along the ring; the turn into the home column is
            // the one place where the way bends off it.
            if (i == 49) continue;
            EXPECT_EQ(step(route[i], route[i + 1]), heading(cell(route[i]).direction)) << route[i];
        }
    }
}

TEST_P(BoardLayout, FlightsCrossTheirHomeCellInAStraightLine) {
    // Flight k belongs to colour k - 1, and its start, landing and crossing cells carry the same
    // number in three different fields.
    for (int k = 1; k <= 4; ++k) {
        int from = 0, to = 0, over = 0;
        for (int i = 0; i < g_iFlysiteAll; ++i) {
            if (g_arrFlysiteAll[i].quickFrom == k) from = g_arrFlysiteAll[i].id;
            if (g_arrFlysiteAll[i].quickTo == k) to = g_arrFlysiteAll[i].id;
            if (g_arrFlysiteAll[i].quickCross == k) over = g_arrFlysiteAll[i].id;
        }
        const engine::Vec2 a = at[from], b = at[to], c = at[over];
        // A zero cross product puts the crossing cell on the line through both ends, but it could
        // still lie beyond one of them. The distance check that follows places it between the
        // ends.
        EXPECT_FLOAT_EQ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.f) << "flight " << k;
        EXPECT_FLOAT_EQ(a.distance(c) + c.distance(b), a.distance(b)) << "flight " << k;
    }
}

TEST_P(BoardLayout, EachColourHasItsCornerClockwiseFromTheOrientation) {
    const engine::Size board = map->getContentSize();
    for (int corner = 0; corner < 4; ++corner) {
        // Corners count clockwise from bottom-left: 0 bottom-left, 1 top-left, 2 top-right, 3
        // bottom-right. With orientation 3, corner 1 holds colour (3 + 1) % 4 = 0.
        const int colour = (GetParam().orientation + corner) % FLY_COLOR_COUNT;
        const bool left = corner == 0 || corner == 1;
        const bool bottom = corner == 0 || corner == 3;
        for (int k = 0; k < FLY_ORIGIN_SITE_COUNT; ++k) {
            const engine::Vec2 p = at[GetOriginSites(colour)[k].id];
            EXPECT_EQ(p.x < board.width / 2, left) << "colour " << colour;
            EXPECT_EQ(p.y < board.height / 2, bottom) << "colour " << colour;
        }
        // The seat's widgets sit in the same corner of the screen.
        for (int k = 0; k < 4; ++k) {
            engine::ui::Widget* w = engine::ui::Helper::seekWidgetByTag(root, CFlyingChessLayer::SeatTag(colour, k));
            ASSERT_NE(w, nullptr) << colour << "/" << k;
            EXPECT_EQ(w->getPosition().x < 360, left) << colour << "/" << k;
            EXPECT_EQ(w->getPosition().y < 640, bottom) << colour << "/" << k;
        }
    }
}

// The file numbers do not follow the orientation: orientation 1 uses scene 3 and orientation 3
// uses scene 1.
INSTANTIATE_TEST_SUITE_P(Orientations, BoardLayout,
                         ::testing::Values(LayoutCase{0, "FC_MainScene.json"}, LayoutCase{1, "FC_MainScene3.json"},
                                           LayoutCase{2, "FC_MainScene2.json"}, LayoutCase{3, "FC_MainScene1.json"}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // file name with its dot cannot serve.
                             return "Orientation" + std::to_string(info.param.orientation);
                         });

}  // namespace
