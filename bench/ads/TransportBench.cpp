// The read triple of the link (handle by name, read 440 bytes by handle, release) against
// the virtual controller over loopback, next to the floor: three raw TCP round trips of the
// same sizes against a trivial echo server. Prints the medians of both and their ratio after
// the run; use --benchmark_repetitions=N --benchmark_enable_random_interleaving=true on a
// busy machine so that both see the same load.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsApi.h"
#include "bench/support/EchoServer.h"
#include "orvmotion/AdsRoute.h"
#include "sim/VirtualController.h"

namespace {

constexpr const char* kSymbol = "Main.machine.aggregateStatus";
constexpr unsigned long kReadLength = 440;

// Frame sizes of the triple on the wire (AMS/TCP + AMS header = 38 bytes).
constexpr std::size_t kNameLength = 29;  // kSymbol with its NUL
struct RoundTrip {
    std::uint32_t request;
    std::uint32_t answer;
};
constexpr std::array<RoundTrip, 3> kTripleSizes{{
    {38 + 16 + kNameLength, 38 + 8 + 4},  // handle by name
    {38 + 12, 38 + 8 + kReadLength},      // read by handle
    {38 + 12 + 4, 38 + 4},                // release
}};

// Keeps the real time per iteration of both benchmarks (their median when repeated) for the
// summary line.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!single && !median) continue;
            const double micros = run.GetAdjustedRealTime() *
                                  benchmark::GetTimeUnitMultiplier(benchmark::kMicrosecond) /
                                  benchmark::GetTimeUnitMultiplier(run.time_unit);
            (run.run_name.function_name == "BM_TcpFloor" ? floorMicros : tripleMicros) = micros;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double floorMicros = 0;
    double tripleMicros = 0;
};

void BM_TcpFloor(benchmark::State& state) {
    OrvBench::EchoServer server;
    OrvBench::EchoClient client(server.Port());
    for (auto _ : state) {
        for (const RoundTrip& trip : kTripleSizes) client.RoundTrip(trip.request, trip.answer);
    }
}

void BM_ReadTriple(benchmark::State& state) {
    Orvane::Sim::ControllerConfig config;
    Orvane::Sim::VirtualController controller(config);
    controller.Start();
    Orvane::Motion::Ads::AddRoute(config.netId.data(), "127.0.0.1", controller.Port());
    AmsAddr address{};
    std::memcpy(address.netId.b, config.netId.data(), 6);
    address.port = 851;
    const long port = AdsPortOpenEx();
    char name[kNameLength];
    std::memcpy(name, kSymbol, kNameLength);
    std::array<std::uint8_t, kReadLength> value{};
    long failures = 0;
    for (auto _ : state) {
        std::uint32_t handle = 0;
        unsigned long read = 0;
        failures += AdsSyncReadWriteReqEx2(port, &address, ADSIGRP_SYM_HNDBYNAME, 0, 4, &handle,
                                           kNameLength, name, &read) != 0;
        failures += AdsSyncReadReqEx2(port, &address, ADSIGRP_SYM_VALBYHND, handle, kReadLength,
                                      value.data(), &read) != 0;
        failures += AdsSyncWriteReqEx(port, &address, ADSIGRP_SYM_RELEASEHND, 0, 4, &handle) != 0;
    }
    if (failures != 0) state.SkipWithError("a request of the triple failed");
    AdsPortCloseEx(port);
    controller.Stop();
}

BENCHMARK(BM_TcpFloor)->UseRealTime();
BENCHMARK(BM_ReadTriple)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.tripleMicros > 0 && reporter.floorMicros > 0) {
        std::printf("read triple %.1f us, TCP floor %.1f us, ratio %.2f (target <= 1.15)\n",
                    reporter.tripleMicros, reporter.floorMicros,
                    reporter.tripleMicros / reporter.floorMicros);
    }
    return 0;
}
