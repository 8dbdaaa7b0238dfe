// Whole Ludo games of computer seats, played on the frame clock to the result board.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/Helper.h"
#include "flychess/CFlyOverLayer.h"
#include "ludo_screen_support.h"

namespace {

using ludo_screen::Record;

class LudoFullGame : public ludo_screen::Screen {
protected:
    struct Result {
        // Equal neighbours are stored once, so the trace records the order of changes and not how
        // many frames each state lasted.
        std::vector<std::string> trace;  // the board after every change: turn, die faces, cells
        bool finished = false;
    };

    // The string is the turn's colour, a colon, one face per colour and then the index of each
    // existing piece. A seat without a die shows face 0, and missing pieces are left out, so games
    // with fewer players give shorter strings.
    std::string snapshot() const {
        const LudoGame& game = layer->GetGame();
        std::ostringstream out;
        out << game.GetCurColour() << ':';
        for (int c = 0; c < FLY_COLOR_COUNT; ++c) out << (layer->GetDice(c) ? layer->GetDice(c)->getFace() : 0);
        for (int c = 0; c < FLY_COLOR_COUNT; ++c)
            for (int n = 0; n < 4; ++n)
                if (game.Piece(c, n).exists) out << ' ' << game.Piece(c, n).index;
        return out.str();
    }

    Result play(long seed, const Fly_Chess_Setting_S& record) {
        Result result;
        // The seed is set before the start, so random numbers drawn while the game is being set up
        // are repeatable as well.
        PUB_SeedRandom(seed);
        // A failed start returns with finished still false, which the callers' assertions catch.
        if (!start(record)) return result;
        // An hour of play at most; a game takes a few minutes.
        for (int frame = 0; frame < 60 * 60 * 60; ++frame) {
            if (layer->getChildByName("FlyOverLayer")) {
                result.finished = true;
                break;
            }
            // Stepping a single frame between snapshots keeps changes on different frames from
            // being merged into one trace entry.
            driver.step(1);
            std::string now = snapshot();
            if (result.trace.empty() || result.trace.back() != now) result.trace.push_back(std::move(now));
        }
        return result;
    }
};

TEST_F(LudoFullGame, FourComputersPlayToTheResultBoardAndTheSameSeedPlaysTheSameGame) {
    const Result first = play(20240613, Record({1, 1, 1, 1}));
    ASSERT_TRUE(first.finished);
    EXPECT_TRUE(layer->GetGame().IsGameOver());
    EXPECT_TRUE(layer->IsPaused());
    EXPECT_GT(first.trace.size(), 100u);

    int ranks[4];
    layer->GetGame().GameRanks(ranks);
    // A copy is sorted because ranks must stay indexed by colour for the row and badge checks
    // below. Sorted, it has to read 1 to 4, so no rank is missing or shared.
    std::vector<int> sorted(ranks, ranks + 4);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4}));
    auto* board = dynamic_cast<CFlyOverLayer*>(layer->getChildByName("FlyOverLayer"));
    ASSERT_NE(board, nullptr);
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        engine::Node* row = board->getChildByTag(c);
        ASSERT_NE(row, nullptr) << c;
        // Rows are tagged by colour but placed by rank: if colour 2 finished first, the row tagged
        // 2 stands at RowPosition(1).
        EXPECT_EQ(row->getPosition(), CFlyOverLayer::RowPosition(ranks[c])) << c;
    }
    // The first two finishers wear their badges.
    for (int c = 0; c < FLY_COLOR_COUNT; ++c)
        EXPECT_EQ(layer->GetSeatBox(c)->getChildrenCount(), ranks[c] <= 2 ? 2u : 1u) << c;

    // The save says the game is over, so the next visit starts a new one.
    Ludo_Data_S record;
    ASSERT_TRUE(saved(&record));
    EXPECT_EQ(record.state, LUDO_STATE_OVER);

    const Result second = play(20240613, Record({1, 1, 1, 1}));
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.trace, first.trace) << "the same seed must play the same game";

    // "Again" restarts Ludo under the board.
    board = dynamic_cast<CFlyOverLayer*>(layer->getChildByName("FlyOverLayer"));
    // The board was looked up again because the second play started a new game, and the earlier
    // pointer belonged to the first one.
    engine::ui::Widget* again = engine::ui::Helper::seekWidgetByTag(board, CFlyOverLayer::OVER_AGAIN);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(driver.tap(centreOf(again)));
    driver.step(1);
    EXPECT_EQ(layer->getChildByName("FlyOverLayer"), nullptr);
    EXPECT_FALSE(layer->IsPaused());
    EXPECT_FALSE(layer->GetGame().IsGameOver());
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) EXPECT_EQ(layer->GetGame().Piece(c, 0).index, -1);
    driver.advance(5);
    // The front of the trace is the board one frame after a start, so a restarted game that stood
    // still in that position would fail here.
    EXPECT_NE(snapshot(), second.trace.front()) << "the new game is played";
}

TEST_F(LudoFullGame, TwoAndThreeComputerGamesOfEveryLevelFinish) {
    // Kind 1 is a computer and 2 an empty seat, so the first row is a game of two and the others
    // are games of three.
    const struct {
        std::vector<int> kinds;
        int level;
    } table[] = {{{1, 2, 1, 2}, FLY_LEVEL_EASY}, {{2, 1, 1, 1}, FLY_LEVEL_NORMAL}, {{1, 1, 2, 1}, FLY_LEVEL_HARD}};
    for (const auto& t : table) {
        SCOPED_TRACE(t.level);
        // Adding the level to the seed gives each level its own run of random numbers, still the
        // same every time the test runs.
        ASSERT_TRUE(play(5 + t.level, Record(t.kinds, t.level, FLY_TAKEOFF_246)).finished);
        int ranks[4];
        layer->GetGame().GameRanks(ranks);
        // Only seats that played get a rank above 0: for {1, 2, 1, 2} those are colours 0 and 2.
        for (int c = 0; c < FLY_COLOR_COUNT; ++c) EXPECT_EQ(ranks[c] > 0, t.kinds[static_cast<size_t>(c)] != 2) << c;
    }
}

}  // namespace
