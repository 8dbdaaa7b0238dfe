// Time per command of the score service: 1,000 queued best values, each one better than the
// cached one, drained against the fake score server on loopback (a fresh connection, the
// exchange and the cache lookup and write per command). The queue is run by the worker's own
// pass on the benchmark's thread, so the worker's idle sleep is not counted.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "netlib/CCmdManager.h"
#include "services/CGameBaseInfo.h"
#include "services/CNetOper.h"
#include "support/FakeScoreServer.h"
#include "support/TempDir.h"

namespace {

constexpr int kQueued = 1000;

void BM_DrainQueuedBestValues(benchmark::State& state)
{
    support::TempDir writable("bench-score");
    engine::FileUtils::getInstance()->setWritablePath(writable.path());
    engine::UserDefault::getInstance()->setFilePath("");
    support::FakeScoreServer server;
    CCmdManager client("127.0.0.1", server.Port());
    CNetOper* oper = CNetOper::GetInstance();
    oper->SetCmdManager(&client);
    CGameBaseInfo::ResetForNewRun(24);
    CGameBaseInfo::SaveGameFlag(7);

    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int i = 0; i < kQueued; ++i) {
            _best_value row;
            std::memset(&row, 0, sizeof row);
            row.mode = i;
            row.value = round;
            std::strcpy(row.name, "rank");
            row.order = '1';
            CGameBaseInfo::SendCmdForSetBestValue(&row, 1);
        }
        state.ResumeTiming();
        while (oper->RunNextCmd()) {
        }
    }
    const size_t expected = static_cast<size_t>(state.iterations()) * kQueued;
    if (server.Requests(3).size() != expected)
        state.SkipWithError("not every best value reached the server");
    state.SetItemsProcessed(static_cast<int64_t>(expected));
    state.counters["per_command"] =
        benchmark::Counter(static_cast<double>(expected), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    oper->SetCmdManager(nullptr);
}
BENCHMARK(BM_DrainQueuedBestValues)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
