// The drag-and-drop game on screen: the guided first game, drops snapping onto cells, the props and
// revives through their dialogs, the end of a game after a prop, and the prop counters across
// games and visits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/block_dialog_support.h"
#include "blocks/blocks_tempdir.h"
#include "blocks/common/CFreeAlive.h"
#include "blocks/common/CFreeOver.h"
#include "blocks/common/CFreePause.h"
#include "blocks/common/CFreePropDialog.h"
#include "blocks/common/PropConfig.h"
#include "blocks/common/TetrisTexts.h"
#include "blocks/dragdrop/FreeSaveFile.h"
#include "blocks/dragdrop/FreeScene.h"
#include "blocks/score_link.h"
#include "common/PUB_Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "shell/CStartScene.h"
#include "shell/MyUserHelper.h"

using blocks_test::worldCentre;

namespace {

constexpr int kCell = FreeScene::CELL;

// A board where only a 2 x 2 square fits, in the hole at rows 4-5, columns 4-5; the tray holds
// three squares.
SAVE_DATA_VALUE squareHoleGame() {
    // A checkerboard: cells whose row and column add up to an even number are filled, so no two
    // empty cells share a side. Clearing (4,4) and (5,5) joins them with the already empty (4,5)
    // and (5,4) into one 2 x 2 hole. The board therefore opens as a playable game that ends as
    // soon as that hole is used.
    SAVE_DATA_VALUE record;
    record.saved = 1;
    record.score = 40;
    record.best = 90;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) record.cells[r * 10 + c] = (r + c) % 2 == 0 ? static_cast<int8_t>(1 + c % 5) : 0;
    record.cells[4 * 10 + 4] = 0;
    record.cells[5 * 10 + 5] = 0;
    for (int32_t& id : record.shapeIds) id = 10;
    return record;
}

// Each test starts with 1000 gold and a fixed random seed. Saved games, the guide switch and prop
// counters have to be put in place before open(), because the scene takes them up when it is
// created.
class FreeGame : public ::testing::Test {
protected:
    void SetUp() override {
        blocks_test::useBlockResources();
        setGold(1000);
        // The seed makes the dealt shapes repeat from run to run; the revive test depends on which
        // shapes come after its three single cells.
        PUB_SeedRandom(11);
    }
    void setGold(int gold) {
        // changeUserGold takes a difference, not an amount: going from 1000 to 99 passes -901.
        auto* purse = ns_common::MyUserHelper::getInstance();
        purse->changeUserGold(gold - purse->getTotalUserGold());
    }
    int gold() { return ns_common::MyUserHelper::getInstance()->getTotalUserGold(); }
    // Without this key the guide is played, so tests of the ordinary game have to switch it off
    // before opening.
    void withGuide(bool on) { engine::UserDefault::getInstance()->setBoolForKey("stf_isGuide", on); }
    void saveGame(const SAVE_DATA_VALUE& record) {
        FreeSaveFile file("data.json");
        file.saveLocalData(record);
    }
    FreeScene* open() {
        engine::Scene* scene = FreeScene::createScene();
        driver.runScene(scene);
        // The game layer is the first child of the scene that createScene wraps around it. The
        // pointer is replaced by each open(), so one taken from an earlier visit must not be used
        // afterwards.
        game = dynamic_cast<FreeScene*>(scene->getChildren().front());
        driver.advance(0.3f);  // the tray shapes arrive
        return game;
    }
    FreeBoard* model() { return game->getBoard(); }
    // The lower-left corner of a cell in scene coordinates, row 0 being the lowest. Adding (31,
    // 31) gives a point well inside the cell, which the prop tests tap.
    engine::Vec2 boardCorner(int row, int column) {
        return game->getBoardPicture()->getPosition() +
               engine::Vec2(FreeScene::CELL_MARGIN + kCell * column, FreeScene::CELL_MARGIN + kCell * row);
    }
    // Drags the slot's shape so that its tray node's corner lands offset from the cell's corner.
    void dragTo(int slot, int row, int column, const engine::Vec2& offset = engine::Vec2()) {
        // A failed ASSERT here ends dragTo but not the calling test, so the checks after the call
        // still run.
        engine::Node* node = game->getTrayNode(slot);
        ASSERT_NE(node, nullptr) << "slot " << slot;
        const engine::Vec2 place = game->trayPosition(model()->getTrayShape(slot), slot);
        const float height = node->getContentSize().height;
        // While dragged, the shape floats above the finger, and this repeats the scene's distance:
        // 70 for shapes up to two cells high, otherwise 28 percent of the height cut to a whole
        // number, so 190 gives 53. If the scene's lift changes, this must follow or the drops land
        // on other rows.
        const float lift = height <= 2 * kCell ? 70.f : static_cast<float>(static_cast<int>(height * 0.28f));
        // The slots are 240 apart, so slot 2 is touched at x = 360.
        const engine::Vec2 from(120.f + 240.f * (slot - 1), place.y + 10);
        const engine::Vec2 corner = boardCorner(row, column) + offset;
        // Sideways the shape moves as far as the finger, so the finger travels corner.x - place.x.
        // Upwards the shape's corner sits lift above the finger, so the finger stops that far
        // below the target.
        const engine::Vec2 to(corner.x - place.x + from.x, corner.y - lift);
        driver.drag(from, to);
        driver.advance(0.3f);
    }
    int cellsFilled() {
        int n = 0;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) n += model()->getCell(r, c) != 0;
        return n;
    }
    void pressButton(int tag) { driver.tap(worldCentre(game->getButton(tag))); }
    // Returns the first child of the wanted type, or null when there is none, so it also serves to
    // show that no dialog was opened.
    template <typename Dialog>
    Dialog* dialog() {
        for (engine::Node* child : game->getChildren())
            if (auto* d = dynamic_cast<Dialog*>(child)) return d;
        return nullptr;
    }
    // Accepts an offer by tapping its button with tag 1. An offer that never opened arrives as
    // null and is reported here.
    void pressSure(engine::Node* offer) {
        ASSERT_NE(offer, nullptr);
        driver.advance(0.1f);
        driver.tap(worldCentre(blocks_test::findTag(offer, 1)));
    }

    // Members are destroyed in reverse order, so the folder outlives the driver and whatever the
    // driver's scenes still write on closing.
    blocks_test::BlocksTempDir dir;
    engine::testing::TestDriver driver;
    FreeScene* game = nullptr;
};

