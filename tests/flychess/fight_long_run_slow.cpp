// Long seeded runs of four-human fight games on the real layer: dice and planes tapped at random
// moments (during moves too), players removed and the game left and continued at random. After
// every frame: a throw moves at most one plane of its colour and the barrier it bombs shoots back
// once, the turn goes only to the next playing seat and only after the seat threw (or lost it to
// a removal while nothing of its throw ran), and a continued game holds the position of the last
// finished move with a turn that was reached from it without a move.
#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "fight_screen_support.h"
#include "flychess/CChoiceLayer.h"
#include "flychess/CRemoveLayer.h"

namespace {

using fight_screen::Record;

struct PlaneView {
    int colour;
    int id;
    int hits;
    bool operator==(const PlaneView& o) const { return colour == o.colour && id == o.id && hits == o.hits; }
};

class FightLongRun : public fight_screen::Screen, public ::testing::WithParamInterface<int> {
protected:
    std::vector<PlaneView> planesNow() const {
        std::vector<PlaneView> out;
        for (const FightPlane* p : layer->GetBoard().GetPlanes()) out.push_back({p->colour, p->pos.id, p->hits});
        return out;
    }
    int kind(int colour) const { return layer->GetSetting().flyerType[colour]; }
    int playing() const {
        int n = 0;
        for (int c = 0; c < FLY_COLOR_COUNT; ++c) n += kind(c) != FLY_SEAT_EMPTY;
        return n;
    }
    int nextPlaying(int colour) const {
        for (int k = 1; k <= FLY_COLOR_COUNT; ++k)
            if (kind((colour + k) % FLY_COLOR_COUNT) != FLY_SEAT_EMPTY) return (colour + k) % FLY_COLOR_COUNT;
        return colour;
    }
    bool idle() const {
        return !layer->IsBusy() && !layer->IsTurnUnderWay() && layer->GetBoard().GetDicePoint() == -1;
    }
    // Leaves the game and comes back through the continue question; false when no game was
    // saved to continue (nothing has moved yet), and a new game started.
    bool continueFromSave() {
        CFlyFightScene* s = CFlyFightScene::create(0);
        EXPECT_NE(s, nullptr);
        scene = s;
        driver.runScene(s);
        layer = s->GetGameLayer();
        auto* choice = dynamic_cast<CChoiceLayer*>(layer->getChildByName("ChoiceLayerName"));
        if (!choice) return false;
        engine::Node* yes = choice->getBgSprite()->getChildByTag(CChoiceLayer::CHOICE_CONTINUE);
        const engine::Size size = yes->getContentSize();
        EXPECT_TRUE(driver.tap(yes->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2))));
        return true;
    }
    void tapNode(engine::Node* node) {
        if (node && node->getParent()) driver.tap(node->getParent()->convertToWorldSpace(node->getPosition()));
    }
};

