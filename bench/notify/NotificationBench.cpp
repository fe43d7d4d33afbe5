// Push against polling, interleaved round by round on one virtual controller:
//  - latency: from a change of axis 1's position in the controller to the application seeing
//    it, through a subscription to the status structure (on change, 10 ms cycle) against
//    AxisComponents::GetActualPosition asked every 0.2 ms (the snapshot is read at most once
//    per 10 ms poll period);
//  - AMS frames per second on the loopback while the application watches an idle
//    controller: a watch loop querying every 10 ms against the subscription alone (the
//    link's own once-a-second status read counts in both);
//  - CPU time of the client process in both;
//  - last (the link's status cannot go back to polling), the same queries and watch loop
//    with the link's status by push (EnableStatusPush).
// Usage: notify_bench [rounds, default 5] [changes per round, default 100]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/support/ConnectedController.h"
#include "bench/support/CpuTime.h"
#include "orvmotion/AdsNotifications.h"
#include "orvmotion/AxisComponents.h"
#include "orvmotion/StatusPush.h"
#include "sim/VariableNames.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Orvane::Sim::VirtualController;

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

void SetPosition(VirtualController& controller, double position) {
    controller.Modify(
        [position](Orvane::Sim::ControllerState& s) { s.axes[0].position = position; });
}

// Requests and their answers, plus notification frames, seen by the controller.
std::size_t Frames(const VirtualController& controller) {
    return 2 * controller.Journal().size() + controller.NotificationFramesSent();
}

struct Round {
    std::vector<double> pushMs;
    std::vector<double> pollMs;
    double pushFramesPerSecond = 0;
    double pollFramesPerSecond = 0;
    double pushCpu = 0;  // CPU of the client process per second of watching
    double pollCpu = 0;
};