TEST_F(FreeGame, theFirstRunPlaysTheGuideBoardEvenOverASavedGame) {
    // This saved game differs from the guide's board, so the cell-by-cell match below shows that
    // the guide takes precedence.
    SAVE_DATA_VALUE saved = squareHoleGame();
    saveGame(saved);
    open();
    ASSERT_TRUE(game->isGuide());
    const SAVE_DATA_VALUE guide = FreeScene::guideRecord();
    for (int i = 0; i < 100; ++i) ASSERT_EQ(model()->getCell(i / 10, i % 10), FreeSaveCellColor(guide.cells[i])) << i;
    EXPECT_EQ(model()->getCell(0, 0), 3) << "a 7 shows as colour 3";
    EXPECT_EQ(model()->getCell(2, 5), 2) << "a 6 shows as colour 2";
    for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(model()->getTrayShape(slot)->id, guide.shapeIds[slot - 1]);
    EXPECT_NE(driver.find("free_guide_mask"), nullptr);
    EXPECT_NE(driver.find("free_guide_hand"), nullptr);
}

TEST_F(FreeGame, theGuideTakesOnlyItsThreeMovesInOrderAndThenEndsForGood) {
    open();
    struct Drag {
        int slot, row, column;
        bool accepted;
        int stepAfter;
    } drags[] = {
        {2, 0, 1, false, 0},  // another slot than the step's
        {1, 0, 1, true, 1},   // the pair fills row 0
        {2, 0, 6, false, 1},  // the square one cell beside its target, although it fits there
        {2, 0, 5, true, 2},   // the square fills column 5
        {3, 2, 5, true, 3},   // the bar fills row 2 and column 6 together
    };
    for (const Drag& d : drags) {
        // Packs the drag into one number for the failure message: slot 2, row 0, column 1 reads
        // 201.
        SCOPED_TRACE(d.slot * 100 + d.row * 10 + d.column);
        const int filled = cellsFilled();
        dragTo(d.slot, d.row, d.column);
        // The guide moves to its next step after a delay, so the step is read only once that has
        // passed.
        driver.advance(FreeScene::GUIDE_NEXT_DELAY + 0.2f);
        // An accepted move changes the count because each one clears more than it adds: the pair
        // adds 2 and clears 10, the square adds 4 and clears 10, and the bar adds 3 and clears 19,
        // its row and column sharing a cell.
        EXPECT_EQ(cellsFilled() != filled, d.accepted);
        EXPECT_EQ(game->getGuideStep(), d.stepAfter);
    }
    // Each move scores its cells plus a line bonus, 10 for one line and 30 for two at once: 12 +
    // 14 + 33 = 59.
    EXPECT_EQ(model()->getScore(), (2 + 10) + (4 + 10) + (3 + 30));
    EXPECT_FALSE(game->isGuide());
    // The default is true, so the check passes only if false was really stored.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("stf_isGuide", true));
    EXPECT_EQ(model()->getTrayCount(), 3) << "three new shapes after the third move";
    EXPECT_EQ(driver.find("free_guide_mask"), nullptr);

    // An empty scene takes the place of the finished guide first, so the second open has to
    // rebuild the game from what was saved.
    driver.runScene(engine::Scene::create());
    open();
    EXPECT_FALSE(game->isGuide()) << "a later start resumes the game";
    EXPECT_EQ(model()->getScore(), 59);
}

