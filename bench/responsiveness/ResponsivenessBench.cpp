// The responsiveness table in one run: each row measured against its baseline (solo call
// rate, a plain sleep_for, a single thread, a raw socket pair), rounds interleaved, median
// and spread printed beside the target. Run: responsiveness_bench [rounds] [--pin apart|together]
// (default 5 rounds, threads placed by the scheduler).

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsApi.h"
#include "bench/support/ConnectedController.h"
#include "bench/support/CpuTime.h"
#include "bench/support/DelayProxy.h"
#include "bench/support/EchoServer.h"
#include "bench/support/Placement.h"
#include "bench/support/RawAmsClient.h"
#include "bench/support/SyscallMarker.h"
#include "bench/support/TimedLines.h"
#include "link/AdsConnection.h"
#include "orvmotion/AxisComponents.h"
#include "orvmotion/Recording.h"
#include "sim/StandardModels.h"
#include "support/SettlePause.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// Both names are arrays, not pointers, so sizeof gives the text with its terminating zero: 29
// bytes for each. The raw round trips below add that figure to their request sizes, and
// ReadTriplesOver sends the zero along with the name.
constexpr char kAxisCommand[] = "Main.machine.axisCompCommand";
constexpr char kStatus[] = "Main.machine.aggregateStatus";

// One measured value per round of a row; the row's summary is the median and the range.
struct Row {
    // main fills the first three fields by position, so their order matters. A unit or target is
    // only printed; nothing here compares a value with its target.
    std::string what;
    std::string unit;
    std::string target;
    // The empty default lets a row be built from its three strings. It stays empty if its
    // measurement is not compiled in, and the table then leaves the row out.
    std::vector<double> values{};  // filled by the measurement
};

// Takes a copy because it sorts, so the caller's values keep their round order. An even count
// averages the middle two: 4, 1, 3, 2 gives 2.5. An empty list gives 0 rather than an out-of-range
// read.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Calls `call` on `threads` threads for `duration`; returns calls per second of thread 0,
// its worst latency and the CPU time per call over all threads.
struct QueryRun {
    // RunQueries fills these three by position, so a new or moved field has to be matched there.
    double callsPerSecond = 0;
    double worstMs = 0;
    double cpuNsPerCall = 0;
};

// Runs body(t) on threads t = 0 .. threads - 1 and waits for all of them.
template <class Body>
void OnThreads(int threads, const Body& body) {
    // The workers hold body by reference, which is valid because all are joined before this
    // returns; t is copied, since the loop variable changes while threads start. An exception
    // escaping body would end the process.
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) workers.emplace_back([&body, t] { body(t); });
    for (auto& worker : workers) worker.join();
}

// Each thread writes just its own slot of runs and calls, so no lock is needed, and the slots are
// read after OnThreads has joined the workers. The duration must be positive: with no call made,
// cpu / count would divide by zero.
QueryRun RunQueries(int threads, Clock::duration duration, const std::function<void()>& call) {
    std::vector<QueryRun> runs(static_cast<std::size_t>(threads));
    std::vector<long> calls(runs.size());
    OnThreads(threads, [&](int t) {
        const auto cpuBegin = OrvBench::CpuTime(false);
        const auto begin = Clock::now();
        const auto end = begin + duration;
        Clock::duration worst{};
        long count = 0;
        // The clock reading that ends one call also starts the next, so there is one reading per
        // call and no unmeasured gap between calls. The deadline is checked between calls, so the
        // last one may finish after it.
        for (auto now = begin; now < end; ++count) {
            call();
            const auto after = Clock::now();
            worst = std::max(worst, after - now);
            now = after;
        }
        const double cpu = static_cast<double>((OrvBench::CpuTime(false) - cpuBegin).count());
        // The rate divides by the requested duration, not by the time really taken, so a last call
        // that overruns is counted in full.
        runs[t] = {count / Seconds(duration).count(),
                   std::chrono::duration<double, std::milli>(worst).count(), cpu / count};
        calls[t] = count;
    });
    // Rate and worst latency stay those of thread 0; the CPU figure alone is replaced by one over
    // all threads.
    QueryRun total = runs[0];
    double cpu = 0;
    long all = 0;
    for (std::size_t t = 0; t < runs.size(); ++t) {
        // Multiplying by the calls turns each average back into a total, so busy threads weigh
        // more. With 100 calls at 50 ns and 300 at 70 ns the result is 26,000 / 400 = 65 ns, not
        // the plain mean of 60.
        cpu += runs[t].cpuNsPerCall * calls[t];
        all += calls[t];
    }
    total.cpuNsPerCall = cpu / all;
    return total;
}

