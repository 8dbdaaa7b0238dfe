// Long seeded runs of four-human Ludo games on the real layer: dice and pieces tapped at random
// moments (during moves too), players removed and the game left and continued at any moment.
// After every frame: a roll moves at most one piece of its colour, no two pieces of a colour
// share an unprotected cell, the turn goes only to the next playing seat and only after the seat
// rolled (or was removed), and a continued game is the game that was left (a move under way
// counted as ended).
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/Helper.h"
#include "flychess/CChoiceLayer.h"
#include "flychess/CRemoveLayer.h"
#include "ludo_screen_support.h"

namespace {

using ludo_screen::Record;

class LudoLongRun : public ludo_screen::Screen, public ::testing::WithParamInterface<int> {
protected:
    // Everything a continue must bring back.
    static std::string state(const LudoGame& game) {
        std::ostringstream out;
        out << "turn " << game.GetCurColour() << " value " << game.GetDicePoint() << " sixes "
            << game.GetSixCount(game.GetCurColour()) << " players " << game.GetPlayers() << " |";
        for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
            out << ' ' << game.GetSeatKind(c) << '/' << game.GetRank(c) << ':';
            for (int n = 0; n < LUDO_PIECES; ++n) {
                const LudoPiece& p = game.Piece(c, n);
                if (p.exists) out << ' ' << p.index << (p.movable ? "*" : "");
            }
        }
        return out.str();
    }
    // The game as the save must hold it: a move under way counts as ended.
    std::string expectedAfterLeaving() const {
        LudoGame game = layer->GetGame();
        const int cur = game.GetCurColour();
        for (int n = 0; n < LUDO_PIECES; ++n) {
            CLudoFeijiSprite* piece = layer->GetPiece(cur, n);
            if (piece && piece->getNumberOfRunningActionsByTag(CLudoLayer::kMoveTag) > 0) game.Hit(n);
        }
        return state(game);
    }
    int nextPlaying(int colour) const {
        const LudoGame& game = layer->GetGame();
        for (int k = 1; k < FLY_COLOR_COUNT; ++k) {
            const int c = (colour + k) % FLY_COLOR_COUNT;
            if (game.HasPieces(c) && !game.IsFinishedBy(c)) return c;
        }
        return colour;
    }
    // Two pieces of one colour on an unprotected route cell, which the die rule prevents.
    std::string sharedCell() const {
        const LudoGame& game = layer->GetGame();
        for (int c = 0; c < FLY_COLOR_COUNT; ++c)
            for (int a = 0; a < LUDO_PIECES; ++a)
                for (int b = a + 1; b < LUDO_PIECES; ++b) {
                    const LudoPiece& p = game.Piece(c, a);
                    const LudoPiece& q = game.Piece(c, b);
                    if (!p.exists || !q.exists || p.index != q.index || p.index < 0 || p.index >= LUDO_HOME_INDEX) continue;
                    const Ludo_Path_S& cell = LudoRouteCell(c, p.index);
                    if (cell.safe == 0) return "colour " + std::to_string(c) + " twice on cell " + std::to_string(cell.id);
                }
        return "";
    }
    // Leaves the game and comes back through the continue question (a game not saved yet, with
    // nothing rolled, comes back as a new game).
    bool continueFromSave() {
        CLudoScene* s = CLudoScene::create();
        if (!s) return false;
        scene = s;
        driver.runScene(s);
        layer = s->GetGameLayer();
        if (!layer) return false;
        auto* choice = dynamic_cast<CChoiceLayer*>(layer->getChildByName("ChoiceLayerName"));
        return !choice || driver.tap(centreOf(choice->getBgSprite()->getChildByTag(CChoiceLayer::CHOICE_CONTINUE)));
    }
};

