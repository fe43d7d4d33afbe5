// Fetching a recorded alignment profile of 2500 points (three packets) through
// Alignment::RequestProfileData, and whole through FetchAlignmentRecording, against the
// virtual controller over loopback.

#include <benchmark/benchmark.h>

#include "bench/support/ConnectedController.h"
#include "orvmotion/Alignment.h"
#include "orvmotion/Recording.h"

namespace {

using Orvane::Motion::Alignment;

constexpr std::size_t kPoints = 2500;
constexpr std::size_t kPacketBytes = 1000 * 5 * sizeof(double);  // one packet on the wire

// One controller without models for the whole run, the link connected to it.
Orvane::Sim::VirtualController& Controller() {
    static auto controller = [] {
        auto made = OrvBench::StartConnectedController();
        Orvane::Sim::Recording recording;
        recording.headerValues = {1, 1, 1, 1, 1};
        for (std::size_t i = 0; i < kPoints; ++i) {
            const double x = static_cast<double>(i) * 0.01;
            recording.points.push_back({x, -x, 0.0, -20.0 - x, 5.0});
        }
        made->SetRecording(Orvane::Sim::RecordingKind::FieldSearch, 1, std::move(recording));
        return made;
    }();
    return *controller;
}

// All packets of the profile, as an application fetches it after a search.
void BM_FetchWholeProfile(benchmark::State& state) {
    Controller();
    Alignment unit(1);
    std::size_t packets = 0;
    for (auto _ : state) {
        const unsigned long count = unit.GetProfilePacketSumIndex(Alignment::FieldSearch);
        for (unsigned long packet = 1; packet <= count; ++packet) {
            benchmark::DoNotOptimize(unit.RequestProfileData(Alignment::FieldSearch, packet));
        }
        packets += count;
    }
    state.counters["packets"] = static_cast<double>(packets);
    state.counters["timePerPacket"] = benchmark::Counter(
        static_cast<double>(packets), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<std::int64_t>(packets * kPacketBytes));
}
BENCHMARK(BM_FetchWholeProfile)->Unit(benchmark::kMillisecond)->UseRealTime();

// One packet alone.
void BM_FetchOnePacket(benchmark::State& state) {
    Controller();
    Alignment unit(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(unit.RequestProfileData(Alignment::FieldSearch, 2));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPacketBytes));
}
BENCHMARK(BM_FetchOnePacket)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The whole recording with one header read: a handle, read and release per packet.
void BM_FetchRecording(benchmark::State& state) {
    Controller();
    std::size_t packets = 0;
    for (auto _ : state) {
        packets += Orvane::Motion::FetchAlignmentRecording(1, Alignment::FieldSearch).packets;
    }
    state.counters["timePerPacket"] = benchmark::Counter(
        static_cast<double>(packets), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<std::int64_t>(packets * kPacketBytes));
}
BENCHMARK(BM_FetchRecording)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
