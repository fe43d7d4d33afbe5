// The link against the virtual controller over loopback: a state query on a fresh
// snapshot, one command write, one profile packet, one whole recording.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

#include "bench/support/ConnectedController.h"
#include "link/AdsConnection.h"

namespace {

// One controller without models for the whole run, the link connected to it.
Orvane::Sim::VirtualController& Controller() {
    static auto controller = [] {
        auto made = OrvBench::StartConnectedController();
        OrvBench::SetCountingProfile(*made, 1, 10000);
        return made;
    }();
    return *controller;
}

// Includes the status read the link makes whenever its snapshot is 10 ms old, amortised
// over the calls in between: what an application polling one axis pays.
void BM_FindAxisState(benchmark::State& state) {
    Controller();
    auto& link = AdsConnection::GetInstance();
    const std::size_t readsBefore = Controller().ReadCount("Main.machine.aggregateStatus");
    std::uint64_t axis = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(link.FindAxisState(axis));
        axis = axis % 12 + 1;
    }
    if (state.thread_index() == 0) {
        state.counters["statusReads"] = static_cast<double>(
            Controller().ReadCount("Main.machine.aggregateStatus") - readsBefore);
    }
}
BENCHMARK(BM_FindAxisState)->Threads(1)->Threads(8)->UseRealTime();

void BM_WriteCommand(benchmark::State& state) {
    Controller();
    auto& link = AdsConnection::GetInstance();
    std::array<std::uint8_t, 16> record{};
    record[0] = 1;
    record[2] = 3;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        link.WriteCommand("Main.machine.axisCompCommand", record.data(), record.size());
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
    // Time per command over the 2 ms settle time.
    state.counters["ratioToSettle"] =
        took.count() / static_cast<double>(state.iterations()) / kCommandSettleTime.count();
}
BENCHMARK(BM_WriteCommand)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Three loopback round trips (handle, read, release) of a small read: the command's cost
// besides its settle pause.
void BM_CheckedRead(benchmark::State& state) {
    Controller();
    auto& link = AdsConnection::GetInstance();
    std::array<std::uint8_t, 102> buffer{};
    for (auto _ : state) link.CheckedRead("Main.machine.systemInfo", buffer.data(), 102);
}
BENCHMARK(BM_CheckedRead)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_ProfilePacket(benchmark::State& state) {
    Controller();
    auto& link = AdsConnection::GetInstance();
    std::uint64_t packet = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(link.RequestProfileData(1, packet));
        packet = packet % 10 + 1;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 40000);
}
BENCHMARK(BM_ProfilePacket)->UseRealTime()->Unit(benchmark::kMicrosecond);

// One header read, then the ten packets of 40,000 bytes each by handle.
void BM_FetchRecording(benchmark::State& state) {
    Controller();
    auto& link = AdsConnection::GetInstance();
    for (auto _ : state) benchmark::DoNotOptimize(link.FetchProfileRecording(1));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 400000);
}
BENCHMARK(BM_FetchRecording)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