TEST_P(LudoLongRun, OneRollMovesOnePieceNoSeatLosesATurnAndAContinueIsTheGameLeft) {
    const int kGames = 6;
    for (int game = 0; game < kGames; ++game) {
        const long seed = 30200L + 100L * GetParam() + game;
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 events(static_cast<unsigned>(seed));
        Ludo_Data_S over{};
        over.state = LUDO_STATE_OVER;
        save(over);
        PUB_SeedRandom(seed);
        ASSERT_NE(start(Record({0, 0, 0, 0}, FLY_LEVEL_NORMAL, static_cast<int>(seed % 3))), nullptr);

        int turn = layer->GetGame().GetCurColour();
        bool rolled = false;
        int lastValue = -1;
        // Every piece's index (-2 for none) at the end of the last frame, and when the roll came.
        using Board = std::vector<int>;
        auto indices = [this]() {
            Board out;
            for (int c = 0; c < FLY_COLOR_COUNT; ++c)
                for (int n = 0; n < LUDO_PIECES; ++n) {
                    const LudoPiece& p = layer->GetGame().Piece(c, n);
                    out.push_back(p.exists ? p.index : -2);
                }
            return out;
        };
        Board last = indices();
        Board atRoll;
        int roller = -1;
        // The roll since atRoll moved at most one piece of its colour (pieces sent home aside).
        auto checkRoll = [&](const Board& now, int frame) {
            if (roller < 0) return;
            int moved = 0;
            for (int n = 0; n < LUDO_PIECES; ++n) {
                const size_t k = static_cast<size_t>(LUDO_PIECES * roller + n);
                if (now[k] >= 0 && now[k] != atRoll[k]) ++moved;
            }
            EXPECT_LE(moved, 1) << "one roll moved " << moved << " pieces of colour " << roller << ", frame " << frame;
        };
        bool finished = false;
        const int maxFrames = 60 * 60 * 40;
        for (int frame = 0; frame < maxFrames && !finished; ++frame) {
            const unsigned roll = events() % 4000;
            const int cur = layer->GetGame().GetCurColour();
            if (roll < 300) {
                if (CLudoDiceSprite* die = layer->GetDice(cur)) driver.tap(centreOf(die));
            } else if (roll < 700) {
                const int colour = static_cast<int>(events() % FLY_COLOR_COUNT);
                if (CLudoFeijiSprite* piece = layer->GetPiece(colour, static_cast<int>(events() % LUDO_PIECES)))
                    driver.tap(centreOf(piece));
            } else if (roll == 700 && layer->GetGame().GetPlayers() > 2 && !layer->GetGame().IsGameOver()) {
                const int colour = static_cast<int>(events() % FLY_COLOR_COUNT);
                if (layer->GetGame().HasPieces(colour) && !layer->GetGame().IsFinishedBy(colour)) {
                    layer->RemoveCb(CRemoveLayer::REMOVE_CONFIRM, {colour});
                    const int after = layer->GetGame().GetCurColour();
                    EXPECT_EQ(after, colour == cur ? nextPlaying(cur) : cur) << "frame " << frame;
                    if (after != cur) {
                        checkRoll(indices(), frame);
                        roller = -1;
                        turn = after;
                        rolled = false;
                    }
                }
            } else if (roll == 701 && !layer->GetGame().IsGameOver()) {
                const std::string left = expectedAfterLeaving();
                ASSERT_TRUE(continueFromSave());
                EXPECT_EQ(state(layer->GetGame()), left) << "frame " << frame;
                turn = layer->GetGame().GetCurColour();
                rolled = layer->GetGame().GetDicePoint() != -1;
                lastValue = layer->GetGame().GetDicePoint();
                roller = -1;
                last = indices();
            }
            driver.step(1);
            finished = layer->getChildByName("FlyOverLayer") != nullptr;
            const LudoGame& now = layer->GetGame();

            const int value = now.GetDicePoint();
            if (lastValue == -1 && value != -1) {
                // The new roll's move may have begun this frame: the old roll ends with the last frame.
                checkRoll(last, frame);
                roller = now.GetCurColour();
                atRoll = last;
                rolled = true;
            }
            lastValue = value;
            if (now.GetCurColour() != turn) {
                EXPECT_TRUE(rolled) << "colour " << turn << " lost its turn, frame " << frame;
                EXPECT_EQ(now.GetCurColour(), nextPlaying(turn)) << "frame " << frame;
                turn = now.GetCurColour();
                rolled = false;
            }
            last = indices();
            const std::string shared = sharedCell();
            ASSERT_EQ(shared, "") << "frame " << frame;
        }
        checkRoll(indices(), maxFrames);
        ASSERT_TRUE(finished) << "the game froze or never ended";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, LudoLongRun, ::testing::Range(1, 11));

}  // namespace
