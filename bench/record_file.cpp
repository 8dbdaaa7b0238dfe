// The record file's two ways of writing: what one deferred write costs the caller, what one
// immediate write costs, and how many disk writes a burst of deferred writes turns into.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "common/CFileRD.h"
#include "engine/FileUtils.h"
#include "support/FileReplaceCounter.h"

namespace {

// One scratch writable folder for the whole run.
const std::string& scratchFolder()
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-record-XXXXXX").string();
        std::string made = ::mkdtemp(&pattern[0]) != nullptr ? pattern + "/" : std::string("/tmp/");
        engine::FileUtils::getInstance()->setWritablePath(made);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchFolder(), ec);
        });
        return made;
    }();
    return folder;
}

std::string payload(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        s[i] = static_cast<char>(i * 7);
    }
    return s;
}

void BM_Write_v2_OneCall(benchmark::State& state)
{
    scratchFolder();
    const std::string data = payload(static_cast<size_t>(state.range(0)));
    CFileRD file("bench_v2.dat");
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.Write_v2(data.data(), static_cast<int>(data.size()), true));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Write_v2_OneCall)->Arg(64)->Arg(1024)->Arg(16384);

void BM_Write_OneCall(benchmark::State& state)
{
    scratchFolder();
    const std::string data = payload(static_cast<size_t>(state.range(0)));
    CFileRD file("bench_write.dat");
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.Write(data.data(), static_cast<int>(data.size()), true));
    }
}
BENCHMARK(BM_Write_OneCall)->Arg(1024)->Unit(benchmark::kMicrosecond);

// A burst of 1,000 deferred writes, as a game saving on every step of a fast sequence, spread
// evenly over the argument's milliseconds (0: back to back), and the disk writes it causes up
// to the closing of the file ("disk_writes" per burst; a few is the goal, not one per call).
void BM_Write_v2_BurstOf1000(benchmark::State& state)
{
    const std::string& folder = scratchFolder();
    const std::string data = payload(1024);
    const auto spread = std::chrono::microseconds(state.range(0) * 1000);
    double bursts = 0, diskWrites = 0, burstMs = 0;
    for (auto _ : state) {
        support::FileReplaceCounter writes(folder, "bench_burst.dat");
        {
            CFileRD file("bench_burst.dat");
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < 1000; ++i) {
                while (std::chrono::steady_clock::now() < start + spread * i / 1000) {
                }
                file.Write_v2(data.data(), static_cast<int>(data.size()), false);
            }
            burstMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }  // closing writes what is left
        diskWrites += writes.count();
        bursts += 1;
    }
    state.counters["disk_writes"] = benchmark::Counter(diskWrites / bursts);
    state.counters["burst_ms"] = benchmark::Counter(burstMs / bursts);
}
BENCHMARK(BM_Write_v2_BurstOf1000)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