TEST_P(FightLongRun, OneThrowMovesOnePlaneNoSeatLosesATurnAndAContinueResumesTheLastMove) {
    const int kGames = 8;
    for (int game = 0; game < kGames; ++game) {
        const long seed = 30000L + 100L * GetParam() + game;
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 events(static_cast<unsigned>(seed));
        fight_screen::ClearSave();
        PUB_SeedRandom(seed);
        ASSERT_NE(start(Record({0, 0, 0, 0}, static_cast<int>(seed % 3))), nullptr);

        // The position of the last finished move and the turns reached from it without a move.
        std::vector<PlaneView> savedPlanes = planesNow();
        const std::vector<PlaneView> newGamePlanes = savedPlanes;
        std::set<int> savedTurns = {layer->GetBoard().GetCurColour()};
        int turn = layer->GetBoard().GetCurColour();
        bool thrown = false;
        int lastDice = -1;
        // Every plane at the end of the last frame, and when the throw began.
        using Planes = std::map<const FightPlane*, PlaneView>;
        auto planesByState = [this]() {
            Planes out;
            for (const FightPlane* p : layer->GetBoard().GetPlanes()) out[p] = {p->colour, p->pos.id, p->hits};
            return out;
        };
        Planes last = planesByState();
        Planes atThrow;
        int thrower = -1;
        // The throw since atThrow moved at most one plane of its colour, and a bombed barrier
        // shot back once.
        auto checkThrow = [&](const Planes& now, int frame) {
            int movedOwn = 0;
            int enemyHits = 0;
            for (const auto& entry : now) {
                auto it = atThrow.find(entry.first);
                if (it == atThrow.end()) continue;
                if (entry.second.colour == thrower)
                    movedOwn += entry.second.id != it->second.id;
                else
                    enemyHits += entry.second.hits - it->second.hits;
            }
            EXPECT_LE(movedOwn, 1) << "one throw moved " << movedOwn << " planes of colour " << thrower << ", frame "
                                   << frame;
            EXPECT_LE(enemyHits, 1) << "one throw bombed twice, frame " << frame;
        };
        bool leaveWhenIdle = false;
        bool over = false;
        const int maxFrames = 60 * 60 * 40;
        for (int frame = 0; frame < maxFrames && !over; ++frame) {
            const unsigned roll = events() % 4000;
            FightBoard& board = layer->GetBoard();
            if (roll < 300) {
                if (CLudoDiceSprite* die = layer->GetDice(board.GetCurColour())) tapNode(die);
            } else if (roll < 700) {
                const std::vector<CFeiJi*>& all = layer->GetPlanes();
                if (!all.empty()) tapNode(all[events() % all.size()]);
            } else if (roll == 700 && playing() > 2 && !board.IsFinished()) {
                const int colour = static_cast<int>(events() % FLY_COLOR_COUNT);
                if (kind(colour) != FLY_SEAT_EMPTY) {
                    const int before = board.GetCurColour();
                    const bool underWay = layer->IsTurnUnderWay();
                    layer->setPause(true);
                    layer->RemoveCb(CRemoveLayer::REMOVE_CONFIRM, {colour});
                    const int after = board.GetCurColour();
                    if (colour == before || !underWay) {
                        EXPECT_EQ(after, nextPlaying(before)) << "frame " << frame;
                    } else {
                        EXPECT_EQ(after, before) << "a removal passed a turn under way, frame " << frame;
                    }
                    if (after != before) {
                        turn = after;
                        thrown = false;
                    }
                }
            } else if (roll == 701) {
                leaveWhenIdle = true;
            }
            if (leaveWhenIdle && idle()) {
                leaveWhenIdle = false;
                if (!continueFromSave()) {
                    ASSERT_TRUE(savedPlanes == newGamePlanes) << "the game was not saved, frame " << frame;
                    savedPlanes = planesNow();
                    savedTurns = {layer->GetBoard().GetCurColour()};
                }
                EXPECT_TRUE(planesNow() == savedPlanes) << "the continued board is not the last move's, frame " << frame;
                EXPECT_EQ(savedTurns.count(layer->GetBoard().GetCurColour()), 1u)
                    << "the continued turn " << layer->GetBoard().GetCurColour() << " was never reached, frame " << frame;
                turn = layer->GetBoard().GetCurColour();
                thrown = false;
                lastDice = -1;
                atThrow.clear();
                last = planesByState();
                savedTurns = {turn};
            }
            driver.step(1);
            over = layer->getChildByName("FlyOverLayer") != nullptr;
            FightBoard& now = layer->GetBoard();

            const int dice = now.GetDicePoint();
            if ((lastDice == -1 && dice != -1) || over) {
                // A take-off of the new throw may have begun this frame: the old throw ends with
                // the last frame.
                checkThrow(over ? planesByState() : last, frame);
                atThrow = last;
                thrower = now.GetCurColour();
                thrown = true;
            }
            lastDice = dice;
            last = planesByState();

            if (now.GetCurColour() != turn) {
                EXPECT_TRUE(thrown) << "colour " << turn << " lost its turn, frame " << frame;
                EXPECT_EQ(now.GetCurColour(), nextPlaying(turn)) << "frame " << frame;
                turn = now.GetCurColour();
                thrown = false;
            }
            if (idle()) {
                const std::vector<PlaneView> planes = planesNow();
                if (!(planes == savedPlanes)) {
                    savedPlanes = planes;
                    savedTurns.clear();
                }
                savedTurns.insert(now.GetCurColour());
            }
        }
        ASSERT_TRUE(over) << "the game froze or never ended";
        leave();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FightLongRun, ::testing::Range(1, 11));

}  // namespace