TEST_F(FreeGame, aDropSnapsOntoTheCellWithin31PixelsPerAxis) {
    withGuide(false);
    open();
    const Shapes* pair = Shapes::initShape(2);  // two cells side by side
    struct Case {
        const char* name;
        engine::Vec2 corner;
        int row, column;
    } cases[] = {
        {"on the cell", boardCorner(3, 4), 3, 4},
        {"31 right", boardCorner(3, 4) + engine::Vec2(31, 0), 3, 4},
        {"31 left and down", boardCorner(3, 4) + engine::Vec2(-31, -31), 3, 4},
        {"32 right is the next cell's", boardCorner(3, 4) + engine::Vec2(32, 0), 3, 5},
        {"half-way is no cell's", boardCorner(3, 4) + engine::Vec2(31.5f, 0), -1, -1},
        {"sticking out on the right", boardCorner(3, 9), -1, -1},
        {"below the board", boardCorner(0, 4) + engine::Vec2(0, -70), -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Zero is a valid cell, so the refused cases show that the call itself writes -1 into
        // both.
        int row = 0, column = 0;
        game->containsTouchLocation_end_inGmae(c.corner, pair, &row, &column);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.column);
    }
    // Gives back the reference that came with initShape; release is not const, hence the cast.
    const_cast<Shapes*>(pair)->release();
}

TEST_F(FreeGame, aDraggedShapeIsPlacedWhereItSnapsAndFliesBackFromOffTheBoard) {
    withGuide(false);
    open();
    const int id = model()->getTrayShape(1)->id;
    dragTo(1, 0, 0, engine::Vec2(0, -80));  // below the board
    EXPECT_EQ(cellsFilled(), 0);
    // A refused drop must leave the slot as it was, with the node back at its resting place and at
    // tray size.
    EXPECT_EQ(game->getTrayNode(1)->getPosition(), game->trayPosition(model()->getTrayShape(1), 1));
    EXPECT_FLOAT_EQ(game->getTrayNode(1)->getScale(), FreeScene::TRAY_SCALE);

    // Both offsets are within 31 pixels, so the shape settles on row 2, column 3 although it was
    // let go beside it.
    dragTo(1, 2, 3, engine::Vec2(20, -25));
    EXPECT_GT(cellsFilled(), 0);
    // Built afresh from the id noted earlier, because the slot's own shape is gone from the tray
    // once it is placed.
    const Shapes* placed = Shapes::initShape(id);
    for (const ShapeCell& cell : placed->cells) {
        const int r = 2 + static_cast<int>(cell.row), c = 3 + static_cast<int>(cell.column);
        EXPECT_EQ(model()->getCell(r, c), placed->color) << r << "," << c;
        EXPECT_NE(game->getCellSprite(r, c)->describe().find("cell/" + std::to_string(placed->color) + ".png"),
                  std::string::npos);
    }
    const_cast<Shapes*>(placed)->release();
    EXPECT_EQ(game->getTrayNode(1), nullptr);
}

TEST_F(FreeGame, aShapeDraggedPastTheRightEdgeStopsOnIt) {
    withGuide(false);
    open();
    engine::Node* node = game->getTrayNode(3);
    const engine::Vec2 from(120.f + 480.f, game->trayPosition(model()->getTrayShape(3), 3).y + 10);
    driver.touchDown(from);
    driver.touchMove(engine::Vec2(719, 900));
    const engine::Rect board = game->getBoardPicture()->getBoundingBox();
    // The finger goes on to x = 719, but the shape's right side, its left corner plus its width,
    // has to stop level with the board.
    EXPECT_FLOAT_EQ(node->getPositionX() + node->getContentSize().width, board.getMaxX());
    driver.touchCancel(engine::Vec2(719, 900));
}

