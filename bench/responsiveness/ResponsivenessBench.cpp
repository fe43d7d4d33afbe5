// The responsiveness table in one run: each row measured against its baseline (solo call
// rate, a plain sleep_for, a single thread, a raw socket pair), rounds interleaved, median
// and spread printed beside the target. Run: responsiveness_bench [rounds] (default 5).

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsApi.h"
#include "bench/support/ConnectedController.h"
#include "bench/support/CpuTime.h"
#include "bench/support/EchoServer.h"
#include "link/AdsConnection.h"
#include "orvmotion/AxisComponents.h"
#include "sim/StandardModels.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr char kAxisCommand[] = "Main.machine.axisCompCommand";
constexpr char kStatus[] = "Main.machine.aggregateStatus";

// One measured value per round of a row; the row's summary is the median and the range.
struct Row {
    std::string what;
    std::string unit;
    std::string target;
    std::vector<double> values{};  // filled by the measurement
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Calls `call` on `threads` threads for `duration`; returns calls per second of thread 0,
// its worst latency and the CPU time per call over all threads.
struct QueryRun {
    double callsPerSecond = 0;
    double worstMs = 0;
    double cpuNsPerCall = 0;
};

QueryRun RunQueries(int threads, Clock::duration duration, const std::function<void()>& call) {
    std::vector<QueryRun> runs(static_cast<std::size_t>(threads));
    std::vector<long> calls(runs.size());
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            const auto cpuBegin = OrvBench::CpuTime(false);
            const auto begin = Clock::now();
            const auto end = begin + duration;
            Clock::duration worst{};
            long count = 0;
            for (auto now = begin; now < end; ++count) {
                call();
                const auto after = Clock::now();
                worst = std::max(worst, after - now);
                now = after;
            }
            const double cpu = static_cast<double>((OrvBench::CpuTime(false) - cpuBegin).count());
            runs[t] = {count / Seconds(duration).count(),
                       std::chrono::duration<double, std::milli>(worst).count(), cpu / count};
            calls[t] = count;
        });
    }
    for (auto& worker : workers) worker.join();
    QueryRun total = runs[0];
    double cpu = 0;
    long all = 0;
    for (std::size_t t = 0; t < runs.size(); ++t) {
        cpu += runs[t].cpuNsPerCall * calls[t];
        all += calls[t];
    }
    total.cpuNsPerCall = cpu / all;
    return total;
}

void QueryUnderCommands(Row& latency, Row& rate) {
    Orvane::Motion::AxisComponents axis(1);
    const auto query = [&] { (void)axis.GetActualPosition(); };
    const QueryRun solo = RunQueries(1, 1s, query);
    std::atomic<bool> stop{false};
    std::thread commands([&] {
        std::array<std::uint8_t, 16> record{};
        while (!stop.load()) {
            AdsConnection::GetInstance().WriteCommand(kAxisCommand, record.data(), 16);
        }
    });
    const QueryRun loaded = RunQueries(1, 2s, query);
    stop.store(true);
    commands.join();
    latency.values.push_back(loaded.worstMs);
    rate.values.push_back(loaded.callsPerSecond / solo.callsPerSecond);
}

void StatusCpu(Row& one, Row& eight, Row& ratio) {
    Orvane::Motion::AxisComponents axis(1);
    const auto query = [&] { (void)axis.GetStatus(); };
    const QueryRun single = RunQueries(1, 500ms, query);
    const QueryRun many = RunQueries(8, 500ms, query);
    one.values.push_back(single.cpuNsPerCall);
    eight.values.push_back(many.cpuNsPerCall);
    ratio.values.push_back(many.cpuNsPerCall / single.cpuNsPerCall);
}

void SettlePause(Row& sleepRatio, Row& commandRatio, Row& cpu) {
    auto& link = AdsConnection::GetInstance();
    const auto settle = std::chrono::milliseconds(link.GetSettleTime());
    constexpr int kCount = 200;
    auto begin = Clock::now();
    for (int i = 0; i < kCount; ++i) std::this_thread::sleep_for(settle);
    sleepRatio.values.push_back(Seconds(Clock::now() - begin) / kCount / Seconds(settle));
    std::array<std::uint8_t, 16> record{};
    const auto cpuBegin = OrvBench::CpuTime(false);
    begin = Clock::now();
    for (int i = 0; i < kCount; ++i) link.WriteCommand(kAxisCommand, record.data(), 16);
    const Seconds took = Clock::now() - begin;
    commandRatio.values.push_back(took / kCount / Seconds(settle));
    cpu.values.push_back(100.0 * Seconds(OrvBench::CpuTime(false) - cpuBegin) / took);
}

// The link's read triple as the transport sends it, `count` times.
long ReadTriples(AmsAddr address, int count) {
    const long port = AdsPortOpenEx();
    char name[sizeof kStatus];
    std::memcpy(name, kStatus, sizeof kStatus);
    std::array<std::uint8_t, 440> value{};
    long failures = 0;
    for (int i = 0; i < count; ++i) {
        std::uint32_t handle = 0;
        unsigned long read = 0;
        failures += AdsSyncReadWriteReqEx2(port, &address, ADSIGRP_SYM_HNDBYNAME, 0, 4, &handle,
                                           sizeof name, name, &read) != 0;
        failures += AdsSyncReadReqEx2(port, &address, ADSIGRP_SYM_VALBYHND, handle, value.size(),
                                      value.data(), &read) != 0;
        failures += AdsSyncWriteReqEx(port, &address, ADSIGRP_SYM_RELEASEHND, 0, 4, &handle) != 0;
    }
    AdsPortCloseEx(port);
    return failures;
}

