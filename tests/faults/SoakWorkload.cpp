// The demo's workload in a loop against a virtual controller that goes away every period,
// for a chosen time; prints resident memory and open descriptors after the first round and
// at the end, and fails when either has grown.
//   orvmotion-soak [SECONDS (default 600)] [OUTAGE PERIOD SECONDS (default 60)]
// Runs in a temporary directory of its own (for "error.log"); exit status 0 when flat.

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "faults/FaultSupport.h"
#include "orvmotion/Alignment.h"
#include "orvmotion/IO.h"
#include "sim/VirtualController.h"

namespace {

using namespace std::chrono_literals;
using namespace Orvane::Motion;
using Clock = std::chrono::steady_clock;

// Growth still called flat: allocator caches and one transient socket.
constexpr std::size_t kResidentSlackKiB = 8 * 1024;
constexpr std::size_t kDescriptorSlack = 1;

// The condition is tested before the clock, so one that already holds succeeds even with a zero
// limit. A caller may ignore a false: in an outage the wait runs out and the round goes on.
template <class Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Only the main thread touches these, so plain integers do. Refusals and adsErrors are expected in
// an outage and are just printed; surprises also decide the exit status.
struct Counts {
    std::uint64_t rounds = 0;
    std::uint64_t refusals = 0;   // commands refused by their checks (controller away)
    std::uint64_t adsErrors = 0;  // direct reads that raised AdsException
    std::uint64_t surprises = 0;  // any other exception
};

// An exception ends only the block it was raised in: the rest of that block is skipped, and the
// next Call of the round still runs.
void Call(Counts& counts, const std::function<void()>& call) {
    try {
        call();
    } catch (const AdsException&) {
        ++counts.adsErrors;
    } catch (const std::exception& error) {
        ++counts.surprises;
        std::fprintf(stderr, "unexpected exception: %s\n", error.what());
    }
}

// One round of what the demo does: servos on, home, moves, a flat search and its profile,
// status and I/O queries.
void Round(Counts& counts, Alignment& unit) {
    AxisComponents x(1);
    AxisComponents y(2);
    Call(counts, [&] {
        for (AxisComponents* axis : {&x, &y}) {
            if (axis->TurnOnServo() != AxisComponents::NoError) ++counts.refusals;
        }
        WaitFor([&] { return x.IsServoOn() && y.IsServoOn(); }, 2s);
        if (x.ReturnOrigin() != AxisComponents::NoError) ++counts.refusals;
        WaitFor([&] { return !x.IsMoving(); }, 10s);
        // With every move accepted y goes by 2.5, -2.5 and 0, so it ends where it began and the
        // rounds do not drift; x ends at 0.
        for (const double target : {5.0, -5.0, 0.0}) {
            if (x.MoveAbsolute(target) != AxisComponents::NoError) ++counts.refusals;
            if (y.MoveRelative(target / 2) != AxisComponents::NoError) ++counts.refusals;
            WaitFor([&] { return !x.IsMoving() && !y.IsMoving(); }, 10s);
        }
        x.GetStatus();
        y.GetErrorCode();
        // A direct read, which may raise AdsException in an outage; as the last step it takes no
        // other call of the block with it.
        x.GetTargetPosition();
    });
    Call(counts, [&] {
        Alignment::FlatParameter flat;
        flat.xAxisID = 1;
        flat.yAxisID = 2;
        flat.axisParamAX = flat.axisParamAY = 4.0;
        flat.axisParamBX = flat.axisParamBY = 1.0;
        flat.axisParamDX = flat.axisParamDY = 2.0;
        // The || stops at the first refusal, so StartFlat never runs after a refused SetFlat, and
        // the pair counts as one refusal. The return leaves just the lambda.
        if (unit.SetFlat(flat) != Alignment::NoError || unit.StartFlat() != Alignment::NoError) {
            ++counts.refusals;
            return;
        }
        // Without this wait the next one could see the status from before the start and take the
        // search for finished. Its result is ignored, as a short search may be over before it is
        // seen.
        WaitFor([&] { return unit.GetStatus() == Alignment::Aligning; }, 1s);
        if (!WaitFor([&] { return unit.GetStatus() != Alignment::Aligning; }, 30s)) unit.Stop();
        const unsigned long packets = unit.GetProfilePacketSumIndex(Alignment::FieldSearch);
        // Packets count from 1; at most three are requested, and none when the sum is 0.
        for (unsigned long packet = 1; packet <= packets && packet <= 3; ++packet) {
            unit.RequestProfileData(Alignment::FieldSearch, packet);
        }
    });
    Call(counts, [&] {
        IO io;
        io.GetAnalogValue(IO::AnalogInput, 1);
        io.SetPortState(1, counts.rounds % 2 == 0);
        io.GetPortState(IO::DigitalOutput, 1);
        System::GetInstance().IsEmergencyAsserted();
    });
    ++counts.rounds;
}

void Print(const char* when, std::size_t residentKiB, std::size_t descriptors) {
    std::printf("%s: VmRSS %zu kB, open fds %zu\n", when, residentKiB, descriptors);
    std::fflush(stdout);
}

}  // namespace

