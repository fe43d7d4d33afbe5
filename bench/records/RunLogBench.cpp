// The run log on a SQLite file in the temporary folder:
//   BM_WriteRun: Begin and Finish of a run with a 10,000-point profile; the counter
//     bytes_per_run is the file's growth a run (WAL checkpointed).
//   BM_ListRuns / BM_CountRuns: a page of 100 and the count, among 100,000 runs.
//     records_bench --benchmark_filter=List   (filling the log takes a while, once)

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "orvmotion/RunLog.h"

namespace {

using Orvane::Motion::RunLog;
using Orvane::Motion::RunRecord;

std::filesystem::path Fresh(const std::string& name) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("orvmotion-bench-" + name + "-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(path);
    return path / "runs.sqlite";
}

RunRecord Run(std::size_t points) {
    RunRecord run;
    run.station = "bench";
    run.netId = "127.0.0.1.1.1";
    run.controllerVersion = "1.3.11";
    run.kind = "flat";
    run.unit = 1;
    run.started = std::chrono::system_clock::now();
    for (int i = 0; i < 29; ++i) run.parameters.push_back({"axisParam" + std::to_string(i), 1.5, "µm"});
    run.tags = {{"serial", "SN-1"}};
    run.ended = run.started + std::chrono::seconds(3);
    run.statusName = "Completed";
    run.powerAfter = -20.0;
    Orvane::Motion::RunProfile profile;
    profile.kind = "PeakSearchX";
    for (std::size_t i = 0; i < points; ++i) {
        const double x = -10.0 + 0.002 * static_cast<double>(i);
        profile.points.push_back({x, 0.25, 0.0, -20.0 - x * x * 0.5, 1.0 + 0.001 * x});
    }
    run.profiles = {profile};
    return run;
}

void BM_WriteRun(benchmark::State& state) {
    const auto path = Fresh("write");
    auto log = RunLog::Open(path.string());
    RunRecord run = Run(10'000);
    std::int64_t runs = 0;
    for (auto _ : state) {
        run.id = log->Begin(run);
        log->Finish(run);
        ++runs;
    }
    log.reset();  // closing checkpoints the WAL into the file
    state.counters["bytes_per_run"] =
        static_cast<double>(std::filesystem::file_size(path)) / static_cast<double>(runs);
    std::filesystem::remove_all(path.parent_path());
}
BENCHMARK(BM_WriteRun)->Unit(benchmark::kMillisecond);

std::unique_ptr<RunLog> HundredThousand() {
    static const auto path = Fresh("list");
    auto log = RunLog::Open(path.string());
    if (log->Count({}) < 100'000) {
        RunRecord run = Run(0);
        run.profiles.clear();
        for (int i = 0; i < 100'000; ++i) {
            run.unit = 1 + i % 2;
            run.started = std::chrono::system_clock::now() - std::chrono::seconds(100'000 - i);
            run.id = log->Begin(run);
        }
    }
    return log;
}

void BM_ListRuns(benchmark::State& state) {
    auto log = HundredThousand();
    Orvane::Motion::RunFilter filter;
    filter.limit = 100;
    filter.unit = 2;
    for (auto _ : state) benchmark::DoNotOptimize(log->List(filter));
}
BENCHMARK(BM_ListRuns)->Unit(benchmark::kMillisecond);

void BM_CountRuns(benchmark::State& state) {
    auto log = HundredThousand();
    for (auto _ : state) benchmark::DoNotOptimize(log->Count({}));
}
BENCHMARK(BM_CountRuns)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
