// Whole fight games of four computer seats, played on the frame clock to the result board.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fight_screen_support.h"
#include "flychess/CFlyOverLayer.h"

namespace {

using fight_screen::Record;

class FightFullGame : public fight_screen::Screen {
protected:
    struct Result {
        std::vector<std::string> trace;  // the board after every change: turn, die value, cells, hits
        std::vector<PaiMing> ranks;
        bool finished = false;
    };

    std::string snapshot() const {
        std::ostringstream out;
        FightBoard& board = layer->GetBoard();
        out << board.GetCurColour() << ':' << board.GetDicePoint();
        for (const CFeiJi* p : layer->GetPlanes()) out << ' ' << p->getPos().id << '/' << p->getHits();
        return out.str();
    }

    Result play(long seed) {
        Result result;
        fight_screen::ClearSave();
        PUB_SeedRandom(seed);
        if (!start(Record({1, 1, 1, 1}))) return result;
        // An hour of play at most; a game takes minutes.
        const int maxFrames = 60 * 60 * 60;
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (layer->getChildByName("FlyOverLayer")) {
                result.finished = true;
                break;
            }
            driver.step(1);
            std::string now = snapshot();
            if (result.trace.empty() || result.trace.back() != now) result.trace.push_back(std::move(now));
        }
        result.ranks = layer->GetBoard().GetRankList();
        return result;
    }
};

TEST_F(FightFullGame, FourComputersPlayToTheResultBoardAndTheSameSeedPlaysTheSameGame) {
    const Result first = play(20240613);
    ASSERT_TRUE(first.finished);
    FightBoard& board = layer->GetBoard();
    ASSERT_EQ(first.ranks.size(), 4u);
    // The winner has the winning hit count; the others follow by their hits.
    EXPECT_GE(first.ranks[0].hits, 3);
    for (size_t i = 1; i + 1 < first.ranks.size(); ++i) EXPECT_GE(first.ranks[i].hits, first.ranks[i + 1].hits);
    for (const PaiMing& row : first.ranks) EXPECT_EQ(board.CalcHitCountBy(row.colour), row.hits);
    auto* over = dynamic_cast<CFlyOverLayer*>(layer->getChildByName("FlyOverLayer"));
    ASSERT_NE(over, nullptr);
    for (size_t i = 0; i < first.ranks.size(); ++i) {
        engine::Node* row = over->getChildByTag(first.ranks[i].colour);
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row->getPosition(), CFlyOverLayer::RowPosition(static_cast<int>(i) + 1));
    }

    // Nothing moves on under the result board.
    const std::string last = snapshot();
    driver.advance(5.f);
    EXPECT_EQ(snapshot(), last);
    leave();
    // The save says the game is over, so the next visit starts a new one.
    FightFlyData saved;
    ASSERT_TRUE(fight_screen::ReadSave(&saved));
    EXPECT_EQ(saved.state, FIGHT_SAVE_OVER);

    const Result again = play(20240613);
    ASSERT_TRUE(again.finished);
    ASSERT_EQ(again.trace.size(), first.trace.size());
    EXPECT_TRUE(again.trace == first.trace);
    leave();

    const Result other = play(7);
    EXPECT_TRUE(other.finished);
    EXPECT_FALSE(other.trace == first.trace);
}

}  // namespace