TEST_F(FreeGame, eachPropIsOfferedAndActsForAHundredGold) {
    withGuide(false);
    open();
    // Redeal: three new shapes.
    Shapes* before = model()->getTrayShape(1);
    // Keeps the old shape alive through the redeal. Were it freed, a new shape could get the same
    // address and the pointer comparison would prove nothing.
    engine::RefPtr<Shapes> keep(before);
    pressButton(FreeScene::TAG_REFRESH);
    pressSure(dialog<CFreePropRefresh>());
    driver.advance(0.3f);
    EXPECT_NE(model()->getTrayShape(1), before);
    EXPECT_EQ(gold(), 900);
    EXPECT_EQ(model()->getRefreshCount(), 1);

    struct Prop {
        int button;
        int row, column;  // the cell tapped
        int valueAfter;
        int frames;
    } props[] = {{FreeScene::TAG_ADD_CELL, 5, 4, 1, 17}, {FreeScene::TAG_DEL_CELL, 5, 4, 0, 26}};
    // The order matters: the first prop fills (5,4) with colour 1 and the second empties that same
    // cell. With the redeal before them, gold goes from 1000 to 900, 800 and 700.
    for (const Prop& p : props) {
        SCOPED_TRACE(p.button);
        const int goldBefore = gold();
        pressButton(p.button);
        engine::Node* offer = p.button == FreeScene::TAG_ADD_CELL ? static_cast<engine::Node*>(dialog<CFreeAddCell>())
                                                                   : dialog<CFreeDelCell>();
        pressSure(offer);
        ASSERT_NE(driver.find("free_prop_mask"), nullptr);
        pressButton(FreeScene::TAG_PAUSE);
        EXPECT_EQ(dialog<CFreePause>(), nullptr) << "no pause while a prop waits for its cell";
        const engine::Vec2 cell = boardCorner(p.row, p.column) + engine::Vec2(31, 31);
        driver.tap(cell);
        driver.tap(boardCorner(7, 7) + engine::Vec2(31, 31));  // ignored while the change shows
        driver.step(p.frames);
        EXPECT_EQ(model()->getCell(p.row, p.column), p.valueAfter);
        EXPECT_EQ(driver.find("free_prop_mask"), nullptr);
        EXPECT_EQ(gold(), goldBefore - 100);
    }
    EXPECT_EQ(model()->getAddCellCount(), 1);
    EXPECT_EQ(model()->getDelCellCount(), 1);
}

TEST_F(FreeGame, fillingTheLastPlaceAnyShapeFitsEndsTheGame) {
    withGuide(false);
    saveGame(squareHoleGame());
    open();
    pressButton(FreeScene::TAG_ADD_CELL);
    pressSure(dialog<CFreeAddCell>());
    // Filling one corner of the 2 x 2 hole leaves three cells, too few for the squares in the
    // tray, so a prop can end a game just as a drop can.
    driver.tap(boardCorner(4, 4) + engine::Vec2(31, 31));
    driver.step(17);
    EXPECT_TRUE(model()->isGameOverPending());
    driver.advance(FreeScene::REVIVE_DELAY + 0.1f);
    EXPECT_NE(dialog<CFreeAlive>(), nullptr) << "the revive is offered as after a placement";
}

TEST_F(FreeGame, aGoldReviveDealsSingleCellsAndAnOfferThatCannotBeMadeGoesStraightToGameOver) {
    blocks_test::ScoreLink link(77);
    withGuide(false);
    saveGame(squareHoleGame());
    open();
    dragTo(1, 4, 4);  // the only place a square fits
    EXPECT_TRUE(model()->isGameOverPending());
    driver.advance(FreeScene::REVIVE_DELAY + 0.1f);
    CFreeAlive* alive = dialog<CFreeAlive>();
    ASSERT_NE(alive, nullptr);
    // The dialog slides in, so the button's position is read only after it has come to rest; a tap
    // aimed earlier would miss.
    driver.advance(CFreeDialog::SLIDE_SECONDS + 0.1f);
    driver.tap(worldCentre(alive->getAliveButton()));
    driver.advance(0.3f);
    EXPECT_EQ(model()->getReviveCount(), 1);
    EXPECT_EQ(gold(), 900);
    // The revive swaps the whole tray for shape 1, the single cell, which fits into any empty
    // cell.
    for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(model()->getTrayShape(slot)->id, 1);

    // Three of the checkerboard's holes take them; no line completes, and of the shapes dealt then
    // none fits a checkerboard.
    const int holes[][2] = {{0, 1}, {0, 3}, {0, 5}};
    for (int slot = 1; slot <= 3; ++slot) dragTo(slot, holes[slot - 1][0], holes[slot - 1][1]);
    ASSERT_TRUE(model()->isGameOverPending()) << "the seeded deal holds no single cell";
    driver.advance(FreeScene::REVIVE_DELAY + 0.2f);
    EXPECT_EQ(dialog<CFreeAlive>(), nullptr) << "count 1 without a video offers nothing";
    CFreeOver* over = dialog<CFreeOver>();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->getScore(), model()->getScore());
    // The requests wait in a queue and reach the test server only when it is run, so the counts
    // are read afterwards.
    link.runQueue();
    EXPECT_EQ(link.server.Requests(3).size(), 1u) << "the best value went to the score service";
    EXPECT_EQ(link.server.Requests(11).size(), 1u) << "and its rank was asked";
}