// Exit status 3 means that the first connection was not made in time, 1 that the run was not flat.
int main(int argc, char** argv) {
    const auto duration = std::chrono::seconds(argc > 1 ? std::stol(argv[1]) : 600);
    const auto outagePeriod = std::chrono::seconds(argc > 2 ? std::stol(argv[2]) : 60);

    // The process ID keeps two runs apart. The directory is entered before the library is used,
    // because error.log is written to the current one.
    const auto directory =
        std::filesystem::temp_directory_path() / ("orvmotion-soak-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    std::filesystem::current_path(directory);

    Orvane::Sim::ControllerConfig config;
    config.journalLimit = 1000;  // the controller runs in this process: keep its record small
    Orvane::Sim::VirtualController controller(config);
    for (auto& model : Orvane::Sim::MakeStandardModels()) controller.AddModel(std::move(model));
    controller.Start();
    Ads::AddRoute(config.netId.data(), "127.0.0.1", controller.Port());
    Ads::SetTimeouts(1000ms, 500ms);
    auto netId = config.netId;
    System::GetInstance().SetAddress(netId.data());
    if (!WaitFor([] { return System::GetInstance().IsConnected(); }, 10s)) {
        std::fprintf(stderr, "no connection to the virtual controller\n");
        return 3;
    }

    Counts counts;
    Alignment unit(1);
    Round(counts, unit);  // first round: every one-time allocation is made
    const std::size_t residentStart = OrvFault::ResidentKiB();
    const std::size_t descriptorsStart = OrvFault::OpenDescriptors();
    Print("start", residentStart, descriptorsStart);

    std::atomic<bool> running{true};
    // A plain integer is enough: the thread alone writes it, and main reads it after the join.
    std::uint64_t outages = 0;
    std::thread outagesThread([&] {
        auto next = Clock::now() + outagePeriod;
        while (running) {
            if (Clock::now() < next) {
                // Short naps let the thread notice a cleared running flag within about 50 ms
                // instead of after a whole period.
                std::this_thread::sleep_for(50ms);
                continue;
            }
            controller.GoOffline();
            ++outages;
            std::this_thread::sleep_for(3s);
            controller.GoOnline();
            // Counted from the planned time, not from now, so the 3 s outage does not shift the
            // schedule: with a period of 60 the outages start near 60, 120 and 180 s.
            next += outagePeriod;
        }
    });

    const auto end = Clock::now() + duration;
    while (Clock::now() < end) Round(counts, unit);
    running = false;
    // The thread tests running only between outages, so after the join the controller is online
    // again.
    outagesThread.join();

    // The end is measured as the start was, connected and right after a round; otherwise the state
    // of the link's socket would blur the comparison.
    WaitFor([] { return System::GetInstance().IsConnected(); }, 10s);
    Round(counts, unit);
    const std::size_t residentEnd = OrvFault::ResidentKiB();
    const std::size_t descriptorsEnd = OrvFault::OpenDescriptors();
    Print("end", residentEnd, descriptorsEnd);

    const auto lines = OrvFault::ErrorLogLines();
    std::printf(
        "rounds %llu, outages %llu, \"Connection lost.\" lines %zu, refused commands %llu, "
        "direct reads failed %llu, unexpected exceptions %llu\n",
        static_cast<unsigned long long>(counts.rounds), static_cast<unsigned long long>(outages),
        OrvFault::CountLines(lines, "Connection lost."),
        static_cast<unsigned long long>(counts.refusals),
        static_cast<unsigned long long>(counts.adsErrors),
        static_cast<unsigned long long>(counts.surprises));
    controller.Stop();
    std::error_code ignored;
    std::filesystem::current_path(directory.parent_path());
    std::filesystem::remove_all(directory, ignored);

    bool flat = true;
    // The slack is added to the start rather than the two subtracted first: both are unsigned, and
    // a smaller end would wrap round to a huge growth.
    if (residentEnd > residentStart + kResidentSlackKiB) {
        std::fprintf(stderr, "resident memory grew by %zu kB\n", residentEnd - residentStart);
        flat = false;
    }
    if (descriptorsEnd > descriptorsStart + kDescriptorSlack) {
        std::fprintf(stderr, "open descriptors grew by %zu\n", descriptorsEnd - descriptorsStart);
        flat = false;
    }
    // An empty log passes OnlyLogMessages, so a run too short for an outage can still be flat.
    if (counts.surprises != 0 || !OrvFault::OnlyLogMessages(lines)) flat = false;
    std::printf("%s\n", flat ? "flat" : "NOT FLAT");
    return flat ? 0 : 1;
}