double RawTriplesPerSecond(int count) {
    OrvBench::EchoServer server;
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), server.Port()});
    socket.set_option(asio::ip::tcp::no_delay(true));
    std::vector<std::uint8_t> buffer(64 * 1024);
    const auto begin = Clock::now();
    for (int i = 0; i < count; ++i) {
        OrvBench::EchoRoundTrip(socket, buffer, 38 + 16 + sizeof kStatus, 38 + 12);
        OrvBench::EchoRoundTrip(socket, buffer, 38 + 12, 38 + 8 + 440);
        OrvBench::EchoRoundTrip(socket, buffer, 38 + 16, 38 + 4);
    }
    return count / Seconds(Clock::now() - begin).count();
}

void Triples(AmsAddr address, Row& ratio, Row& scaling, Row& switches) {
    constexpr int kCount = 3000;
    const double raw = RawTriplesPerSecond(kCount);
    auto begin = Clock::now();
    ReadTriples(address, kCount);
    const double single = kCount / Seconds(Clock::now() - begin).count();
    ratio.values.push_back(raw / single);

    constexpr int kThreads = 16;
    const long switchesBefore = OrvBench::ContextSwitches();
    begin = Clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] { ReadTriples(address, kCount / kThreads); });
    }
    for (auto& thread : threads) thread.join();
    const double shared = kCount / Seconds(Clock::now() - begin).count();
    scaling.values.push_back(shared / single);
    switches.values.push_back(static_cast<double>(OrvBench::ContextSwitches() - switchesBefore) /
                              kCount);
}

void ProfilePackets(Row& packet) {
    constexpr int kCount = 40;
    OrvBench::EchoServer server;
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), server.Port()});
    socket.set_option(asio::ip::tcp::no_delay(true));
    std::vector<std::uint8_t> buffer(64 * 1024);
    auto begin = Clock::now();
    for (int i = 0; i < kCount; ++i) OrvBench::EchoRoundTrip(socket, buffer, 50, 40000);
    const Seconds raw = (Clock::now() - begin) / kCount;
    auto& link = AdsConnection::GetInstance();
    begin = Clock::now();
    for (int i = 0; i < kCount; ++i) (void)link.RequestProfileData(1, i % 10 + 1);
    packet.values.push_back(raw / ((Clock::now() - begin) / kCount));
}

void IdleController(Row& idle) {
    Orvane::Sim::ControllerConfig config;
    Orvane::Sim::VirtualController controller(config);
    for (auto& model : Orvane::Sim::MakeStandardModels()) controller.AddModel(std::move(model));
    controller.Start();
    std::this_thread::sleep_for(300ms);  // past the start-up ticks
    const auto cpuBegin = OrvBench::CpuTime(true);
    const auto begin = Clock::now();
    std::this_thread::sleep_for(2s);
    idle.values.push_back(100.0 * Seconds(OrvBench::CpuTime(true) - cpuBegin) /
                          Seconds(Clock::now() - begin));
    controller.Stop();
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    auto controller = OrvBench::StartConnectedController();
    Orvane::Sim::Recording recording;
    for (int i = 0; i < 10000; ++i) {
        const double x = i;
        recording.points.push_back({x, x + 1, x + 2, x + 3, x + 4});
    }
    controller->SetRecording(Orvane::Sim::RecordingKind::Profile, 1, std::move(recording));
    AmsAddr address{};
    std::memcpy(address.netId.b, controller->Config().netId.data(), 6);
    address.port = 851;

    Row latency{"worst GetActualPosition while commands run", "ms", "<= 10"};
    Row rate{"  its call rate against solo", "x", ">= 0.80"};
    Row cpuOne{"GetStatus CPU per call, 1 thread", "ns", "<= 60"};
    Row cpuEight{"GetStatus CPU per call, 8 threads", "ns", "<= 200"};
    Row cpuRatio{"  8 threads against 1", "x", "-"};
    Row sleepRatio{"plain sleep_for(2 ms) against 2 ms", "x", "(baseline)"};
    Row commandRatio{"one command against the 2 ms settle time", "x", "<= 1.05"};
    Row commandCpu{"  CPU of back-to-back commands", "% core", "< 5"};
    Row tripleRatio{"read triple against raw TCP (quiet)", "x", "<= 1.15"};
    Row scaling{"16 threads on one connection against 1", "x", ">= 1.00"};
    Row switches{"  context switches per triple, 16 threads", "", "-"};
    Row packet{"RequestProfileData packet against raw 40,000 bytes", "x of raw", "(kept)"};
    Row idle{"idle virtual controller", "% core", "<= 0.5"};
    for (int round = 0; round < rounds; ++round) {
        QueryUnderCommands(latency, rate);
        StatusCpu(cpuOne, cpuEight, cpuRatio);
        SettlePause(sleepRatio, commandRatio, commandCpu);
        Triples(address, tripleRatio, scaling, switches);
        ProfilePackets(packet);
        IdleController(idle);
        std::fprintf(stderr, "round %d of %d done\n", round + 1, rounds);
    }
    std::printf("%-52s %10s %19s  %-9s %s\n", "what", "median", "spread", "unit", "target");
    for (const Row* row :
         {&latency, &rate, &cpuOne, &cpuEight, &cpuRatio, &sleepRatio, &commandRatio, &commandCpu,
          &tripleRatio, &scaling, &switches, &packet, &idle}) {
        const auto [low, high] = std::minmax_element(row->values.begin(), row->values.end());
        std::printf("%-52s %10.3f %9.3f-%-9.3f  %-9s %s\n", row->what.c_str(), Median(row->values),
                    *low, *high, row->unit.c_str(), row->target.c_str());
    }
    controller->Stop();
    return 0;
}