TEST_F(FreeGame, aGoldReviveWith99GoldShownToastsAndEndsTheGame) {
    Ln_NoGold = "no gold";
    withGuide(false);
    saveGame(squareHoleGame());
    open();
    dragTo(1, 4, 4);
    ASSERT_TRUE(model()->isGameOverPending());
    // Lowered after the game is pending, to one less than the price of 100, so the refusal comes
    // from the check made when the revive is asked for.
    setGold(99);
    engine::testing::TestDriver::clearLog();
    // The callback receives the address of the code, so the test calls it directly with what the
    // revive dialog would send.
    int code = FREE_CODE_ALIVE_GOLD;
    game->playGameCallBack(nullptr, &code);
    EXPECT_TRUE(engine::testing::TestDriver::logContains("showHint=no gold"));
    EXPECT_EQ(model()->getReviveCount(), 0);
    EXPECT_TRUE(model()->isGameOver());
    driver.step(2);
    EXPECT_NE(dialog<CFreeOver>(), nullptr);
    // The text is a global variable, so it is put back to empty for the tests that follow.
    Ln_NoGold = "";
}

TEST_F(FreeGame, propCountersAreKeptAcrossAVisitAndClearedWhenAGameEndsOrStarts) {
    withGuide(false);
    saveGame(squareHoleGame());
    engine::UserDefault::getInstance()->setIntegerForKey("drag_refresh_cell", 1);
    // Three uses exhaust the delete prop: the button is dimmed after the resume and pressing it
    // opens no offer.
    PropConfig::instance()->setDelCell(3);
    open();
    driver.pressBack();
    driver.step(1);
    ASSERT_NE(dynamic_cast<CStartScene*>(driver.runningScene()), nullptr);

    open();
    EXPECT_EQ(model()->getRefreshCount(), 1) << "kept for the resumed game";
    EXPECT_FALSE(game->getButton(FreeScene::TAG_DEL_CELL)->isBright()) << "used up";
    pressButton(FreeScene::TAG_DEL_CELL);
    EXPECT_EQ(dialog<CFreeDelCell>(), nullptr);

    dragTo(1, 4, 4);  // nothing fits after this
    ASSERT_TRUE(model()->isGameOverPending());
    // Giving up skips the revive and ends the game at once, which clears the counters both in the
    // model and in storage.
    int code = FREE_CODE_GIVE_UP;
    game->playGameCallBack(nullptr, &code);
    EXPECT_TRUE(model()->isGameOver());
    EXPECT_EQ(model()->getRefreshCount(), 0);
    EXPECT_EQ(model()->getDelCellCount(), 0);
    // The fallback of -1 tells a stored zero apart from a missing key.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("drag_refresh_cell", -1), 0);
    EXPECT_TRUE(game->getButton(FreeScene::TAG_DEL_CELL)->isBright());

    // The end of the game has already cleared the counters, so one is set again to show that a
    // replay clears them on its own.
    PropConfig::instance()->setAddCell(2);
    code = FREE_CODE_REPLAY;
    game->playGameCallBack(nullptr, &code);
    EXPECT_EQ(model()->getAddCellCount(), 0) << "a new game starts with its props unused";
    // The score of 40 plus 4 for the square stays below the record's 90, so the best score is
    // unchanged.
    EXPECT_EQ(model()->getBestScore(), 90) << "and keeps the best score";
    EXPECT_EQ(cellsFilled(), 0);
}

}  // namespace
