// The hexagon line-clear game on screen: drags that place or fly home, one piece at a time, the
// drag flag across visits, the end of a game with its delay, replay during the delay, revives,
// the fill prop's overlay and the back key.
#include <gtest/gtest.h>

#include <set>

#include "blocks/block_dialog_support.h"
#include "blocks/blocks_tempdir.h"
#include "blocks/common/CFreeAlive.h"
#include "blocks/common/CFreeOver.h"
#include "blocks/common/CFreePause.h"
#include "blocks/common/CFreePropDialog.h"
#include "blocks/hexline/CHexagonLayer.h"
#include "blocks/hexline/CHexagonScene.h"
#include "common/PUB_Random.h"
#include "engine/Director.h"
#include "engine/LabelAtlas.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "hex_support.h"
#include "shell/CStartScene.h"
#include "shell/MyUserHelper.h"

using hex_test::Placed;
using hexline::Cell;

namespace {

// Isolated holes, each line holding one: only a single cell fits, and one in (8, 3) completes
// no line.
const std::vector<Cell> kHoles = {{0, 2}, {1, 0}, {1, 4}, {2, 3}, {3, 0}, {3, 2}, {3, 7}, {4, 5},
                                  {5, 0}, {5, 7}, {6, 2}, {6, 4}, {7, 5}, {8, 0}, {8, 3}};
// This has to stay one of the cells in kHoles, since dropping the single here is what turns the
// holey board into a dead end.
constexpr Cell kLastDrop = {8, 3};

// Fills the board row by row and skips the holes. The colour is 1 + (r + c) % 7, so it runs from 1
// to 7 and is never 0, a value cellsOf does not count as occupied: (2, 4) gets 7 and (3, 4) gets
// 1.
std::vector<Placed> holeyBoard() {
    std::set<Cell> holes(kHoles.begin(), kHoles.end());
    std::vector<Placed> out;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < hexline::RowLength(9, r); ++c)
            if (!holes.count({r, c})) out.push_back({r, c, 1 + (r + c) % 7});
    return out;
}

// Drives the real scene through touches and checks both the layer's model and its sprites. A case
// that wants a given board saves it first, then calls open(), acts, and calls leave() before it
// reads the file back. scene and layer are borrowed pointers to the current visit, and the next
// open() replaces them. dir is declared ahead of driver, so the driver is destroyed first, while
// the folder object still exists.
class HexScreen : public ::testing::Test {
protected:
    void SetUp() override {
        blocks_test::useBlockResources();
        engine::UserDefault::getInstance()->setBoolForKey("hexmodeguide", false);
        setGold(1000);
        // Deals draw from the seeded generator, so a fixed seed keeps a case's pieces the same
        // from run to run.
        PUB_SeedRandom(21);
        // The revive count is one for the whole library: every case starts from a new game's.
        HexBoard("hex.data").Replay();
    }
    void setGold(int gold) {
        auto* purse = ns_common::MyUserHelper::getInstance();
        // changeUserGold takes a difference and not a new total: going from 900 to 99 passes -801.
        purse->changeUserGold(gold - purse->getTotalUserGold());
    }
    int gold() { return ns_common::MyUserHelper::getInstance()->getTotalUserGold(); }
    // Writes the file the screen continues from, so a case has to call it before open().
    void save(const HexData& record) {
        HexSaveFile file("hex.data");
        file.WriteData(record);
    }
    CHexagonLayer* open() {
        scene = CHexagonScene::create();
        driver.runScene(scene);
        layer = scene->getLayer();
        driver.step();
        return layer;
    }
    // A dead end one drop away: the single goes into (8, 3), the bar is left with no place.
    void openDeadEndOneDropAway() {
        // Shape 0, the single, sits in slot 0 and shape 4, a bar of four cells, in slot 1;
        // recordOf marks the third piece as -1. Once the single is gone, the bar finds no free run
        // among the isolated holes.
        save(hex_test::recordOf(holeyBoard(), {{0, 0}, {4, 1}}, 240));
        open();
    }
    engine::Vec2 boardWorld(const hexline::Point& p) {
        // Board positions are in the map node's own space, while the driver touches in world
        // coordinates.
        return layer->getMap()->convertToWorldSpace(engine::Vec2(static_cast<float>(p.x), static_cast<float>(p.y)));
    }
    CHexagonGroup* piece(int slot) {
        // The search goes by slot and not by index, because a dropped piece leaves the list and
        // the others keep their slots. Null means the slot is empty. The pointer is borrowed from
        // the tray, so look it up again after a drop or a redeal.
        for (const auto& p : layer->getTray())
            if (p->getTraySlot() == slot) return p.get();
        return nullptr;
    }
    // Drags the slot's piece so that its first cell comes over the board cell.
    void dragTo(int slot, Cell cell, const engine::Vec2& miss = engine::Vec2()) {
        CHexagonGroup* p = piece(slot);
        // A failed ASSERT in a helper returns from the helper alone; the calling case carries on.
        ASSERT_NE(p, nullptr) << "slot " << slot;
        const engine::Vec2 from = layer->trayPlace(slot);
        const engine::Vec2 origin = boardWorld(HexBoard::originFor(p->GetShapeId(), cell)) + miss;
        // The held piece rides LIFT above the finger, so the finger has to stop that much below
        // the point where the piece's origin should land.
        driver.drag(from, engine::Vec2(origin.x, origin.y - CHexagonGroup::LIFT));
        driver.step();
    }
    template <typename Dialog>
    Dialog* dialog() {
        // A dialog may hang on the layer or on the scene, so both are searched, the layer first.
        // Direct children are looked at and nothing deeper; null means no such dialog is open.
        for (engine::Node* root : {static_cast<engine::Node*>(layer), static_cast<engine::Node*>(scene)})
            for (engine::Node* child : root->getChildren())
                if (auto* d = dynamic_cast<Dialog*>(child)) return d;
        return nullptr;
    }
    // Leaving the screen finishes its deferred save.
    void leave() {
        // Running an empty scene takes the game off the screen. layer is null afterwards, so
        // piece(), press() and dialog() need another open() first.
        driver.runScene(engine::Scene::create());
        driver.step();
        layer = nullptr;
    }
    void press(int tag) { driver.tap(blocks_test::worldCentre(layer->getButton(tag))); }
    // Answers a dialog without tapping it. The callback gets the address of the parameter, which
    // is valid for the length of this call.
    void code(int c) { layer->OverGameCallback(nullptr, &c); }

