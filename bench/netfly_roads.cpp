// Roads per second of the online rules over random positions, per variant: each iteration puts
// the sixteen planes on a prepared position and works out one move.
#include <benchmark/benchmark.h>

#include <vector>

#include "common/PUB_Random.h"
#include "netfly/NetFlyGameLogic.h"

namespace {

struct Position {
    int pos[FLY_COLOR_COUNT][FLY_COLOR_COUNT];
    int colour;
    int plane;
    int die;
};

std::vector<Position> positions(int model, size_t n) {
    // The fixed seed gives a variant the same positions on each run, so its timings can be
    // compared.
    PUB_SeedRandom(20261226);
    const int last = model == FLY_GAME_FIGHT ? NET_FLY_FIGHT_RING_LAST : NET_FLY_POS_GOAL - 1;
    std::vector<Position> out(n);
    for (Position& p : out) {
        // About one plane in three gets 0, the place BM_Roads takes off from; the others stand
        // anywhere from 1 to last.
        for (auto& row : p.pos)
            for (int& v : row) v = PUB_GetRandWithRange(0, 2) == 0 ? 0 : PUB_GetRandWithRange(1, last);
        p.colour = PUB_GetRandWithRange(0, 3);
        // Fight moves only planes 0 to 2, though all four of each colour are placed.
        p.plane = PUB_GetRandWithRange(0, model == FLY_GAME_FIGHT ? 2 : 3);
        p.die = PUB_GetRandWithRange(1, 6);
    }
    return out;
}

void BM_Roads(benchmark::State& state) {
    const int model = static_cast<int>(state.range(0));
    const std::vector<Position> board = positions(model, 4096);
    NetFlyGameLogic logic;
    logic.setGameModel(model);
    logic.setPlayerNum(4);
    size_t i = 0;
    for (auto _ : state) {
        const Position& p = board[i++ % board.size()];
        // Placing all sixteen planes again keeps the last action's moves out of this position; the
        // cost of placing them is part of the measured time.
        for (int c = 0; c < FLY_COLOR_COUNT; ++c)
            for (int k = 0; k < FLY_COLOR_COUNT; ++k) logic.getPlane(c, k)->setPos(p.pos[c][k]);
        logic.setCurPlayer(p.colour);
        logic.setDiceCount(p.die);
        logic.initActionRoad();
        // The die plays no part in this choice: a plane on 0 with a die of 3 still asks for a
        // take-off.
        const int action = p.pos[p.colour][p.plane] == 0 ? NetFlyGameLogic::ACTION_TAKEOFF : NetFlyGameLogic::ACTION_MOVE;
        benchmark::DoNotOptimize(logic.planeAction(p.colour, p.plane, action));
        benchmark::DoNotOptimize(logic.getActionRoad());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.SetLabel(model == FLY_GAME_CLASSIC ? "classic" : model == FLY_GAME_FIGHT ? "fight" : "Ludo");
}
BENCHMARK(BM_Roads)->Arg(FLY_GAME_CLASSIC)->Arg(FLY_GAME_FIGHT)->Arg(FLY_GAME_LUDO);

}  // namespace