// Measures the same query twice on one thread, first alone and then while a second thread sends
// commands without a break. Running the solo part in the same round gives the rate ratio a
// baseline taken under like conditions.
void QueryUnderCommands(Row& soloLatency, Row& latency, Row& rate) {
    Orvane::Motion::AxisComponents axis(1);
    const auto query = [&] { (void)axis.GetActualPosition(); };
    const QueryRun solo = RunQueries(1, 2s, query);
    soloLatency.values.push_back(solo.worstMs);
    // Shared with the command thread, which checks it between commands; the thread therefore ends
    // after the command in progress.
    std::atomic<bool> stop{false};
    std::thread commands([&] {
        std::array<std::uint8_t, 16> record{};
        while (!stop.load()) {
            AdsConnection::GetInstance().WriteCommand(kAxisCommand, record.data(), 16);
        }
    });
    const QueryRun loaded = RunQueries(1, 2s, query);
    stop.store(true);
    // The thread uses stop by reference and must be joined before it goes out of scope, as
    // destroying a joinable std::thread terminates the process.
    commands.join();
    latency.values.push_back(loaded.worstMs);
    // A ratio of call rates, so higher is better: 900 calls a second under load against 1,000
    // alone gives 0.90.
    rate.values.push_back(loaded.callsPerSecond / solo.callsPerSecond);
}

// CPU time per call of `call` on `threads` threads for `duration`, over all threads: the
// clock is read once per batch, so that the figure is the call's own.
template <class Call>
double CpuNsPerCall(int threads, Clock::duration duration, const Call& call) {
    // One clock reading is spread over 256 calls, which matters when a call takes only tens of
    // nanoseconds. The price is that a thread can run past its deadline by up to one batch.
    constexpr int kBatch = 256;
    std::vector<double> cpu(static_cast<std::size_t>(threads));
    std::vector<long> calls(cpu.size());
    OnThreads(threads, [&](int t) {
        const auto cpuBegin = OrvBench::CpuTime(false);
        const auto end = Clock::now() + duration;
        long count = 0;
        do {
            // The do loop completes at least one batch before looking at the clock, so the call
            // count is never zero in the final division.
            for (int i = 0; i < kBatch; ++i) call();
            count += kBatch;
        } while (Clock::now() < end);
        // Kept as a total, not per call as in RunQueries, so the sums below can be divided
        // directly.
        cpu[t] = static_cast<double>((OrvBench::CpuTime(false) - cpuBegin).count());
        calls[t] = count;
    });
    double allCpu = 0;
    long allCalls = 0;
    for (std::size_t t = 0; t < cpu.size(); ++t) {
        allCpu += cpu[t];
        allCalls += calls[t];
    }
    return allCpu / allCalls;
}

// The ratio compares CPU time per call, not elapsed time, so threads waiting for a core do not
// raise it by waiting. The timed row repeats the one-thread case through RunQueries to show what a
// clock reading per call adds.
void StatusCpu(Row& one, Row& timedOne, Row& eight, Row& ratio) {
    Orvane::Motion::AxisComponents axis(1);
    const auto query = [&] { (void)axis.GetStatus(); };
    const double single = CpuNsPerCall(1, 500ms, query);
    const double many = CpuNsPerCall(8, 500ms, query);
    one.values.push_back(single);
    timedOne.values.push_back(RunQueries(1, 500ms, query).cpuNsPerCall);
    eight.values.push_back(many);
    ratio.values.push_back(many / single);
}

