// Whole seeded games of the local aeroplane chess with four computer seats and no drawing, per
// second: the Ludo rules on their own (the model the Ludo screen drives), and the Ludo and classic
// game screens on the frame clock (the classic rules run as the planes' step actions, so they
// cannot be played without the frame loop). Each game is a new seed. The screens save after
// every move with an immediate, synced write; their writable folder is on a memory file system
// so that the figures are the rules' and the turn loops', not the disk's.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/PUB_Random.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "flychess/CFlyDefaultCfg.h"
#include "flychess/CFlyingChessLayer.h"
#include "flychess/CFlyingChessScene.h"
#include "flychess/CLudoLayer.h"
#include "flychess/CLudoScene.h"
#include "flychess/FlyChessSetting.h"
#include "flychess/FlyChessTexts.h"
#include "flychess/LudoGame.h"

namespace {

Fly_Chess_Setting_S FourComputers(int gameId) {
    Fly_Chess_Setting_S s;
    s.Reset();
    s.gameId = gameId;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) s.flyerType[c] = FLY_SEAT_COMPUTER;
    return s;
}

void BM_LudoRulesWholeGame(benchmark::State& state) {
    const Fly_Chess_Setting_S setting = FourComputers(FLY_GAME_LUDO);
    long seed = 1;
    long long rolls = 0;
    for (auto _ : state) {
        PUB_SeedRandom(seed++);
        LudoGame game;
        game.Play(setting);
        while (game.PlayRoll()) ++rolls;
        benchmark::DoNotOptimize(game.GetRank(0));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["rolls_per_game"] =
        benchmark::Counter(static_cast<double>(rolls) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LudoRulesWholeGame)->Unit(benchmark::kMicrosecond);

std::string resRoot() {
    if (const char* source = getenv("GAME_SOURCE_DIR")) return std::string(source) + "/res";
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/bench/")) + "/res";
}

// The engine with the chess resources, a writable folder in memory, no guides and no tips.
class ChessScreens {
public:
    ChessScreens() : driver(options()) {
        char pattern[] = "/dev/shm/bench-chess-XXXXXX";
        const char* made = mkdtemp(pattern);
        folder = made ? std::string(made) + "/" : std::string("/tmp/");
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(folder);
        files->setResourceRoot(resRoot());
        files->setSearchPaths({"FlyingChessSkin6", "FlyingChessSkin6/pub", "FlyingChessSkin6/en", "FlyingChessSkin6/zh"});
        InitLanguageFlychess();
        engine::UserDefault* settings = engine::UserDefault::getInstance();
        settings->setBoolForKey("GuideLudoTag", true);
        for (int code = 0; code < 9; ++code) {
            char key[16];
            snprintf(key, sizeof key, "Tip_%d", code);
            settings->setIntegerForKey(key, 0);
        }
        CFlyDefaultCfg::GetInstance()->SetGuideFly(0);
    }
    ~ChessScreens() {
        std::error_code ec;
        if (folder.rfind("/dev/shm/", 0) == 0) std::filesystem::remove_all(folder, ec);
    }

    // Frames until the result board is up; the frames stepped.
    long long playToResultBoard(engine::Node* layer) {
        long long frames = 0;
        while (!layer->getChildByName("FlyOverLayer") && frames < 60LL * 60 * 60) {
            driver.step(1);
            ++frames;
        }
        return frames;
    }

    engine::testing::TestDriver driver;

private:
    static engine::testing::DriverOptions options() {
        engine::testing::DriverOptions o;
        o.temporaryWritable = false;
        return o;
    }
    std::string folder;
};

template <typename Scene>
void PlayScreenGames(benchmark::State& state, int gameId) {
    ChessScreens screens;
    g_stArrSetting[gameId] = FourComputers(gameId);
    long seed = 1;
    long long frames = 0;
    for (auto _ : state) {
        PUB_SeedRandom(seed++);
        Scene* scene = Scene::create();
        if (!scene) {
            state.SkipWithError("the game screen cannot be built");
            return;
        }
        screens.driver.runScene(scene);
        frames += screens.playToResultBoard(scene->GetGameLayer());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_per_game"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}

void BM_LudoScreenWholeGame(benchmark::State& state) { PlayScreenGames<CLudoScene>(state, FLY_GAME_LUDO); }
BENCHMARK(BM_LudoScreenWholeGame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ClassicScreenWholeGame(benchmark::State& state) {
    PlayScreenGames<CFlyingChessScene>(state, FLY_GAME_CLASSIC);
}
BENCHMARK(BM_ClassicScreenWholeGame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
