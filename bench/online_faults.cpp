// The desktop host in an online classic match while the fake game server program does one fault
// to its stream at the fourth turn, then drops the link and comes back (bench/host_online_fault.txt
// plays through it): half a frame then silence, a frame split 1 s apart, 256 garbage bytes, a
// length of 2^31, a frame dripped a byte a second, a burst of 10,000 turn messages. The figures
// are the host's --frame-stats: the slowest frame update and the 99th percentile, in
// milliseconds; a frame that waited for the stream would show here as seconds.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "support/FakeFramePeer.h"
#include "support/FakeServerProgram.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

const char* const kFaults[] = {"half", "split", "garbage", "length", "drip", "burst"};

// "update us: median A, p99 B, max C" of the host's frame stats line.
bool updateFigures(const std::string& output, double* p99, double* max) {
    const std::string marker = "frame stats: ";
    const size_t line = output.rfind(marker);
    if (line == std::string::npos) return false;
    const size_t at = output.find("update us: ", line);
    if (at == std::string::npos) return false;
    double median = 0;
    return std::sscanf(output.c_str() + at, "update us: median %lf, p99 %lf, max %lf", &median, p99, max) == 3;
}

void BM_OnlineMatchFrameUpdateUnderAStreamFault(benchmark::State& state) {
    const std::string fault = kFaults[state.range(0)];
    state.SetLabel(fault);
    if (!getenv("GAME_BINARY_DIR")) setenv("GAME_BINARY_DIR", ".", 0);
    if (!getenv("GAME_SOURCE_DIR")) {
        const std::string here = __FILE__;
        setenv("GAME_SOURCE_DIR", here.substr(0, here.rfind("/bench/")).c_str(), 0);
    }
    for (auto _ : state) {
        support::TempDir dir("bench-faults");
        const uint16_t port = support::ClosedLoopbackPort();
        support::FakeServerProgram server({"--port", std::to_string(port), "--match", "110", "--seed", "7",
                                           "--near-end", "--computer-wait-ms", "400", "--drop-at-turn", "4",
                                           "--away-ms", "0", "--fault", fault});
        server.line();
        const std::string config = dir.path() + "online.cfg";
        std::ofstream(config) << "game_dispatcher_host=127.0.0.1\ngame_dispatcher_host_second=127.0.0.1\n"
                              << "dispatcher_port=" << port << "\n";
        const support::HostProcessResult r =
            support::playHostScript("bench/host_online_fault.txt", "NetFlyGameScene", 7, dir.path(),
                                    {"--config", config, "--frame-stats"});
        double p99 = 0, max = 0;
        if (r.status != 0 || !updateFigures(r.output, &p99, &max)) {
            state.SkipWithError(("the host script did not end well under " + fault).c_str());
            return;
        }
        state.counters["update_max_ms"] = max / 1000;
        state.counters["update_p99_ms"] = p99 / 1000;
    }
}
BENCHMARK(BM_OnlineMatchFrameUpdateUnderAStreamFault)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