void SettlePause(const OrvBench::Placement& placement, Row& sleepRatio, Row& pauseRatio,
                 Row& commandRatio, Row& cpu) {
    // Kept in a named variable so that the placement lasts until the function returns; Triples
    // ends the same placement early with a block.
    const auto pinned = placement.Client();
    auto& link = AdsConnection::GetInstance();
    const auto settle = kCommandSettleTime;
    constexpr int kCount = 200;
    auto begin = Clock::now();
    for (int i = 0; i < kCount; ++i) std::this_thread::sleep_for(settle);
    // Elapsed time per pause divided by the settle time, a plain ratio: 200 pauses in 420 ms are
    // 2.1 ms each, or 1.05 for a 2 ms settle time.
    sleepRatio.values.push_back(Seconds(Clock::now() - begin) / kCount / Seconds(settle));
    begin = Clock::now();
    // Each deadline is taken from the current time, so a late wake-up lengthens the total instead
    // of being made up by a shorter next pause.
    for (int i = 0; i < kCount; ++i) SleepUntilPrecisely(Clock::now() + settle);
    pauseRatio.values.push_back(Seconds(Clock::now() - begin) / kCount / Seconds(settle));
    std::array<std::uint8_t, 16> record{};
    const auto cpuBegin = OrvBench::CpuTime(false);
    begin = Clock::now();
    for (int i = 0; i < kCount; ++i) link.WriteCommand(kAxisCommand, record.data(), 16);
    const Seconds took = Clock::now() - begin;
    commandRatio.values.push_back(took / kCount / Seconds(settle));
    // CPU time as a percentage of elapsed time, where 100 is one core fully busy: 20 ms of CPU in
    // 420 ms is about 4.8.
    cpu.values.push_back(100.0 * Seconds(OrvBench::CpuTime(false) - cpuBegin) / took);
}

// The link's read triple as the transport sends it, `count` times over `port`.
long ReadTriplesOver(long port, AmsAddr address, int count) {
    char name[sizeof kStatus];
    std::memcpy(name, kStatus, sizeof kStatus);
    std::array<std::uint8_t, 440> value{};
    // Each comparison adds 0 or 1, so this counts failed requests, not failed triples, and can
    // reach 3 x count.
    long failures = 0;
    for (int i = 0; i < count; ++i) {
        // Reset on each pass, so a failed lookup cannot lead to the previous triple's handle being
        // used again. A failure does not end the loop; the remaining requests are still sent and
        // counted.
        std::uint32_t handle = 0;
        unsigned long read = 0;
        failures += AdsSyncReadWriteReqEx2(port, &address, ADSIGRP_SYM_HNDBYNAME, 0, 4, &handle,
                                           sizeof name, name, &read) != 0;
        failures += AdsSyncReadReqEx2(port, &address, ADSIGRP_SYM_VALBYHND, handle, value.size(),
                                      value.data(), &read) != 0;
        // Gives the handle back on the controller; without this each pass would leave one more in
        // use there.
        failures += AdsSyncWriteReqEx(port, &address, ADSIGRP_SYM_RELEASEHND, 0, 4, &handle) != 0;
    }
    return failures;
}

// Opens a port of its own for each call, so the threads of SharedTriplesPerSecond each work on a
// separate port while sharing the connection.
long ReadTriples(AmsAddr address, int count) {
    const long port = AdsPortOpenEx();
    const long failures = ReadTriplesOver(port, address, count);
    AdsPortCloseEx(port);
    return failures;
}

// `count` triples between two trace marks, for bench/responsiveness/syscalls.sh.
int MarkedTriples(AmsAddr address, int count) {
    const long port = AdsPortOpenEx();
    ReadTriplesOver(port, address, 10);  // the connection opened outside the marks
    OrvBench::MarkTrace();
    const long failures = ReadTriplesOver(port, address, count);
    // The second mark comes before the port is closed and the result printed, which keeps the
    // calls made by both out of the trace.
    OrvBench::MarkTrace();
    AdsPortCloseEx(port);
    std::printf("%d triples (%d requests) between the marks, %ld failed\n", count, 3 * count,
                failures);
    return failures == 0 ? 0 : 1;
}

// A trivial responder whose thread runs on the placement's server core.
std::unique_ptr<OrvBench::EchoServer> StartEchoServer(const OrvBench::Placement& placement) {
    return placement.Servers([] { return std::make_unique<OrvBench::EchoServer>(); });
}

