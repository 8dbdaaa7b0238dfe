// The app's exit while both rating threads wait on servers that accepted their requests and never
// answer: the user-area lookup over HTTP (read time-out 5 s) and the rating configuration over the
// framed client (reply wait 5 s). The figure is the exit path's stop of the threads; the goal is
// 100 ms at most.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "android/launcher/JvmLauncher.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "netlib/HostLookupSettings.h"
#include "netlib/NetLibSettings.h"
#include "netlib/ServiceHostSettings.h"
#include "shell/ReputationSettings.h"
#include "shell/VykReputation.h"
#include "support/FakeFramePeer.h"
#include "support/FakeHttpServer.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_QuitWhileRatingRequestsWaitOnSilentServers(benchmark::State& state) {
    if (!jvm::start()) {
        state.SkipWithError("no Java VM");
        return;
    }
    support::TempDir dir("bench-exit");
    engine::FileUtils::getInstance()->setWritablePath(dir.path());
    engine::UserDefault::getInstance()->setFilePath(dir.path() + "UserDefault.sqlite");
    support::FakeFramePeer peer;
    peer.SetHandler([](const support::Bytes&) { return support::PeerAction::Silence(); });
    support::FakeHttpServer http([](const support::HttpRequestSeen&) { return support::HttpAnswer::Hold(); });
    NetLibSettings net = GetNetLibSettings();
    net.onlineParamPort = peer.Port();
    SetNetLibSettings(net);
    ServiceHostSettings hosts;
    hosts.onlineParamHost = "127.0.0.1";
    SetServiceHostSettings(hosts);
    HostLookupSettings lookup = GetHostLookupSettings();
    lookup.baseAddress = "http://127.0.0.1:" + std::to_string(support::ClosedLoopbackPort()) + "/";
    lookup.waitForFileMs = 20;
    SetHostLookupSettings(lookup);
    ReputationSettings rating;
    rating.adServerUrl = http.url("");
    rating.areaWaits = 0;
    SetReputationSettings(rating);

    for (auto _ : state) {
        const size_t framedBefore = peer.Requests().size();
        const size_t httpBefore = http.requests().size();
        VYK_SynReputationOnlineConfig();
        const Clock::time_point until = Clock::now() + std::chrono::seconds(5);
        while ((peer.Requests().size() == framedBefore || http.requests().size() == httpBefore) &&
               Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // both well inside their waits
        const Clock::time_point start = Clock::now();
        VYK_StopReputationOnlineConfig();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    engine::UserDefault::getInstance()->close();
    engine::UserDefault::getInstance()->setFilePath("");
}
BENCHMARK(BM_QuitWhileRatingRequestsWaitOnSilentServers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
