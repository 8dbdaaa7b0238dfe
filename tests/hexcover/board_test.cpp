// The hexagon cover rules without a screen: every packaged map can be won by dragging each piece
// onto its solution place, the two hit tests find the right cells, drops that do not fit send the
// piece back to the tray, damaged maps are refused, and hints reach every colour.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/PUB_String.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/TMXTiledMap.h"
#include "hexcover/QorvexBoard.h"
#include "hexcover/QorvexMapReader.h"
#include "hexcover_support.h"

namespace {

using hexcover_test::Cell;
using hexcover_test::Drag;

// Plays the board through its touch calls and reads the outcome from drop results, cell values and
// piece states. A map is loaded first; placing the board and the tray then fixes the origins from
// which cell positions, and so the touch points, are worked out. A drag runs through touchBegan,
// touchMoved and touchEnded, and the drop is judged at the end. Most rule tests share the map of
// smallBoard(), while the last ones give the map reader good and damaged text.
class HexcoverBoard : public ::testing::Test {
protected:
    void SetUp() override {
        hexcover_test::useAppResources();
        // Silences the output only; the lines are still kept, and the test of damaged maps counts
        // them.
        engine::Log::setEcho(false);
    }
    void TearDown() override {
        engine::Log::setEcho(true);
        // No frame loop runs in these tests to empty the pool, so it is done here and autoreleased
        // objects do not pile up from test to test.
        engine::AutoreleasePool::getInstance()->clear();
    }
    static void place(QorvexBoard& board) {
        board.placeMap(720, 1280);
        board.placePart(720, 0);
    }
    static QorvexBoard::Drop drag(QorvexBoard& board, QorvexPoint from, QorvexPoint to) {
        // A touch that is not claimed gets no move and no end, and the caller sees Ignored.
        if (!board.touchBegan(from)) return QorvexBoard::Drop::Ignored;
        // Going by way of the halfway point makes the piece follow two moves, so an error that
        // adds up from move to move would spoil the drop.
        board.touchMoved(QorvexPoint{(from.x + to.x) / 2, (from.y + to.y) / 2});
        board.touchMoved(to);
        return board.touchEnded(to);
    }
    static QorvexBoard::Drop dragHome(QorvexBoard& board, int colour) {
        const Drag d = hexcover_test::dragHome(board, colour);
        return drag(board, d.from, d.to);
    }
    // The drag that carries the colour's lowest cell from its home cell onto (column, row).
    static QorvexBoard::Drop dragOnto(QorvexBoard& board, int colour, int column, int row) {
        const Drag d = hexcover_test::dragHome(board, colour);
        int bc = 0, br = 0;
        hexcover_test::solutionLowest(board, colour, &bc, &br);
        const QorvexPoint home = board.mapCellPosition(bc, br), there = board.mapCellPosition(column, row);
        // The drag home is shifted by the distance between the two cells. For colour 2 onto (5,
        // 4), home is (5, 2), two rows of 37 lower, so the end point moves up by 74 and the
        // piece's upper cell comes to lie on (5, 6), the barrier.
        return drag(board, d.from, QorvexPoint{d.to.x + there.x - home.x, d.to.y + there.y - home.y});
    }
};

TEST_F(HexcoverBoard, EveryPackagedMapIsWonByDraggingEachPieceOntoItsSolutionCells) {
    for (int level = 1; level <= 4; ++level)
        for (int pass = 1; pass <= 60; ++pass) {
            const std::string path = PUB_strformat("levelsLayer/pass/%d_%d.tmx", level, pass);
            SCOPED_TRACE(path);
            QorvexMapData map;
            ASSERT_TRUE(QorvexMapReader::read(path, &map));
            QorvexBoard board;
            board.load(map);
            place(board);
            const std::vector<int> colours = board.pieceColours();
            ASSERT_FALSE(colours.empty());
            // Piece colours run from 2 to 12, since 0 and 1 mark tiles without a piece and types
            // above 12 are refused: 12 - 2 + 1 = 11.
            ASSERT_LE(colours.size(), 11u);
            QorvexBoard::Drop last = QorvexBoard::Drop::Ignored;
            for (size_t k = 0; k < colours.size(); ++k) {
                ASSERT_FALSE(board.isGameOver()) << "won before colour " << colours[k];
                last = dragHome(board, colours[k]);
                // Only the last piece may win. With three pieces, k = 0 and 1 must give Snapped
                // and k = 2 must give Won.
                ASSERT_EQ(last, k + 1 < colours.size() ? QorvexBoard::Drop::Snapped : QorvexBoard::Drop::Won)
                    << "colour " << colours[k];
                EXPECT_TRUE(board.isColourInPlace(colours[k]));
            }
            EXPECT_TRUE(board.isGameOver());
        }
}

// colour 2: (5,2) (5,4); colour 3: (4,5); colour 12: (6,5) (6,7); a barrier at (5,6); a tile
// that is not part of the board at (3,4).
QorvexBoard smallBoard() {
    QorvexBoard board;
    // Each entry is column, row and type, first for the board with its solution colours, then for
    // the tray. A colour needs the same shape in both lists: 12 lies on (6, 5) and (6, 7) here and
    // on (10, 2) and (10, 4) there, two rows apart both times. In this map column plus row is odd
    // on the board and even in the tray.
    board.load(hexcover_test::mapOf({{5, 2, 2}, {5, 4, 2}, {4, 5, 3}, {6, 5, 12}, {6, 7, 12}, {5, 6, 1}, {3, 4, 0}},
                                    {{2, 2, 2}, {2, 4, 2}, {6, 2, 3}, {10, 2, 12}, {10, 4, 12}}));
    board.placeMap(720, 1280);
    board.placePart(720, 0);
    return board;
}

TEST_F(HexcoverBoard, BoardHitTestFindsTheHexagonUnderThePoint) {
    const QorvexBoard board = smallBoard();
    const QorvexPoint centre = board.mapCellPosition(5, 2);
    struct Case {
        // Worded as what is wrong when the case fails, because SCOPED_TRACE prints it beside the
        // failed check.
        const char* fault;
        // Offsets from the centre of (5, 2). The cell above is centred 2 * 37 = 74 higher, so the
        // border lies at 37: an offset of 30 stays in the cell and 40 crosses over. The upper
        // right neighbour is centred at (62, 37), so (45, 18) is nearer to it than to the start.
        float dx, dy;
        // A value of 1 is a cell still to be covered; once a piece lies on it, the cell holds the
        // colour instead.
        int value, column, row;
    } cases[] = {
        {"the centre of a cell misses it", 0, 0, 1, 5, 2},
        {"a point high inside the hexagon goes to the cell above", 0, 30, 1, 5, 2},
        {"the cell above is two rows up", 0, 40, 1, 5, 4},
        {"a point near the side corner leaves the cell", 35, 0, 1, 5, 2},
        {"the upper right neighbour is one column and one row away", 45, 18, 0, 6, 3},
        {"the lower left neighbour is one column and one row back", -45, -18, 0, 4, 1},
        {"a barrier reads as a tile not to fill", 0, 4 * 37, QorvexBoard::kNotToFill, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        int column = -1, row = -1;
        EXPECT_EQ(board.getMapBlockByPos(QorvexPoint{centre.x + c.dx, centre.y + c.dy}, column, row), c.value);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
    }
    // 99 is no cell of this board, so a miss that wrote to the arguments would show.
    int column = 99, row = 99;
    EXPECT_EQ(board.getMapBlockByPos(QorvexPoint{360, board.mapOrigin().y}, column, row), -1) << "at the origin's height";
    // 62 * 11 = 682 to the right of the origin is already past the side of the board.
    EXPECT_EQ(board.getMapBlockByPos(QorvexPoint{board.mapOrigin().x + 62 * 11, centre.y}, column, row), -1);
    EXPECT_EQ(column, 99) << "a miss leaves the out arguments alone";
}

TEST_F(HexcoverBoard, TrayHitTestTakesPiecesAndTheirNeighboursInTheGaps) {
    QorvexBoard board = smallBoard();
    struct Case {
        const char* fault;
        int column, row;
        float dx, dy;
        // 0 stands for a spot in the tray with no piece to take, -1 for a point outside the tray
        // or on the empty place of a piece that lies on the board. The gap (3, 3) has colour 2 on
        // its left at (2, 2) and (2, 4), so 5 units to the left takes it and the exact middle
        // takes nothing.
        int colour;
    } cases[] = {
        {"a tray cell's centre misses its piece", 2, 2, 0, 0, 2},
        {"the upper cell of a piece is not its piece", 2, 4, 0, 8, 2},
        {"a touch left of an empty cell's middle does not take the piece to its left", 3, 3, -5, 0, 2},
        {"the middle of an empty cell with no piece beside it takes something", 3, 3, 0, 0, 0},
        {"an empty tray place far from the pieces takes something", 16, 10, 0, 0, 0},
        {"a colour 12 piece cannot be taken", 10, 4, 0, 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const QorvexPoint p = board.partCellPosition(c.column, c.row);
        EXPECT_EQ(board.getPartBlockByPos(QorvexPoint{p.x + c.dx, p.y + c.dy}), c.colour);
    }
    EXPECT_EQ(board.getPartBlockByPos(QorvexPoint{360, board.partOrigin().y}), -1) << "at the tray origin's height";
    EXPECT_EQ(board.getPartBlockByPos(QorvexPoint{360, board.mapOrigin().y + 5}), -1) << "above the tray";
    ASSERT_EQ(dragHome(board, 2), QorvexBoard::Drop::Snapped);
    EXPECT_EQ(board.getPartBlockByPos(board.partCellPosition(2, 2)), -1) << "a piece lying on the board";
}

TEST_F(HexcoverBoard, PicksAndDropsFollowTheFitTest) {
    struct Case {
        const char* fault;
        std::function<void(QorvexBoard&)> play;
        QorvexBoard::PieceState colour2;
        // 1 means the cell is free again or was never covered, 2 that colour 2 lies on it.
        int cell52, cell54;  // board values of colour 2's solution cells afterwards
    } cases[] = {
        {"a piece over a barrier snaps",
         [](QorvexBoard& b) { EXPECT_EQ(dragOnto(b, 2, 5, 4), QorvexBoard::Drop::Returned); },
         QorvexBoard::PieceState::InTray, 1, 1},
        {"a piece over another piece snaps",
         [](QorvexBoard& b) {
             // Colour 12 has to lie on (6, 5) and (6, 7) first. Colour 2 has the same shape and is
             // then dropped exactly on top of it, so occupied cells are the sole reason for the
             // refusal.
             ASSERT_EQ(dragHome(b, 12), QorvexBoard::Drop::Snapped);
             EXPECT_EQ(dragOnto(b, 2, 6, 5), QorvexBoard::Drop::Returned);
         },
         QorvexBoard::PieceState::InTray, 1, 1},
        {"a piece half off the board snaps",
         [](QorvexBoard& b) { EXPECT_EQ(dragOnto(b, 2, 0, 15), QorvexBoard::Drop::Returned); },
         QorvexBoard::PieceState::InTray, 1, 1},
        {"a piece over a tile that is not part of the board snaps",
         [](QorvexBoard& b) { EXPECT_EQ(dragOnto(b, 2, 3, 2), QorvexBoard::Drop::Returned); },
         QorvexBoard::PieceState::InTray, 1, 1},
        {"a fitting piece does not snap", [](QorvexBoard& b) { EXPECT_EQ(dragHome(b, 2), QorvexBoard::Drop::Snapped); },
         QorvexBoard::PieceState::OnBoard, 2, 2},
        {"a piece lifted off the board and dropped badly goes back to its old place",
         [](QorvexBoard& b) {
             ASSERT_EQ(dragHome(b, 2), QorvexBoard::Drop::Snapped);
             const QorvexPoint on = b.mapCellPosition(5, 2);
             // The end is one column to the right and 174 / 37, about 4.7 rows, up, where the
             // piece does not fit. It goes to the tray and not back to its cells, so both read 1
             // afterwards.
             EXPECT_EQ(drag(b, on, QorvexPoint{on.x + 62, on.y + 74 + 100}), QorvexBoard::Drop::Returned);
         },
         QorvexBoard::PieceState::InTray, 1, 1},
        {"a tap on a piece on the board leaves it there",
         [](QorvexBoard& b) {
             ASSERT_EQ(dragHome(b, 2), QorvexBoard::Drop::Snapped);
             ASSERT_TRUE(b.touchBegan(b.mapCellPosition(5, 4)));
             // Lifting alone takes the piece off its cells. Without a move in between, the release
             // does not put it back, even though the finger is still over them.
             EXPECT_EQ(b.touchEnded(b.mapCellPosition(5, 4)), QorvexBoard::Drop::Returned);
         },
         QorvexBoard::PieceState::InTray, 1, 1},
        {"a tap on a tray piece moves it",
         [](QorvexBoard& b) {
             ASSERT_TRUE(b.touchBegan(b.partCellPosition(2, 2)));
             EXPECT_EQ(b.touchEnded(b.partCellPosition(2, 2)), QorvexBoard::Drop::Returned);
         },
         QorvexBoard::PieceState::InTray, 1, 1},
        {"a second finger takes another piece",
         [](QorvexBoard& b) {
             const Drag d = hexcover_test::dragHome(b, 2);
             ASSERT_TRUE(b.touchBegan(d.from));
             // The second touch is claimed but changes nothing: (6, 2) is colour 3's tray place,
             // yet colour 2 stays chosen and can still be dropped.
             EXPECT_TRUE(b.touchBegan(b.partCellPosition(6, 2))) << "claimed";
             EXPECT_EQ(b.chosenColour(), 2);
             EXPECT_EQ(b.pieceState(3), QorvexBoard::PieceState::InTray);
             b.touchMoved(d.to);
             EXPECT_EQ(b.touchEnded(d.to), QorvexBoard::Drop::Snapped);
         },
         QorvexBoard::PieceState::OnBoard, 2, 2},
        {"a colour 12 piece is not taken like the others",
         [](QorvexBoard& b) {
             EXPECT_EQ(dragHome(b, 12), QorvexBoard::Drop::Snapped);
             EXPECT_EQ(b.mapValue(6, 5), 12);
             EXPECT_EQ(b.mapValue(6, 7), 12);
         },
         QorvexBoard::PieceState::InTray, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // A new board for each case, so that no piece placed by one case blocks the next.
        QorvexBoard board = smallBoard();
        c.play(board);
        EXPECT_EQ(board.pieceState(2), c.colour2);
        EXPECT_EQ(board.mapValue(5, 2), c.cell52);
        EXPECT_EQ(board.mapValue(5, 4), c.cell54);
        // However the drop ended, nothing may stay in hand: a preview or a chosen colour left over
        // would carry into the next touch.
        EXPECT_FALSE(board.previewShown());
        EXPECT_EQ(board.chosenColour(), QorvexBoard::kNoColour);
    }
}

TEST_F(HexcoverBoard, PreviewShowsOnlyWhileThePieceFits) {
    QorvexBoard board = smallBoard();
    const Drag d = hexcover_test::dragHome(board, 2);
    ASSERT_TRUE(board.touchBegan(d.from));
    board.touchMoved(QorvexPoint{d.to.x, d.to.y + 74});  // over (5,4) and the barrier
    EXPECT_FALSE(board.fits());
    EXPECT_FALSE(board.previewShown());
    board.touchMoved(d.to);
    EXPECT_TRUE(board.previewShown());
    const QorvexPoint at = board.previewPosition();
    const QorvexPoint cell = board.mapCellPosition(5, 2);
    // The preview position is where tray cell (0, 0) would lie, so tray cell (2, 2) is 62 * 2 =
    // 124 to the right of it and 37 * 2 = 74 above it.
    EXPECT_FLOAT_EQ(at.x + 62 * 2, cell.x) << "the preview's lowest cell (tray cell (2, 2)) sits on (5, 2)";
    EXPECT_FLOAT_EQ(at.y + 37 * 2, cell.y);
}

TEST_F(HexcoverBoard, AfterTheLastCellIsCoveredTouchesAreNotClaimed) {
    QorvexBoard board = smallBoard();
    for (int colour : {2, 3}) ASSERT_EQ(dragHome(board, colour), QorvexBoard::Drop::Snapped);
    ASSERT_EQ(dragHome(board, 12), QorvexBoard::Drop::Won);
    board.setFinished(true);
    // The touch is on a cell that colour 2 covers. Were it claimed, the piece would be lifted and
    // the cell would fall back to 1.
    EXPECT_FALSE(board.touchBegan(board.mapCellPosition(5, 2)));
    EXPECT_EQ(board.mapValue(5, 2), 2) << "a finished pass keeps its pieces";
}

TEST_F(HexcoverBoard, HintsReachColourTwelveAndStopWhenNothingIsLeft) {
    QorvexBoard board = smallBoard();
    // A colour drops out of the choice when its hint has been shown or its piece is in place. Here
    // 2 goes the first way and 3 the second, which leaves 12; once 12 has been shown too, the
    // answer is kNoHint although its piece is still in the tray.
    EXPECT_EQ(board.changeHintColor(), 2);
    board.setHintShown(2);
    ASSERT_EQ(dragHome(board, 3), QorvexBoard::Drop::Snapped);
    EXPECT_EQ(board.changeHintColor(), 12) << "colour 3 is in place, 12 is the last one left";
    board.setHintShown(12);
    EXPECT_EQ(board.changeHintColor(), QorvexBoard::kNoHint);
}

TEST_F(HexcoverBoard, TheGuideTakesOnlyItsColourAndFitsItOnlyOnItsOwnCells) {
    QorvexBoard board = smallBoard();
    board.setGuide(true, 0);  // step 0 wants colour 4, which this board lacks
    ASSERT_TRUE(board.touchBegan(board.partCellPosition(2, 2)));
    // The touch is claimed without a piece in hand. kTookNothing marks that state, apart from
    // kNoColour, which the board reports after a finished drop.
    EXPECT_EQ(board.chosenColour(), QorvexBoard::kTookNothing);
    // A claimed touch still has to be ended, even when it took nothing.
    board.touchEnded(board.partCellPosition(2, 2));
    EXPECT_EQ(board.pieceState(2), QorvexBoard::PieceState::InTray);
}

// Builds the smallest layer that loads: one board cell and one tray cell of the same colour, with
// -1 for no tile elsewhere. Layer rows count from the top, but board and tray rows count upwards,
// so board row 0 is layer row 16 and tray row 0 is the last layer row. At 19 by 36 the two indices
// are 16 * 19 + 1 = 305 and 35 * 19 = 665.
std::vector<int> layerOf(int width, int height) {
    std::vector<int> types(static_cast<size_t>(width * height), -1);
    types[static_cast<size_t>(16 * width + 1)] = 2;                   // board (1, 0)
    types[static_cast<size_t>((height - 1) * width + 0)] = 2;         // tray (0, 0)
    return types;
}

TEST_F(HexcoverBoard, DamagedMapsAreRefusedAsFailedLoads) {
    std::vector<int> badType = layerOf(19, 36);
    // 13 is the first type above the limit. The rest of the layer is good, so this tile alone must
    // cause the refusal.
    badType[3] = 13;
    struct Case {
        const char* fault;
        std::string text;
        bool loads;
    } cases[] = {
        {"a good map is refused", hexcover_test::tmxText(19, 36, layerOf(19, 36)), true},
        {"a map without the layer addLayer loads", hexcover_test::tmxText(19, 36, layerOf(19, 36), "other"), false},
        {"a layer narrower than the tray loads", hexcover_test::tmxText(18, 36, layerOf(18, 36)), false},
        {"a layer whose board and tray rows overlap loads", hexcover_test::tmxText(19, 35, layerOf(19, 35)), false},
        {"a type above 12 loads", hexcover_test::tmxText(19, 36, badType), false},
        {"a tile with properties but no type loads", hexcover_test::tmxText(19, 36, layerOf(19, 36), "addLayer", "kind"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        engine::TMXTiledMap* map = engine::TMXTiledMap::createWithXML(c.text, "/tmp");
        // The damaged texts still parse as tile maps, so it is readMap() that has to refuse them.
        ASSERT_NE(map, nullptr);
        // Cleared after the map has been made, so that the count below covers readMap() alone.
        engine::Log::clear();
        QorvexMapData data;
        EXPECT_EQ(QorvexMapReader::readMap(map, "test map", &data), c.loads);
        EXPECT_EQ(engine::Log::lines().size(), c.loads ? 0u : 1u) << "one log line for a refused map";
        if (c.loads) {
            // typeAt() takes a layer row, not a board row: (1, 16) is the tile that layerOf() set
            // for board cell (1, 0).
            EXPECT_EQ(data.typeAt(1, 16), 2);
        }
    }
    QorvexMapData data;
    EXPECT_FALSE(QorvexMapReader::read("levelsLayer/pass/9_9.tmx", &data)) << "a missing map";
}

}  // namespace
