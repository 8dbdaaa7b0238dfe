// The desktop host as a player starts it: the start-up to the end of the first frame (with and
// without the Java part; without it the app ends before its first frame), the exit after the last
// frame, and the classic mid-game script's frame
// times from --frame-stats (update and drawing, median, p99 and max; the update also apart for the
// game screen's frames of play, and for the frames that build or enter a screen). Then each game's
// host script the same way (play p99 and max, drawing median), and long runs of the heavier
// screens to drawing's median and the peak memory after 1,000 and 5,000 frames.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/HostProcess.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    bool ok = false;
    double totalMs = 0;     // spawn to exit
    double exitMs = 0;      // the frame stats line to exit
    std::string statsLine;  // after "frame stats: "
    long maxRssKb = 0;      // the host's peak memory
};

std::string sourceDir() {
    if (const char* source = getenv("GAME_SOURCE_DIR")) return source;
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/bench/"));
}

// Runs the host with its standard error read here line by line; standard output is dropped.
Run runHost(std::vector<std::string> args) {
    Run run;
    char pattern[] = "/tmp/bench-host-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) return run;
    args.insert(args.begin(), support::hostBinaryPath());
    args.insert(args.end(), {"--writable", std::string(dir) + "/w", "--snapshot-dir", dir, "--frame-stats"});
    int fds[2];
    if (pipe(fds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return run;
    }
    FILE* err = fdopen(fds[0], "r");
    Clock::time_point statsAt = start;
    char line[4096];
    const std::string mark = "host: frame stats: ";
    while (err && fgets(line, sizeof line, err)) {
        const std::string text(line);
        if (text.rfind(mark, 0) == 0) {
            statsAt = Clock::now();
            run.statsLine = text.substr(mark.size());
        }
    }
    int status = 0;
    struct rusage usage = {};
    wait4(pid, &status, 0, &usage);
    const Clock::time_point end = Clock::now();
    run.maxRssKb = usage.ru_maxrss;
    if (err) fclose(err);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !run.statsLine.empty();
    run.totalMs = std::chrono::duration<double, std::milli>(end - start).count();
    run.exitMs = std::chrono::duration<double, std::milli>(end - statsAt).count();
    return run;
}

// The argument: 0 without the Java part, 1 with it.
void BM_HostStartUpAndExit(benchmark::State& state) {
    const bool java = state.range(0) != 0;
    double exitMs = 0, worstExitMs = 0, startMs = 0;
    for (auto _ : state) {
        std::vector<std::string> args = {"--headless", "--frames", "1"};
        if (!java) args.push_back("--no-java");
        const Run run = runHost(args);
        if (!run.ok) {
            state.SkipWithError("the host run failed");
            return;
        }
        state.SetIterationTime(run.totalMs / 1000);
        exitMs += run.exitMs;
        startMs += run.totalMs - run.exitMs;
        if (run.exitMs > worstExitMs) worstExitMs = run.exitMs;
    }
    // Spawn to the frame stats line: start-up and the one frame (without Java, the app's end).
    state.counters["start_ms"] = startMs / static_cast<double>(state.iterations());
    state.counters["exit_ms"] = exitMs / static_cast<double>(state.iterations());
    state.counters["exit_ms_max"] = worstExitMs;
    state.SetLabel(java ? "with Java" : "without Java");
}
BENCHMARK(BM_HostStartUpAndExit)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Reads "median M, p99 P, max X" after "WHAT us: " (its first place) in the stats line, as
// counters named after key.
void countersOf(benchmark::State& state, const std::string& line, const std::string& what, const std::string& key) {
    const size_t at = line.find(what + " us: ");
    double median = 0, p99 = 0, max = 0;
    if (at != std::string::npos &&
        sscanf(line.c_str() + at + what.size() + 5, "median %lf, p99 %lf, max %lf", &median, &p99, &max) == 3) {
        state.counters[key + "_median_us"] = median;
        state.counters[key + "_p99_us"] = p99;
        state.counters[key + "_max_us"] = max;
    }
}

// Runs the host once an iteration, timing each run; false (the benchmark skipped) when one fails.
bool runTimed(benchmark::State& state, const std::vector<std::string>& args, Run* run) {
    for (auto _ : state) {
        *run = runHost(args);
        if (!run->ok) {
            state.SkipWithError("the host run failed");
            return false;
        }
        state.SetIterationTime(run->totalMs / 1000);
    }
    return true;
}

void BM_ClassicMidGameFrames(benchmark::State& state) {
    Run run;
    if (!runTimed(state, {"--headless", "--seed", "7", "--script", sourceDir() + "/tests/flychess/host_classic_midgame.txt"},
                  &run))
        return;
    countersOf(state, run.statsLine, "update", "update");
    countersOf(state, run.statsLine, "draw", "draw");
    // The game screen's frames after it was built: the script's play.
    countersOf(state, run.statsLine, "frames, update", "play_update");
    double changeMax = 0;
    int changes = 0;
    const size_t at = run.statsLine.find(" scene changes, update us max ");
    const size_t from = run.statsLine.rfind("; ", at);
    if (at != std::string::npos && from != std::string::npos &&
        sscanf(run.statsLine.c_str() + from + 2, "%d scene changes, update us max %lf", &changes, &changeMax) == 2) {
        state.counters["scene_changes"] = changes;
        state.counters["scene_change_update_max_us"] = changeMax;
    }
    state.counters["exit_ms"] = run.exitMs;
}
BENCHMARK(BM_ClassicMidGameFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

struct GameScript {
    const char* game;
    const char* script;
    const char* scene;  // "" from the start menu
    long seed;
};

// Each game's host script, as its host test plays it.
const GameScript kGameScripts[] = {
    {"classic", "tests/flychess/host_classic_midgame.txt", "", 7},
    {"fight", "tests/flychess/host_fight_midgame.txt", "", 7},
    {"ludo", "tests/flychess/host_ludo_midgame.txt", "", 7},
    {"dragdrop", "tests/blocks/dragdrop/host_free.txt", "", 2026},
    {"popping", "tests/blocks/popping/host_popping.txt", "PlayScene", 7},
    {"fallsquares", "tests/blocks/fallsquares/host_fallsquares.txt", "CFallSquareScene", 2028},
    {"hexline", "tests/blocks/hexline/host_hexline.txt", "CHexagonScene", 2027},
    {"capsule", "tests/blocks/capsule/host_capsule.txt", "CMarioScene", 7},
    {"tetromino", "tests/blocks/tetromino/host_tetromino.txt", "CTetrisGameScene", 7},
    {"addone", "tests/addone/host_addone.txt", "", 7},
    {"hexcover", "tests/hexcover/host_hexcover.txt", "QorvexGameScene", 7},
    {"pathlink", "tests/pathlink/host_pathlink.txt", "", 7},
    {"coin_games", "tests/services/host_coin_games.txt", "CNewChooseScene", 5},
};

void BM_GameScriptFrames(benchmark::State& state, const GameScript& game) {
    std::vector<std::string> args = {"--headless", "--seed", std::to_string(game.seed), "--script",
                                     sourceDir() + "/" + game.script};
    if (*game.scene) args.insert(args.end(), {"--scene", game.scene});
    Run run;
    if (!runTimed(state, args, &run)) return;
    countersOf(state, run.statsLine, "frames, update", "play_update");
    countersOf(state, run.statsLine, "draw", "draw");
}

// A screen left running for many frames: drawing's cost and the memory it keeps.
void BM_ScreenLongRun(benchmark::State& state, const char* scene) {
    Run run;
    if (!runTimed(state, {"--headless", "--seed", "7", "--scene", scene, "--frames", std::to_string(state.range(0))},
                  &run))
        return;
    countersOf(state, run.statsLine, "draw", "draw");
    state.counters["max_rss_mb"] = static_cast<double>(run.maxRssKb) / 1024;
}

const bool kGamesRegistered = [] {
    for (const GameScript& game : kGameScripts)
        benchmark::RegisterBenchmark((std::string("BM_GameScriptFrames/") + game.game).c_str(), BM_GameScriptFrames,
                                     game)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    for (const char* scene : {"FreeScene", "RankScene", "CMarioScene", "CFallSquareScene"})
        benchmark::RegisterBenchmark((std::string("BM_ScreenLongRun/") + scene).c_str(), BM_ScreenLongRun, scene)
            ->Arg(1000)
            ->Arg(5000)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    return true;
}();

}  // namespace