double RawTriplesPerSecond(const OrvBench::Placement& placement, int count) {
    const auto server = StartEchoServer(placement);
    const auto pinned = placement.Client();
    OrvBench::EchoClient client(server->Port());
    const auto begin = Clock::now();
    for (int i = 0; i < count; ++i) {
        // The first argument is the request size and the second the answer size. With the 29-byte
        // name the three trips are 83 out and 50 back, 50 out and 486 back, 54 out and 42 back, in
        // step with the lookup, 440-byte read and release of ReadTriplesOver.
        client.RoundTrip(38 + 16 + sizeof kStatus, 38 + 12);
        client.RoundTrip(38 + 12, 38 + 8 + 440);
        client.RoundTrip(38 + 16, 38 + 4);
    }
    return count / Seconds(Clock::now() - begin).count();
}

// A command's round trips, raw, to a trivial responder, each set followed by the settle
// pause: what the command row would be with no library and no controller behind it. Pinned
// apart, the responder's core has gone idle during the pause and must be woken.
void RawCommandFloor(const OrvBench::Placement& placement, Row& floor) {
    constexpr int kCount = 200;
    const auto server = StartEchoServer(placement);
    const auto pinned = placement.Client();
    OrvBench::EchoClient client(server->Port());
    const auto settle = kCommandSettleTime;
    const auto begin = Clock::now();
    for (int i = 0; i < kCount; ++i) {
        client.RoundTrip(38 + 16 + sizeof kAxisCommand, 38 + 12);
        // The write carries the 16-byte record, the same length SettlePause passes to
        // WriteCommand: 66 bytes out and 42 back.
        client.RoundTrip(38 + 12 + 16, 38 + 4);
        client.RoundTrip(38 + 16, 38 + 4);
        SleepUntilPrecisely(Clock::now() + settle);
    }
    // Includes the pause, so 1.0 would mean round trips that cost nothing; what lies above it is
    // the cost of the wire, the wake-ups and the pause's own overshoot.
    floor.values.push_back(Seconds(Clock::now() - begin) / kCount / Seconds(settle));
}

// The virtual controller's cost per request: a bare client's read triples to a fresh one
// (no models) against the same round trips to a fresh trivial responder, alternating.
void ControllerCost(const OrvBench::Placement& placement, Row& cost) {
    constexpr int kRuns = 4;
    constexpr int kPerRun = 800;
    Orvane::Sim::ControllerConfig config;
    // Port 0 lets the system choose a free port, so this controller does not clash with the one
    // main keeps running; the client asks for the chosen port through Port().
    config.listenPort = 0;
    Orvane::Sim::VirtualController controller(config);
    placement.Servers([&] { controller.Start(); });
    const auto server = StartEchoServer(placement);
    const auto pinned = placement.Client();
    OrvBench::EchoClient echo(server->Port());
    OrvBench::RawAmsClient client(controller.Port(), config.netId);
    Clock::duration echoTook{};
    Clock::duration controllerTook{};
    // Four short turns of 800 triples for each side, instead of one long one, spread a change in
    // machine load over both totals.
    for (int run = 0; run < kRuns; ++run) {
        auto begin = Clock::now();
        for (int i = 0; i < kPerRun; ++i) {
            echo.RoundTrip(38 + 16 + sizeof kStatus, 38 + 12);
            echo.RoundTrip(38 + 12, 38 + 8 + 440);
            echo.RoundTrip(38 + 16, 38 + 4);
        }
        echoTook += Clock::now() - begin;
        begin = Clock::now();
        for (int i = 0; i < kPerRun; ++i) client.ReadTriple(kStatus, 440);
        controllerTook += Clock::now() - begin;
    }
    cost.values.push_back(Seconds(controllerTook) / Seconds(echoTook));
    controller.Stop();
}

// Triples per second of `threads` threads sharing the connection, `count` triples in all.
double SharedTriplesPerSecond(AmsAddr address, int threads, int count) {
    const auto begin = Clock::now();
    // The division drops any remainder, so count should be a multiple of threads or the rate comes
    // out too high. 3,200 splits evenly over 2, 4, 8 and 16 threads. The time includes starting
    // the threads and opening their ports.
    OnThreads(threads, [&](int) { ReadTriples(address, count / threads); });
    return count / Seconds(Clock::now() - begin).count();
}