    blocks_test::BlocksTempDir dir;
    engine::testing::TestDriver driver;
    CHexagonScene* scene = nullptr;
    CHexagonLayer* layer = nullptr;
};

TEST_F(HexScreen, aDragPlacesThePieceWhereItsCellsLandAndAMissFliesHome) {
    save(hex_test::recordOf({{4, 4, 3}}, {{4, 0}, {0, 1}, {1, 2}}, 5));
    open();
    dragTo(0, {4, 3});  // the bar's second cell would cover the occupied (4, 4)
    EXPECT_EQ(layer->getModel()->tray().size(), 3u);
    ASSERT_NE(piece(0), nullptr);
    // A miss has to restore the size as well as the place, because a piece in the hand is shown at
    // scale 1.
    EXPECT_EQ(piece(0)->getPosition(), layer->trayPlace(0));
    EXPECT_FLOAT_EQ(piece(0)->getScale(), CHexagonGroup::TRAY_SCALE);

    dragTo(0, {2, 1});
    EXPECT_EQ(layer->getModel()->getCell(2, 1), 5);
    // Shape 4 brings colour 5 and covers (2, 1) to (2, 4). The sprites are checked apart from the
    // model, as the two could disagree after a drop.
    for (const Cell c : {Cell{2, 1}, Cell{2, 2}, Cell{2, 3}, Cell{2, 4}}) {
        CHexagon* shown = layer->getMap()->placedAt(c.row, c.column);
        ASSERT_NE(shown, nullptr) << c.row << "," << c.column;
        EXPECT_EQ(shown->colourIndex, 5);
    }
    EXPECT_EQ(piece(0), nullptr) << "the dropped piece left the tray";
    // The drop adds one point for each of the bar's four cells to the saved 5, and no line is
    // completed.
    EXPECT_EQ(layer->getScoreLabel()->getString(), "9");
    leave();
    // A second board reads the file itself, which shows that the score reached the disk and not
    // just the layer's model.
    HexBoard reader("hex.data");
    EXPECT_TRUE(reader.start()) << "the drop saved the game";
    EXPECT_EQ(reader.getScore(), 9);
}