// The status structure's bytes change with each position: the subscription sees the change
// when its bytes differ from the last ones it saw.
std::vector<double> PushLatencies(VirtualController& controller, int changes, double& base) {
    std::mutex mutex;
    std::vector<std::uint8_t> last;
    std::atomic<std::uint64_t> seen{0};
    const auto size = controller.ReadSymbol(Orvane::Sim::Variables::kAggregateStatus).size();
    Orvane::Motion::NotificationOptions options;  // on change, 10 ms
    auto subscription = Orvane::Motion::Subscribe(
        Orvane::Sim::Variables::kAggregateStatus, size, options,
        [&](const Orvane::Motion::Notification& n) {
            if (n.kind != Orvane::Motion::Notification::Kind::Sample) return;
            std::lock_guard lock(mutex);
            if (!last.empty() && !std::equal(last.begin(), last.end(), n.bytes.begin())) seen++;
            last.assign(n.bytes.begin(), n.bytes.end());
        });
    while (true) {
        std::lock_guard lock(mutex);
        if (!last.empty()) break;
    }
    std::vector<double> latencies;
    for (int i = 0; i < changes; ++i) {
        const std::uint64_t before = seen.load();
        std::this_thread::sleep_for(std::chrono::microseconds(3000 + 997 * (i % 11)));
        const auto start = Clock::now();
        SetPosition(controller, ++base);
        while (seen.load() == before) std::this_thread::sleep_for(50us);
        latencies.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return latencies;
}

std::vector<double> PollLatencies(VirtualController& controller, int changes, double& base) {
    Orvane::Motion::AxisComponents axis(1);
    std::vector<double> latencies;
    for (int i = 0; i < changes; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(3000 + 997 * (i % 11)));
        const auto start = Clock::now();
        SetPosition(controller, ++base);
        while (axis.GetActualPosition() != base) std::this_thread::sleep_for(200us);
        latencies.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return latencies;
}

// Frames per second and client CPU per second over `period` of watching the idle controller.
std::pair<double, double> Watch(VirtualController& controller, bool push,
                                std::chrono::milliseconds period) {
    Orvane::Motion::Subscription subscription;
    const auto size = controller.ReadSymbol(Orvane::Sim::Variables::kAggregateStatus).size();
    if (push) {
        subscription = Orvane::Motion::Subscribe(Orvane::Sim::Variables::kAggregateStatus, size, {},
                                                 [](const Orvane::Motion::Notification&) {});
        std::this_thread::sleep_for(50ms);  // the first sample
    }
    controller.ClearJournal();
    const std::size_t framesBefore = Frames(controller);
    const auto cpuBefore = OrvBench::CpuTime(true);
    const auto start = Clock::now();
    Orvane::Motion::AxisComponents axis(1);
    while (Clock::now() - start < period) {
        if (!push) axis.GetActualPosition();
        std::this_thread::sleep_for(10ms);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = std::chrono::duration<double>(OrvBench::CpuTime(true) - cpuBefore).count();
    return {static_cast<double>(Frames(controller) - framesBefore) / seconds, cpu / seconds};
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    const int changes = argc > 2 ? std::atoi(argv[2]) : 100;
    auto controller = OrvBench::StartConnectedController();
    double position = 0;
    std::vector<double> push;
    std::vector<double> poll;
    std::vector<double> pushFrames;
    std::vector<double> pollFrames;
    std::vector<double> pushCpu;
    std::vector<double> pollCpu;
    for (int round = 0; round < rounds; ++round) {
        const bool pushFirst = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == pushFirst) {
                const auto p = PushLatencies(*controller, changes, position);
                push.insert(push.end(), p.begin(), p.end());
                const auto [frames, cpu] = Watch(*controller, true, 2s);
                pushFrames.push_back(frames);
                pushCpu.push_back(cpu);
            } else {
                const auto p = PollLatencies(*controller, changes, position);
                poll.insert(poll.end(), p.begin(), p.end());
                const auto [frames, cpu] = Watch(*controller, false, 2s);
                pollFrames.push_back(frames);
                pollCpu.push_back(cpu);
            }
        }
    }
    std::printf("change to application, ms      p50     p99     max\n");
    std::printf("  push (on change, 10 ms)  %7.2f %7.2f %7.2f   target p99 <= 11\n",
                Percentile(push, 0.5), Percentile(push, 0.99), Percentile(push, 1.0));
    std::printf("  polling (10 ms period)   %7.2f %7.2f %7.2f\n", Percentile(poll, 0.5),
                Percentile(poll, 0.99), Percentile(poll, 1.0));
    const double pushRate = Percentile(pushFrames, 0.5);
    const double pollRate = Percentile(pollFrames, 0.5);
    std::printf("AMS frames/s watching an idle controller (median of rounds)\n");
    std::printf("  push %.1f, polling %.1f: ratio %.3f (target <= 0.05)\n", pushRate, pollRate,
                pollRate > 0 ? pushRate / pollRate : 0.0);
    std::printf("client CPU while watching, %% of a core: push %.2f, polling %.2f\n",
                100 * Percentile(pushCpu, 0.5), 100 * Percentile(pollCpu, 0.5));

    Orvane::Motion::EnableStatusPush();
    while (Orvane::Motion::GetStatusPushState().mode != Orvane::Motion::StatusMode::Push) {
        std::this_thread::sleep_for(1ms);
    }
    const auto linkPush = PollLatencies(*controller, changes * rounds, position);
    const auto [linkFrames, linkCpu] = Watch(*controller, false, 2s);
    std::printf("the link's status by push, the same queries (GetActualPosition every 0.2 ms)\n");
    std::printf("  change to query, ms      %7.2f %7.2f %7.2f\n", Percentile(linkPush, 0.5),
                Percentile(linkPush, 0.99), Percentile(linkPush, 1.0));
    std::printf("  watching (a query every 10 ms): %.1f AMS frames/s (polling %.1f), CPU %.2f %%\n",
                linkFrames, pollRate, 100 * linkCpu);
    controller->Stop();
    return 0;
}
