// The four fight layouts put every cell of the fight table once on the board image, the colours'
// corners clockwise from the orientation, the shortcuts straight across their loops, and the
// planes' pictures facing the way the ring goes.
#include <cmath>
#include <map>
#include <ostream>
#include <string>

#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "fight_screen_support.h"

namespace {

// Loads one of the four layout files, chosen by the test parameter, and compares the cell images
// on its map with the path table. SetUp collects every child named "Image_" plus a number,
// counting each number and keeping its position, and the tests then work on those two maps. The
// parameter is also the board's orientation, so it decides which colour belongs in which corner
// and which way the planes' pictures must face.
class FightLayout : public fight_screen::Screen, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        fight_screen::Screen::SetUp();
        file = "FC_FightScene" + std::to_string(GetParam()) + ".json";
        root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(file);
        ASSERT_NE(root, nullptr) << file;
        // The tree is never added to a parent, so this reference is what keeps it alive until
        // TearDown.
        root->retain();
        map = engine::ui::Helper::seekWidgetByName(root, "Img_Map");
        ASSERT_NE(map, nullptr);
        for (engine::Node* child : map->getChildren()) {
            const std::string& name = child->getName();
            // rfind with position 0 tests for the prefix only. What follows "Image_" has to start
            // with a number, or stoi throws.
            if (name.rfind("Image_", 0) != 0) continue;
            const int id = std::stoi(name.substr(6));
            ++count[id];
            at[id] = child->getPosition();
        }
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT in SetUp, when root may still be null.
        if (root) root->release();
    }
    // Picture index k faces: 0 left, 1 down, 2 up, 3 right.
    static engine::Vec2 heading(int index) {
        static const engine::Vec2 kWays[4] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
        // The mask keeps any index inside the four entries.
        return kWays[index & 3];
    }
    engine::Vec2 way(int from, int to) const {
        const engine::Vec2 d = at.at(to) - at.at(from);
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // Rounding absorbs small misalignments: a step of (80, 3) becomes (1, 0). A true diagonal
        // becomes (1, 1), which equals no heading and so fails.
        return engine::Vec2(std::round(d.x / length), std::round(d.y / length));
    }

    std::string file;
    engine::ui::Widget* root = nullptr;
    engine::ui::Widget* map = nullptr;
    std::map<int, int> count;
    std::map<int, engine::Vec2> at;
};

TEST_P(FightLayout, EveryCellOnceOnTheBoardApartFromTheOthers) {
    // Reading count with [] adds a 0 for an id without an image, so a missing cell fails here.
    for (const PathPoint& p : g_arrFightPath) EXPECT_EQ(count[p.id], 1) << p.id;
    // Every table id is in the map by now, so a larger size means an image whose number the table
    // does not have.
    EXPECT_EQ(count.size(), static_cast<size_t>(FIGHT_PATH_ROWS));
    const engine::Size size = map->getContentSize();
    for (const auto& [id, p] : at) {
        EXPECT_TRUE(p.x > 0 && p.y > 0 && p.x < size.width && p.y < size.height) << id;
        for (const auto& [other, q] : at) {
            if (other == id) continue;
            // The distance is taken between the images' positions; 60 is the least that two cells
            // may lie apart.
            EXPECT_GE(std::hypot(p.x - q.x, p.y - q.y), 60.f) << id << " and " << other;
        }
    }
    EXPECT_NE(engine::ui::Helper::seekWidgetByName(root, "Btn_Pause"), nullptr);
}

TEST_P(FightLayout, PlanesFaceTheNextCellOfTheRingAndStartPointsFaceTheirFirstCell) {
    const int m = GetParam();
    for (int i = 0; i < FIGHT_RING_CELLS; ++i) {
        const int id = FightRingPoint(i).id;
        // The last turn asks for index FIGHT_RING_CELLS, so this check counts on the ring wrapping
        // round to its first cell.
        EXPECT_EQ(way(id, FightRingPoint(i + 1).id), heading(FightPictureIndex(id, m))) << id;
    }
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        const int start = FightStartPoint(c).id;
        // Colour c enters the ring at index 6 * c + 1, that is 1, 7, 13 and 19 for colours 0 to 3.
        EXPECT_EQ(way(start, FightRingPoint(6 * c + 1).id), heading(FightPictureIndex(start, m))) << start;
    }
}

TEST_P(FightLayout, ShortcutsCrossTheMouthOfALoopInAStraightLine) {
    for (int i = 0; i < FIGHT_RING_CELLS; ++i) {
        if (FightRingPoint(i).special != FIGHT_SPECIAL_ENTRY) continue;
        // A shortcut leads from an entry cell to the cell four further on; the walk is measured
        // over the one halfway, at i + 2.
        const engine::Vec2 from = at[FightRingPoint(i).id], to = at[FightRingPoint(i + 4).id];
        const engine::Vec2 walk = at[FightRingPoint(i + 2).id];
        // Compared without tolerance, so both ends need exactly the same x or y in the layout
        // file.
        EXPECT_TRUE(from.x == to.x || from.y == to.y) << FightRingPoint(i).id;
        // Flying is shorter than walking the loop round.
        EXPECT_LT(from.distance(to), from.distance(walk) + walk.distance(to)) << FightRingPoint(i).id;
    }
}

TEST_P(FightLayout, EachColourHasItsCornerClockwiseFromTheOrientation) {
    const engine::Size board = map->getContentSize();
    for (int corner = 0; corner < 4; ++corner) {
        // Corners run clockwise from 0 at the bottom left through top left and top right to bottom
        // right. In orientation 2, corner 3 belongs to colour (2 + 3) % 4 = 1.
        const int colour = (GetParam() + corner) % FLY_COLOR_COUNT;
        const bool left = corner == 0 || corner == 1;
        const bool bottom = corner == 0 || corner == 3;
        for (int slot = 0; slot < 3; ++slot) {
            const engine::Vec2 p = at[FightHangarPoint(colour, slot).id];
            // Hangar cells are measured against the middle of the map, since their positions are
            // relative to it.
            EXPECT_EQ(p.x < board.width / 2, left) << "colour " << colour;
            EXPECT_EQ(p.y < board.height / 2, bottom) << "colour " << colour;
        }
        for (int k : {0, 1, 2, 5}) {
            engine::ui::Widget* w = engine::ui::Helper::seekWidgetByTag(root, CFlyFightLayer::SeatTag(colour, k));
            ASSERT_NE(w, nullptr) << "colour " << colour << " widget " << k;
            // The seat widgets are measured against the fixed middle 360, 640 instead of the map's
            // size.
            EXPECT_EQ(w->getPositionX() < 360, left) << "colour " << colour << " widget " << k;
            EXPECT_EQ(w->getPositionY() < 640, bottom) << "colour " << colour << " widget " << k;
        }
        // Cannot be null here, because the loop above has already asserted widget 5 of this
        // colour.
        auto* hits = engine::ui::Helper::seekWidgetByTag(root, CFlyFightLayer::SeatTag(colour, 5));
        EXPECT_NE(dynamic_cast<engine::ui::TextAtlas*>(engine::ui::Helper::seekWidgetByName(hits, "AtlasLabel_Real")),
                  nullptr);
    }
}

// Each value is both the number in the layout's file name and the orientation passed to the path
// functions.
INSTANTIATE_TEST_SUITE_P(Orientations, FightLayout, ::testing::Values(0, 1, 2, 3));

}  // namespace
