// Long seeded runs of four-computer classic games on the real game layer, with the game left
// and continued from its save and players removed at random moments (during moves too). Every
// game must reach the result board, ranking the players in the order they came home.
#include <algorithm>
#include <random>
#include <vector>

#include "classic_screen_support.h"
#include "engine/ui/Helper.h"

namespace {

using classic_screen::Record;

class ClassicLongRun : public classic_screen::Screen, public ::testing::WithParamInterface<int> {
protected:
    // Leaves the game and continues it from its save through the question.
    bool continueFromSave() {
        CFlyingChessScene* s = CFlyingChessScene::create();
        if (!s) return false;
        scene = s;
        driver.runScene(s);
        layer = s->GetGameLayer();
        if (!layer) return false;
        if (engine::Node* question = layer->getChildByName("ChoiceLayerName")) {
            engine::ui::Widget* yes = engine::ui::Helper::seekWidgetByTag(question, 0);
            if (!yes || !driver.tap(centreOf(yes))) return false;
        }
        return true;
    }

    // The colours home, in the order of their ranks.
    std::vector<int> homeByRank() const {
        std::vector<CFlyer*> home;
        for (CFlyer* f : layer->GetFlyers())
            if (f->IsSuccess()) home.push_back(f);
        std::sort(home.begin(), home.end(), [](CFlyer* a, CFlyer* b) { return a->GetRank() < b->GetRank(); });
        std::vector<int> colours;
        for (CFlyer* f : home) colours.push_back(f->GetColor());
        return colours;
    }
};

TEST_P(ClassicLongRun, EveryGameEndsWithRanksInTheOrderPlayersCameHome) {
    const int kGames = 30;
    for (int game = 0; game < kGames; ++game) {
        const long seed = 1000L * GetParam() + game;
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 events(static_cast<unsigned>(seed));
        classic_screen::ClearSave();
        PUB_SeedRandom(seed);
        CFlyDefaultCfg::GetInstance()->SetGameId(FLY_GAME_CLASSIC);
        ASSERT_TRUE(start(Record({1, 1, 1, 1}, static_cast<int>(seed % 3), FLY_TAKEOFF_56)));
        std::vector<int> arrived;
        bool over = false;
        const int maxFrames = 60 * 60 * 60;
        for (int frame = 0; frame < maxFrames && !over; ++frame) {
            const unsigned roll = events() % 6000;
            if (roll == 0) {
                ASSERT_TRUE(continueFromSave());
                // The save holds the game as of the last finished move.
                arrived = homeByRank();
            } else if (roll == 1 && layer->GetFlyers().size() > 2) {
                std::vector<int> playing;
                for (CFlyer* f : layer->GetFlyers())
                    if (!f->IsSuccess()) playing.push_back(f->GetColor());
                if (playing.size() > 1) {
                    layer->Pause(true);
                    layer->RemoveCb(10, {playing[events() % playing.size()]});
                }
            }
            driver.step(1);
            for (CFlyer* f : layer->GetFlyers())
                if (f->IsSuccess() && std::find(arrived.begin(), arrived.end(), f->GetColor()) == arrived.end())
                    arrived.push_back(f->GetColor());
            over = layer->getChildByName("FlyOverLayer") != nullptr;
        }
        ASSERT_TRUE(over) << "the game froze or never ended";
        for (size_t i = 0; i < arrived.size(); ++i) {
            const int colour = arrived[i];
            const auto flyers = layer->GetFlyers();
            auto it = std::find_if(flyers.begin(), flyers.end(), [colour](CFlyer* f) { return f->GetColor() == colour; });
            ASSERT_NE(it, flyers.end());
            EXPECT_EQ((*it)->GetRank(), static_cast<int>(i) + 1) << "colour " << colour;
        }
        EXPECT_EQ(arrived.size(), layer->GetFlyers().size() - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ClassicLongRun, ::testing::Range(1, 11));

}  // namespace