void Triples(const OrvBench::Placement& placement, AmsAddr address, Row& ratio, Row& worstScaling,
             Row& scaling, Row& switches) {
    constexpr int kCount = 3200;
    const double raw = RawTriplesPerSecond(placement, kCount);
    const auto triplesPerSecond = [&] {
        const auto begin = Clock::now();
        ReadTriples(address, kCount);
        return kCount / Seconds(Clock::now() - begin).count();
    };
    double placedSingle = 0;
    {
        // The block ends the client's placement before the shared runs. Only the comparison with
        // the raw rate uses the placed figure when pinning is on.
        const auto pinned = placement.Client();
        placedSingle = triplesPerSecond();
    }
    // Raw rate over library rate, so 1.0 is as fast as bare TCP and 1.15 means the library takes
    // 15 percent longer per triple.
    ratio.values.push_back(raw / placedSingle);
    // The threads below run where the scheduler puts them, and so does their baseline.
    const double single = placement.Pinned() ? triplesPerSecond() : placedSingle;

    double worst = 0;
    for (const int threads : {2, 4, 8}) {
        const double shared = SharedTriplesPerSecond(address, threads, kCount) / single;
        // Zero marks that no result has been taken yet; without that case the minimum would stay
        // at zero.
        worst = worst == 0 ? shared : std::min(worst, shared);
    }
    // Read right around the 16-thread run, so the smaller runs do not add to its count of
    // switches.
    const long switchesBefore = OrvBench::ContextSwitches();
    const double sixteen = SharedTriplesPerSecond(address, 16, kCount) / single;
    switches.values.push_back(static_cast<double>(OrvBench::ContextSwitches() - switchesBefore) /
                              kCount);
    scaling.values.push_back(sixteen);
    worstScaling.values.push_back(std::min(worst, sixteen));
}

void ProfilePackets(const OrvBench::Placement& placement, Row& packet, Row& whole,
                    Row& wholeFloor) {
    constexpr int kCount = 40;
    const auto server = StartEchoServer(placement);
    const auto pinned = placement.Client();
    OrvBench::EchoClient client(server->Port());
    auto begin = Clock::now();
    for (int i = 0; i < kCount; ++i) client.RoundTrip(50, 40000);
    const Seconds raw = (Clock::now() - begin) / kCount;
    // The handle request and the release around each data read, raw: the best a packet
    // read by handle could do against the bare transfer, the reason packets go by name.
    begin = Clock::now();
    for (int i = 0; i < kCount; ++i) {
        client.RoundTrip(38 + 16 + 40, 38 + 12);
        client.RoundTrip(38 + 16, 38 + 4);
    }
    const Seconds aroundRead = (Clock::now() - begin) / kCount;
    // The share of raw speed left once the extra trips are added: 100 µs for the data and 60 µs
    // around it give 100 / 160 = 0.625.
    wholeFloor.values.push_back(raw / (raw + aroundRead));
    auto& link = AdsConnection::GetInstance();
    begin = Clock::now();
    // The packet number runs from 1 to 10 and starts over, so 40 requests ask for each packet four
    // times.
    for (int i = 0; i < kCount; ++i) (void)link.RequestProfileData(1, i % 10 + 1);
    packet.values.push_back(raw / ((Clock::now() - begin) / kCount));

    constexpr int kRecordings = 4;
    unsigned int packets = 0;
    begin = Clock::now();
    for (int i = 0; i < kRecordings; ++i)
        packets += Orvane::Motion::FetchProfileRecording(1).packets;
    // Divides by the packets the recordings report, so whatever else a fetch does is shared among
    // them and lowers the figure compared with the single-packet row.
    whole.values.push_back(raw / ((Clock::now() - begin) / packets));
}