TEST_F(HexScreen, whileOnePieceIsHeldNoOtherIsTakenAndLeavingMidDragFreesTheNextVisit) {
    open();
    ASSERT_TRUE(driver.touchDown(layer->trayPlace(0), 0));
    EXPECT_EQ(g_hex_control, 1);
    const engine::Vec2 before = piece(1)->getPosition();
    // This is a second finger with its own touch id, while finger 0 still holds the first piece.
    driver.touchDown(layer->trayPlace(1), 1);
    driver.touchMove(layer->trayPlace(1) + engine::Vec2(0, 300), 1);
    EXPECT_EQ(piece(1)->getPosition(), before) << "a second piece is not taken";
    EXPECT_FLOAT_EQ(piece(0)->getScale(), 1.0f);

    driver.runScene(engine::Scene::create());  // leave with the piece in the hand
    driver.step();
    // The flag is a global and outlives the layer. If it stayed at 1 after leaving mid-drag, the
    // next visit would refuse every piece.
    EXPECT_EQ(g_hex_control, 0);
    open();
    // Fingers 0 and 1 were never lifted, so the new visit is tried with a fresh touch id.
    EXPECT_TRUE(driver.touchDown(layer->trayPlace(2), 2)) << "the next visit picks pieces up";
}

TEST_F(HexScreen, theDeadEndWaitsThreeSecondsRefusesPropsAndPauseAndReplayCancelsIt) {
    openDeadEndOneDropAway();
    dragTo(0, kLastDrop);
    ASSERT_TRUE(engine::testing::TestDriver::logContains("game over"));
    EXPECT_TRUE(layer->getModel()->isEndPending());
    const int goldBefore = gold();
    press(CHexagonLayer::TAG_REFRESH);
    press(CHexagonLayer::TAG_PAUSE);
    // The redeal is also asked for through the callback, so the refusal is shown to hold without
    // the button too.
    int redeal = FREE_CODE_REFRESH;
    layer->playGameCallBack(nullptr, &redeal);
    EXPECT_EQ(dialog<CFreePropRefresh>(), nullptr);
    EXPECT_EQ(dialog<CFreePause>(), nullptr);
    EXPECT_EQ(gold(), goldBefore) << "no prop is sold while the end is under way";
    // This stops 0.2 seconds short of the delay. The full second after Replay() then runs well
    // past the moment the old end step was due, so a step that was not cancelled would show its
    // dialog.
    driver.advance(CHexagonLayer::END_DELAY - 0.2f);
    EXPECT_EQ(dialog<CFreeAlive>(), nullptr);
    layer->Replay();
    driver.advance(1.0f);
    EXPECT_EQ(dialog<CFreeAlive>(), nullptr) << "the thrown-away game's end step does not come";
    EXPECT_EQ(dialog<CFreeOver>(), nullptr);
    EXPECT_TRUE(layer->getModel()->IsEmpty());
    EXPECT_EQ(layer->getTray().size(), 3u);
    EXPECT_FALSE(layer->getModel()->isEndPending());
    press(CHexagonLayer::TAG_PAUSE);
    EXPECT_NE(dialog<CFreePause>(), nullptr) << "the new game's buttons work";
    driver.pressBack();
    EXPECT_EQ(dialog<CFreePause>(), nullptr) << "the back key closes the pause dialog first";
}

TEST_F(HexScreen, revivesFollowTheirCountUntilTheGameOverDialogPaysTheScore) {
    openDeadEndOneDropAway();
    dragTo(0, kLastDrop);
    driver.advance(CHexagonLayer::END_DELAY + 0.1f);
    ASSERT_NE(dialog<CFreeAlive>(), nullptr);
    code(FREE_CODE_ALIVE_FREE);
    EXPECT_EQ(HexBoard::reviveCount(), 2);
    leave();  // right after the free revive
    open();
    ASSERT_EQ(layer->getTray().size(), 3u) << "the free revive was saved at once";
    for (const auto& p : layer->getTray()) EXPECT_EQ(p->GetShapeId(), 0) << "three single cells";
    leave();

    // A new dead end replaces the saved board but not the revive count, which belongs to HexBoard
    // as a whole and is still 2 from the free revive.
    openDeadEndOneDropAway();
    EXPECT_EQ(HexBoard::reviveCount(), 2) << "a continued game keeps the count";
    dragTo(0, kLastDrop);
    driver.advance(CHexagonLayer::END_DELAY + 0.1f);
    ASSERT_NE(dialog<CFreeAlive>(), nullptr);
    code(FREE_CODE_ALIVE_GOLD);
    // The gold revive costs 100 of the 1000 set at the start; the free one before it took nothing.
    EXPECT_EQ(gold(), 900);
    EXPECT_EQ(HexBoard::reviveCount(), 3);
    leave();
    {
        HexBoard reader("hex.data");
        EXPECT_TRUE(reader.start()) << "the gold revive saved the game";
    }

    openDeadEndOneDropAway();
    const int score = layer->getModel()->getScore();
    dragTo(0, kLastDrop);
    ASSERT_TRUE(layer->getModel()->isEndPending());
    // Read after the drop but before the delay has run out, so the difference below is what the
    // game-over step itself pays: 240 + 1 = 241, and 241 / 100 is 2 in whole numbers.
    const int goldBefore = gold();
    driver.advance(CHexagonLayer::END_DELAY + 0.1f);
    EXPECT_EQ(dialog<CFreeAlive>(), nullptr) << "count 3 offers no revive";
    CFreeOver* over = dialog<CFreeOver>();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->getScore(), score + 1);
    EXPECT_EQ(gold() - goldBefore, (score + 1) / 100) << "a score of 241 pays 2 gold";
}

