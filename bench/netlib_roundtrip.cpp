// Request/reply time of the framed client on loopback with a 200-byte payload, on a
// kept connection (the game server) and on a fresh client per request (the services).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "netlib/VYKClient.h"
#include "support/FakeFramePeer.h"

namespace {

void BM_RoundTripKeptConnection(benchmark::State& state)
{
    support::FakeFramePeer peer;
    VYKClient client("127.0.0.1", peer.Port());
    if (!client.Connected()) {
        state.SkipWithError("no connection to the fake peer");
        return;
    }
    const std::vector<char> payload(200, 'p');
    std::vector<char> request;
    for (auto _ : state) {
        request = payload;  // the send scrambles in place
        char* out = nullptr;
        int outLen = 0;
        bool ok = client.SendAndRecv(request.data(), static_cast<int>(request.size()), &out, &outLen);
        std::unique_ptr<char[]> reply(out);
        if (!ok) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(reply.get());
    }
}
BENCHMARK(BM_RoundTripKeptConnection)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RoundTripFreshClient(benchmark::State& state)
{
    support::FakeFramePeer peer;
    const std::vector<char> payload(200, 'p');
    std::vector<char> request;
    for (auto _ : state) {
        VYKClient client("127.0.0.1", peer.Port());
        request = payload;
        char* out = nullptr;
        int outLen = 0;
        bool ok = client.SendAndRecv(request.data(), static_cast<int>(request.size()), &out, &outLen);
        std::unique_ptr<char[]> reply(out);
        if (!ok) {
            state.SkipWithError("exchange failed");
            break;
        }
    }
}
BENCHMARK(BM_RoundTripFreshClient)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

// Processor time of a wait for a frame that does not come (a silent peer, 20 ms limit): with the
// wait in poll the CPU column stays near zero against the real time.
void BM_IdleWaitForAFrame(benchmark::State& state)
{
    support::FakeFramePeer peer;
    VYKClient client("127.0.0.1", peer.Port());
    if (!client.Connected()) {
        state.SkipWithError("no connection to the fake peer");
        return;
    }
    for (auto _ : state) {
        char* out = nullptr;
        int outLen = 0;
        client.RecvAllData(&out, &outLen, 20);
        std::unique_ptr<char[]> frame(out);
    }
}
BENCHMARK(BM_IdleWaitForAFrame)->UseRealTime()->Iterations(20);