#if defined(ORVMOTION_TOOL_PATH)
// `orvmotion status`, and the frames of `orvmotion watch`, through a proxy that holds each
// direction for `delay` (2 x delay more per round trip).
void SlowNetworkTool(std::uint16_t controllerPort, std::chrono::milliseconds delay, Row& status,
                     Row& frame) {
    OrvBench::DelayProxy proxy(controllerPort, delay);
    const std::string tool =
        std::string(ORVMOTION_TOOL_PATH) +
        " --net-id 127.0.0.1.1.1 --route 127.0.0.1:" + std::to_string(proxy.Port());
    // Times the whole command, including the start of the process, as a user would wait for it.
    status.values.push_back(Seconds(OrvBench::RunTimed(tool + " status").took).count());
    // Each frame after the first is printed one interval (50 to 60 ms) after the one before
    // plus the time its reads took.
    constexpr auto kInterval = 50ms;
    const OrvBench::TimedRun watch =
        OrvBench::RunTimed(tool + " --json watch --interval 50 --count 4");
    std::vector<double> frames;
    // Starts at the second line because a frame is timed from the one before: four lines give
    // three gaps. With fewer than two lines there are none, and Median then adds a 0.
    for (std::size_t i = 1; i < watch.lines.size(); ++i) {
        // Only the fixed 50 ms is taken off, so a 160 ms gap counts as 0.110 s and any lateness of
        // the interval itself stays in the figure.
        frames.push_back(Seconds(watch.lines[i].at - watch.lines[i - 1].at - kInterval).count());
    }
    frame.values.push_back(Median(frames));
}
#endif

void IdleController(Row& idle) {
    Orvane::Sim::ControllerConfig config;
    Orvane::Sim::VirtualController controller(config);
    for (auto& model : Orvane::Sim::MakeStandardModels()) controller.AddModel(std::move(model));
    controller.Start();
    std::this_thread::sleep_for(300ms);  // past the start-up ticks
    // Passes true, unlike the other measurements: the calling thread only sleeps here, and the
    // work of interest is done by the controller's threads.
    const auto cpuBegin = OrvBench::CpuTime(true);
    const auto begin = Clock::now();
    std::this_thread::sleep_for(2s);
    idle.values.push_back(100.0 * Seconds(OrvBench::CpuTime(true) - cpuBegin) /
                          Seconds(Clock::now() - begin));
    controller.Stop();
}

}  // namespace