TEST_F(HexScreen, aRedealThatLeavesNothingPlaceableEndsTheGameInsteadOfStickingIt) {
    // Only single cells fit the holey board; find a seed whose redeal brings none.
    for (long seed = 1; seed < 200; ++seed) {
        save(hex_test::recordOf(holeyBoard(), {{0, 0}}, 10));
        open();
        // Seeded after open() and right before the redeal, so that numbers drawn while opening
        // cannot shift the pieces this seed deals.
        PUB_SeedRandom(seed);
        int redeal = FREE_CODE_REFRESH;
        layer->playGameCallBack(nullptr, &redeal);
        const bool fits = layer->getModel()->anyFits();
        // At least one dealt piece has a place, so the game has to go on; the next seed is tried
        // on a freshly saved board.
        if (fits) {
            EXPECT_FALSE(layer->getModel()->isEndPending());
            leave();
            continue;
        }
        EXPECT_TRUE(layer->getModel()->isEndPending()) << "seed " << seed;
        // No piece was dropped in this visit: the redeal alone started the end, and it has to keep
        // the same delay.
        driver.advance(CHexagonLayer::END_DELAY + 0.1f);
        EXPECT_NE(dialog<CFreeAlive>(), nullptr) << "the revive offer follows as after a drop";
        leave();
        HexBoard reader("hex.data");
        EXPECT_FALSE(reader.start()) << "the dead end was saved as a finished game";
        return;
    }
    FAIL() << "no seed dealt three pieces that miss the holes";
}

TEST_F(HexScreen, theFillPropWaitsForAnEmptyCellWithItsGoldSpent) {
    save(hex_test::recordOf({{4, 4, 3}}, {{4, 0}, {0, 1}, {1, 2}}, 0));
    open();
    int fill = FREE_CODE_ADD_CELL;
    layer->playGameCallBack(nullptr, &fill);
    // The price of 100 is taken when the prop is bought, before any cell is chosen.
    EXPECT_EQ(gold(), 900);
    ASSERT_NE(layer->getClip(), nullptr);
    driver.tap(boardWorld(hexline::CalcPosBy(9, 4, 4)));
    // Half a second is enough for the overlay to go after a valid choice, as the second tap shows,
    // so finding it here means the tap was refused.
    driver.advance(0.5f);
    EXPECT_NE(layer->getClip(), nullptr) << "an occupied cell keeps the overlay up";
    EXPECT_EQ(layer->getModel()->getPropMode(), HexBoard::PROP_FILL);
    driver.tap(boardWorld(hexline::CalcPosBy(9, 0, 0)));
    driver.advance(0.5f);
    EXPECT_EQ(layer->getClip(), nullptr);
    EXPECT_EQ(layer->getModel()->getCell(0, 0), 1);
    ASSERT_NE(layer->getMap()->placedAt(0, 0), nullptr);
    EXPECT_EQ(layer->getModel()->getAddCount(), 1);

    // This is one gold less than the fill prop cost. The refused redeal must leave both the purse
    // and its use counter alone.
    setGold(99);
    int redeal = FREE_CODE_REFRESH;
    layer->playGameCallBack(nullptr, &redeal);
    EXPECT_EQ(gold(), 99) << "short of gold takes nothing";
    EXPECT_EQ(layer->getModel()->getRefreshCount(), 0);
}

TEST_F(HexScreen, theBackKeyWithNothingOpenGoesToTheStartMenuKeepingTheSave) {
    open();
    dragTo(0, {4, 4});
    driver.pressBack();
    driver.step(2);
    EXPECT_NE(dynamic_cast<CStartScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
    // The drop's save is deferred, so the screen has to be left before another board reads the
    // file.
    leave();
    HexBoard reader("hex.data");
    EXPECT_TRUE(reader.start());
}

}  // namespace
