/*
 * Plays twelve seeded random games on one FreeBoard and compares each accepted move with rules
 * worked out here. The loop lists the legal moves, tries a random drop that may be refused, then
 * plays one listed move and checks lines, points, best score and cell values. When no move is left
 * it uses the gold revive, then the free one, then ends the game and replays. The expected values
 * are taken before the drop, since the drop changes the board and empties the slot.
 */
#include <gtest/gtest.h>

#include <vector>

#include "blocks/blocks_tempdir.h"
#include "common/PUB_Random.h"
#include "free_board_support.h"

using blocks_test::BlocksTempDir;

namespace {

struct Move {
    int slot, row, column;
};

// The rules worked out independently of the model: is every cell under the shape free and on the board?
bool legal(const FreeBoard& board, const Shapes& shape, int row, int column) {
    for (const ShapeCell& c : shape.cells) {
        const int r = row + static_cast<int>(c.row), col = column + static_cast<int>(c.column);
        // The bounds come first so that getCell is not asked about a cell off the board.
        if (r < 0 || r >= 10 || col < 0 || col >= 10 || board.getCell(r, col) != 0) return false;
    }
    return true;
}

// Cells are indexed row * 10 + column and 0 is empty. Rows and columns are counted apart, so a
// crossing pair gives 2, as in MoveResult::lines.
int fullLines(const std::vector<int>& cells) {
    int lines = 0;
    for (int r = 0; r < 10; ++r) {
        bool full = true;
        for (int col = 0; col < 10; ++col) full = full && cells[r * 10 + col] != 0;
        lines += full;
    }
    for (int col = 0; col < 10; ++col) {
        bool full = true;
        for (int r = 0; r < 10; ++r) full = full && cells[r * 10 + col] != 0;
        lines += full;
    }
    return lines;
}

// Works on its own copy of the cells and does no bounds check, so the move must already be legal.
// A shape cell 1_1 dropped at (2, 3) marks index (2 + 1) * 10 + 3 + 1 = 34. Any nonzero value
// would do.
int fullLinesAfter(std::vector<int> cells, const Shapes& shape, int row, int column) {
    for (const ShapeCell& c : shape.cells) cells[(row + static_cast<int>(c.row)) * 10 + column + static_cast<int>(c.column)] = 1;
    return fullLines(cells);
}

std::vector<Move> legalMoves(const FreeBoard& board) {
    std::vector<Move> moves;
    for (int slot = 1; slot <= 3; ++slot) {
        const Shapes* s = board.getTrayShape(slot);
        if (!s) continue;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c)
                if (legal(board, *s, r, c)) moves.push_back({slot, r, c});
    }
    return moves;
}

}  // namespace

TEST(FreeSeededBot, wholeGamesEndWithoutAnIllegalMoveAndScoreAsTheRulesSay) {
    BlocksTempDir dir;
    PUB_SeedRandom(20240611);
    FreeBoard board;
    // Enough for the whole run: a game takes at most one gold revive, so twelve games need no more
    // than 1200.
    board.setGoldShown(100000);
    board.initData(true);

    int gamesEnded = 0, moves = 0;
    while (gamesEnded < 12) {
        ASSERT_LT(moves, 20000) << "a game that never ends";
        const std::vector<Move> options = legalMoves(board);
        if (options.empty()) {
            // The model must agree that the game is over, then revive twice or end it.
            ASSERT_TRUE(board.cheackGameover());
            // After a revive the loop starts again, because the moves must be listed anew for the
            // new tray.
            if (board.canOfferRevive()) {
                if (board.getReviveCount() == 0) ASSERT_TRUE(board.AliveAgain());
                else board.AliveFree();
                continue;
            }
            ASSERT_TRUE(board.gameover());
            ASSERT_TRUE(board.isGameOver());
            ++gamesEnded;
            // Clears the revive count too, so the next game gets both revives again.
            board.replay();
            continue;
        }

        // A drop where the shape does not fit is refused and changes nothing.
        const int slot = PUB_GetRandWithRange(1, 3);
        if (const Shapes* s = board.getTrayShape(slot)) {
            const int r = PUB_GetRandWithRange(0, 9), c = PUB_GetRandWithRange(0, 9);
            // A random drop that happens to be legal is not played. A refused one leaves the board
            // and tray alone, so the options listed above still hold.
            if (!legal(board, *s, r, c)) {
                const std::vector<int> before = free_test::cellsOf(board);
                const int score = board.getScore();
                ASSERT_FALSE(board.isEffectiveMove(slot, r, c).placed);
                ASSERT_EQ(free_test::cellsOf(board), before);
                ASSERT_EQ(board.getScore(), score);
            }
        }

        // The range includes both ends, hence size - 1; the list cannot be empty here because the
        // branch above has dealt with that.
        const Move m = options[static_cast<size_t>(PUB_GetRandWithRange(0, static_cast<int>(options.size()) - 1))];
        const Shapes* shape = board.getTrayShape(m.slot);
        // Read before the move, because the slot no longer holds this shape afterwards.
        const int size = static_cast<int>(shape->cells.size());
        const int expectedLines = fullLinesAfter(free_test::cellsOf(board), *shape, m.row, m.column);
        const int scoreBefore = board.getScore();
        const FreeBoard::MoveResult result = board.isEffectiveMove(m.slot, m.row, m.column);
        ++moves;
        ASSERT_TRUE(result.placed);
        ASSERT_EQ(result.lines, expectedLines);
        // Four cells that complete one line gain 4 + 10 = 14; with two lines it is 4 + 30 = 34.
        const int gain = size + (expectedLines ? 5 * expectedLines * (expectedLines + 1) : 0);
        ASSERT_EQ(result.gained, gain);
        ASSERT_EQ(board.getScore(), scoreBefore + gain);
        ASSERT_GE(board.getBestScore(), board.getScore());
        for (int v : free_test::cellsOf(board)) ASSERT_TRUE(v >= 0 && v <= 5);
        ASSERT_EQ(fullLines(free_test::cellsOf(board)), 0) << "a full line left on the board";
        // Compared after the move, with lines cleared and any new tray dealt, so the model and the
        // independent list must agree on the same state.
        ASSERT_EQ(result.gameOver, legalMoves(board).empty());
    }
    // Guards against games that end almost at once: twelve games must take more than 36 moves
    // between them.
    EXPECT_GT(moves, 12 * 3);
}
