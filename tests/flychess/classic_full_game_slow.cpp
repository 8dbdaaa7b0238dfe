// Whole classic games of four computer seats, played on the frame clock to the result board.
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "classic_screen_support.h"
#include "flychess/CFlyOverLayer.h"

namespace {

using classic_screen::Record;

class FullGame : public classic_screen::Screen {
protected:
    struct Result {
        std::vector<std::string> trace;  // the board after every change: turn, die faces, places
        std::vector<int> ranks;          // by colour
        bool finished = false;
    };

    std::string snapshot() const {
        std::ostringstream out;
        out << layer->GetCurFlyerIndex() << ':';
        for (int c = 0; c < FLY_COLOR_COUNT; ++c) out << (layer->GetDice(c) ? layer->GetDice(c)->getFace() : 0);
        for (CFlyer* f : layer->GetFlyers())
            for (const CAirplane* p : f->GetPlanes()) out << ' ' << siteOf(p) << '/' << p->GetStatus();
        return out.str();
    }

    Result play(long seed, int level) {
        Result result;
        classic_screen::ClearSave();
        PUB_SeedRandom(seed);
        if (!start(Record({1, 1, 1, 1}, level, FLY_TAKEOFF_56))) return result;
        // About three hours of play at most; a game takes well under one.
        const int maxFrames = 60 * 60 * 60 * 3;
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (layer->getChildByName("FlyOverLayer")) {
                result.finished = true;
                break;
            }
            driver.step(1);
            std::string now = snapshot();
            if (result.trace.empty() || result.trace.back() != now) result.trace.push_back(std::move(now));
        }
        for (int c = 0; c < FLY_COLOR_COUNT; ++c) result.ranks.push_back(flyerOf(c)->GetRank());
        return result;
    }
};

TEST_F(FullGame, FourComputersPlayToTheResultBoardAndTheSameSeedPlaysTheSameGame) {
    const Result first = play(20240613, FLY_LEVEL_NORMAL);
    ASSERT_TRUE(first.finished);
    EXPECT_TRUE(layer->IsGameOver());

    // Three players came home in turn; the last one is ranked below them on the board.
    std::vector<int> ranks = first.ranks;
    std::sort(ranks.begin(), ranks.end());
    EXPECT_EQ(ranks, (std::vector<int>{0, 1, 2, 3}));
    auto* board = dynamic_cast<CFlyOverLayer*>(layer->getChildByName("FlyOverLayer"));
    ASSERT_NE(board, nullptr);
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        engine::Node* row = board->getChildByTag(c);
        ASSERT_NE(row, nullptr) << c;
        const int rank = first.ranks[static_cast<size_t>(c)] > 0 ? first.ranks[static_cast<size_t>(c)] : 4;
        EXPECT_EQ(row->getPosition(), CFlyOverLayer::RowPosition(rank)) << c;
    }

    // The save says the game is over, so the next visit starts a new one.
    std::vector<AirplaneInfo> saved;
    int index = 0, points = 0, over = 0;
    ASSERT_EQ(CGameData::GetInstance()->ReadData("GameData", saved, index, points, over), 0);
    EXPECT_EQ(over, 1);
    ASSERT_EQ(saved.size(), 16u);
    int homeByColour[FLY_COLOR_COUNT] = {};
    for (const AirplaneInfo& p : saved)
        if (p.status == CAirplane::STATUS_HOME) ++homeByColour[p.color];
    EXPECT_EQ(std::count(homeByColour, homeByColour + FLY_COLOR_COUNT, 4), 3);

    // Nothing moves on under the result board.
    const std::string last = snapshot();
    driver.advance(5.f);
    EXPECT_EQ(snapshot(), last);

    const Result again = play(20240613, FLY_LEVEL_NORMAL);
    ASSERT_TRUE(again.finished);
    EXPECT_EQ(again.ranks, first.ranks);
    ASSERT_EQ(again.trace.size(), first.trace.size());
    EXPECT_TRUE(again.trace == first.trace);

    const Result other = play(7, FLY_LEVEL_NORMAL);
    EXPECT_FALSE(other.trace == first.trace);
}

TEST_F(FullGame, EveryComputerLevelFinishesAGame) {
    for (int level : {FLY_LEVEL_EASY, FLY_LEVEL_HARD}) {
        const Result result = play(99 + level, level);
        EXPECT_TRUE(result.finished) << "level " << level;
    }
}

}  // namespace
