// Whole seeded games of the local aeroplane chess with four computer seats and no drawing, per
// second: the Ludo rules on their own (the model the Ludo screen drives), and the Ludo, classic and
// fight game screens on the frame clock (the classic and fight rules run as the planes' step
// actions, so they cannot be played without the frame loop; the classic screen is also played with longer frames,
// which is as fast as its rules can go). Each game is a new seed. The screens save after every
// move, synced on the record file's writer; their writable folder is on a memory file system so
// that the figures are the rules' and the turn loops', not the disk's. The online rules play whole
// simulated games per variant: the computer's choice, the road, the turn hand-over (a fight match,
// which has no goal, ends at three planes shot down).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/PUB_Random.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "flychess/CFlyDefaultCfg.h"
#include "flychess/CFlyFightLayer.h"
#include "flychess/CFlyFightScene.h"
#include "flychess/CFlyingChessLayer.h"
#include "flychess/CFlyingChessScene.h"
#include "flychess/CLudoLayer.h"
#include "flychess/CLudoScene.h"
#include "flychess/FlyChessSetting.h"
#include "flychess/FlyChessTexts.h"
#include "flychess/LudoGame.h"
#include "netfly/FlyPlaneAI.h"
#include "netfly/NetFlyGameLogic.h"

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
        // The fight variant's rule tips and its task dialog.
        settings->setBoolForKey("Fight_Tip_all", false);
        for (int code = 0; code < 8; ++code) {
            char key[16];
            snprintf(key, sizeof key, "Fight_Tip_%d", code);
            settings->setBoolForKey(key, false);
        }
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
void PlayScreenGames(benchmark::State& state, int gameId, Scene* (*make)(), float frameSeconds = 1.0f / 60) {
    ChessScreens screens;
    engine::Director::getInstance()->setAnimationInterval(frameSeconds);
    g_stArrSetting[gameId] = FourComputers(gameId);
    long seed = 1;
    long long frames = 0;
    for (auto _ : state) {
        PUB_SeedRandom(seed++);
        Scene* scene = make();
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

void BM_LudoScreenWholeGame(benchmark::State& state) {
    PlayScreenGames<CLudoScene>(state, FLY_GAME_LUDO, [] { return CLudoScene::create(); });
}
BENCHMARK(BM_LudoScreenWholeGame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The argument is the frame's length in milliseconds.
void BM_ClassicScreenWholeGame(benchmark::State& state) {
    PlayScreenGames<CFlyingChessScene>(state, FLY_GAME_CLASSIC, [] { return CFlyingChessScene::create(); },
                                       static_cast<float>(state.range(0)) / 1000.f);
}
BENCHMARK(BM_ClassicScreenWholeGame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Arg(16)->Arg(50)->Arg(100);

// The fight rules also run as step actions; a game ends at three planes shot down.
void BM_FightScreenWholeGame(benchmark::State& state) {
    PlayScreenGames<CFlyFightScene>(state, FLY_GAME_FIGHT, [] { return CFlyFightScene::create(0); });
}
BENCHMARK(BM_FightScreenWholeGame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The fight ring has no goal: the server ends a fight match, and a fight win is three planes shot
// down, as in the local variant (the match screen's win display asks for more than two).
constexpr int kFightShotsToWin = 3;

bool fightWon(const NetFlyGameLogic& logic) {
    if (logic.getGameModel() != FLY_GAME_FIGHT) return false;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c)
        if (logic.getStrikeNum(c) >= kFightShotsToWin) return true;
    return false;
}

// A whole online match of four computers on the online rules.
void BM_OnlineRulesWholeGame(benchmark::State& state) {
    const int model = static_cast<int>(state.range(0));
    long seed = 1;
    long long moves = 0, finished = 0;
    for (auto _ : state) {
        PUB_SeedRandom(seed++);
        NetFlyGameLogic logic;
        logic.setGameModel(model);
        logic.setPlayerNum(4);
        const int colours[FLY_COLOR_COUNT] = {0, 1, 2, 3};
        logic.setPlayerColor(colours);
        logic.setFirstPlayer(0);
        FlyPlaneAI ai;
        ai.setModel(model);
        ai.setPlayerNum(4);
        const int planes = logic.getPlaneNum();
        ai.setPlaneNum(planes);
        for (int turn = 0; turn < 20000; ++turn) {
            const int colour = logic.getCurPlayer();
            const int die = logic.rollDiceCount();
            logic.setDiceCount(die);
            for (int c = 0; c < FLY_COLOR_COUNT; ++c)
                for (int k = 0; k < planes; ++k) ai.setPlaneStatus(c, k, logic.getPlane(c, k)->getPos(), model);
            ai.setCurPlayer(colour);
            const int plane = ai.getBestMovePlane(die);
            if (plane >= 0) {
                logic.saveLastPos();
                logic.initActionRoad();
                const int action = logic.getPlane(colour, plane)->getPos() == 0 ? NetFlyGameLogic::ACTION_TAKEOFF
                                                                                : NetFlyGameLogic::ACTION_MOVE;
                benchmark::DoNotOptimize(logic.planeAction(colour, plane, action));
                ++moves;
            }
            if (logic.nextPlayer(plane, false) == NetFlyGameLogic::NEXT_GAME_OVER || fightWon(logic)) {
                ++finished;
                break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["moves_per_game"] =
        benchmark::Counter(static_cast<double>(moves) / static_cast<double>(state.iterations()));
    // A match still open after the turn bound is counted as played, not as finished.
    state.counters["finished"] = benchmark::Counter(static_cast<double>(finished) / static_cast<double>(state.iterations()));
    state.SetLabel(model == FLY_GAME_CLASSIC ? "classic" : model == FLY_GAME_FIGHT ? "fight" : "Ludo");
}
BENCHMARK(BM_OnlineRulesWholeGame)->Unit(benchmark::kMicrosecond)->Arg(FLY_GAME_CLASSIC)->Arg(FLY_GAME_FIGHT)->Arg(FLY_GAME_LUDO);

}  // namespace