int main(int argc, char** argv) {
    // Recognised only as the first argument. The option loop is then skipped, and the next
    // argument is the number of triples, 3,000 if absent.
    const bool syscalls = argc > 1 && std::strcmp(argv[1], "--syscalls") == 0;
    int rounds = 5;
    auto pinning = OrvBench::Pinning::Free;
    for (int i = 1; i < argc && !syscalls; ++i) {
        if (std::strcmp(argv[i], "--pin") == 0 && i + 1 < argc) {
            pinning = OrvBench::PinningNamed(argv[++i]);
        } else {
            // Whatever is not --pin followed by a value is read as the number of rounds, the last
            // one winning. Text that atoi turns into 0, or a negative number, becomes one round.
            rounds = std::max(1, std::atoi(argv[i]));
        }
    }
    const OrvBench::Placement placement(pinning);
    // The controller's threads on the server core; the link's own thread stays free.
    auto controller = placement.Servers([] { return OrvBench::StartController(); });
    // Has to come before the rows, since they reach the controller through the shared
    // AdsConnection instance.
    OrvBench::ConnectLink(*controller);
    // Gives ProfilePackets something to read; it requests its packets and recordings with the same
    // first argument, 1.
    OrvBench::SetCountingProfile(*controller, 1, 10000);
    // The direct ADS calls in ReadTriplesOver do not go through AdsConnection, so they need the
    // controller's address themselves.
    AmsAddr address{};
    std::memcpy(address.netId.b, controller->Config().netId.data(), 6);
    address.port = 851;
    if (syscalls) {
        const int status =
            MarkedTriples(address, argc > 2 ? std::max(1, std::atoi(argv[2])) : 3000);
        controller->Stop();
        return status;
    }

    // Two leading spaces in a name mark a row that belongs to the one above it. The measurements
    // take several Row references in a fixed order, and swapping two would still compile but put
    // values under the wrong name.
    Row soloLatency{"worst GetActualPosition alone (scheduler floor)", "ms", "-"};
    Row latency{"worst GetActualPosition while commands run", "ms", "<= 10"};
    Row rate{"  its call rate against solo", "x", ">= 0.80"};
    Row cpuOne{"GetStatus CPU per call, 1 thread", "ns", "<= 60"};
    Row cpuTimed{"  with a clock read per call, as the latency rows", "ns", "-"};
    Row cpuEight{"GetStatus CPU per call, 8 threads", "ns", "<= 200"};
    Row cpuRatio{"  8 threads against 1", "x", "-"};
    Row sleepRatio{"plain sleep_for(2 ms) against 2 ms", "x", "(baseline)"};
    Row pauseRatio{"  the settle pause alone against 2 ms", "x", "-"};
    Row commandRatio{"one command against the 2 ms settle time", "x", "<= 1.05"};
    Row commandCpu{"  CPU of back-to-back commands", "% core", "< 5"};
    Row commandFloor{"  the same round trips raw, then the pause", "x", "(floor)"};
    Row tripleRatio{"read triple against raw TCP (quiet)", "x", "<= 1.15"};
    Row controllerCost{"virtual controller against a trivial responder", "x", "<= 1.10"};
    Row worstScaling{"2-16 threads on one connection against 1, worst", "x", ">= 1.00"};
    Row scaling{"  16 threads against 1", "x", ">= 1.00"};
    Row switches{"  context switches per triple, 16 threads", "", "-"};
    Row packet{"RequestProfileData packet against raw 40,000 bytes", "x of raw", "(kept)"};
    Row whole{"whole-recording packet against raw 40,000 bytes", "x of raw", ">= 0.40"};
    Row wholeFloor{"  raw 40,000 bytes with a raw handle and release", "x of raw", "(by handle)"};
    Row status{"orvmotion status, 50 ms per round trip", "s", "<= 1.5"};
    Row frame{"  one watch frame, 50 ms per round trip", "s", "<= 1.5"};
    Row slowStatus{"orvmotion status, 50 ms each way (100 per round trip)", "s", "-"};
    Row slowFrame{"  one watch frame, 50 ms each way", "s", "-"};
    Row idle{"idle virtual controller", "% core", "<= 0.5"};
    for (int round = 0; round < rounds; ++round) {
        QueryUnderCommands(soloLatency, latency, rate);
        StatusCpu(cpuOne, cpuTimed, cpuEight, cpuRatio);
        SettlePause(placement, sleepRatio, pauseRatio, commandRatio, commandCpu);
        RawCommandFloor(placement, commandFloor);
        Triples(placement, address, tripleRatio, worstScaling, scaling, switches);
        ControllerCost(placement, controllerCost);
        ProfilePackets(placement, packet, whole, wholeFloor);
#if defined(ORVMOTION_TOOL_PATH)
        // The delay applies to each direction, so 25 ms makes the 50 ms round trip named in the
        // row, and 50 ms makes 100.
        SlowNetworkTool(controller->Port(), 25ms, status, frame);
        SlowNetworkTool(controller->Port(), 50ms, slowStatus, slowFrame);
#endif
        IdleController(idle);
        // Progress goes to stderr, so redirected standard output holds just the results.
        std::fprintf(stderr, "round %d of %d done\n", round + 1, rounds);
    }
    if (placement.Pinned()) {
        std::printf("one-thread rows: client on core %d; controllers and responders on core %d\n",
                    placement.ClientCore(), placement.ServerCore());
    } else {
        std::printf("every thread placed by the scheduler\n");
    }
    std::printf("%-52s %10s %19s  %-9s %s\n", "what", "median", "spread", "unit", "target");
    // Sets the print order. A new row must be added here as well, or it is measured and never
    // shown.
    const Row* rows[] = {&soloLatency, &latency,      &rate,        &cpuOne,         &cpuTimed,
                         &cpuEight,    &cpuRatio,     &sleepRatio,  &pauseRatio,     &commandRatio,
                         &commandCpu,  &commandFloor, &tripleRatio, &controllerCost, &worstScaling,
                         &scaling,     &switches,     &packet,      &whole,          &wholeFloor,
                         &status,      &frame,        &slowStatus,  &slowFrame,      &idle};
    for (const Row* row : rows) {
        if (row->values.empty()) continue;  // not measured in this build
        // Dereferencing these iterators needs at least one value, which the check above ensures.
        // With a single round, low, high and median are the same number.
        const auto [low, high] = std::minmax_element(row->values.begin(), row->values.end());
        std::printf("%-52s %10.3f %9.3f-%-9.3f  %-9s %s\n", row->what.c_str(), Median(row->values),
                    *low, *high, row->unit.c_str(), row->target.c_str());
    }
    controller->Stop();
    return 0;
}
