/*
 * Wraps the library's blocking waits for the command line and turns their results into exit
 * statuses and errors. RunWait passes the wait a callback that looks for Ctrl-C and redraws one
 * progress line on stderr, then returns the result with the elapsed time. RequireDone later turns
 * anything but Done into a ToolError. WaitFor is separate: it polls a condition itself, with no
 * progress line or interrupt check.
 */
#include "Wait.h"

#include <fmt/format.h>

#include <iostream>
#include <thread>

#include "Interrupt.h"
#include "Terminal.h"

namespace OrvTool {

using Orvane::Motion::WaitResult;

namespace {

using Clock = std::chrono::steady_clock;

// Least time between two redraws, however often the library calls back.
constexpr std::chrono::milliseconds kProgressInterval{100};

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void ClearProgressLine(bool live) {
    if (live) std::cerr << "\r\x1b[K" << std::flush;
}

}  // namespace

ExitStatus ExitStatusOf(WaitResult result) {
    switch (result) {
        case WaitResult::Done:
            return kExitSuccess;
        case WaitResult::Failed:
            return kExitRefused;
        case WaitResult::TimedOut:
            return kExitTimeout;
        case WaitResult::LinkLost:
            return kExitConnection;
    }
    // Reached only by a value outside the four cases above, which then counts as refused.
    return kExitRefused;
}

WaitOutcome RunWait(const std::string& label, const std::function<std::string()>& progress,
                    const std::function<WaitResult(const Orvane::Motion::WaitProgress&)>& wait) {
    InstallInterruptHandler();
    const bool live = IsStderrTerminal();
    const auto start = Clock::now();
    // Set one interval back so that the first callback already draws a line.
    auto shown = start - kProgressInterval;
    const WaitResult result = wait([&](std::chrono::milliseconds) {
        // Ctrl-C takes effect only when the wait calls back. The line is cleared first so that the
        // error text does not land behind it.
        if (Interrupted()) {
            ClearProgressLine(live);
            throw ToolError(kExitInterrupted, "Interrupted",
                            fmt::format("{}: interrupted after {:.1f} s; the controller carries on",
                                        label, SecondsSince(start)));
        }
        if (live && Clock::now() - shown >= kProgressInterval) {
            shown = Clock::now();
            std::cerr << fmt::format("\r\x1b[K{}: {:.1f} s  {}", label, SecondsSince(start),
                                     progress())
                      << std::flush;
        }
    });
    ClearProgressLine(live);
    return {result, SecondsSince(start)};
}

void RequireDone(const WaitEnd& end, const std::string& what) {
    const WaitResult result = end.outcome.result;
    if (result == WaitResult::Done) return;
    const std::string resultName = Orvane::Motion::ToString(result);
    std::string message;
    switch (result) {
        case WaitResult::Failed:
            message = fmt::format("{} failed after {:.1f} s: {}", what, end.outcome.seconds,
                                  end.stateText);
            break;
        case WaitResult::TimedOut:
            message = fmt::format("{} not finished within {:.1f} s ({})", what, end.outcome.seconds,
                                  end.stateText);
            break;
        default:
            message = fmt::format(
                "{}: connection lost after {:.1f} s; the controller may "
                "carry on",
                what, end.outcome.seconds);
            break;
    }
    // The state must be an object or null here, because adding a key to any other JSON value
    // throws.
    nlohmann::json details = end.state;
    details["waitResult"] = resultName;
    details["seconds"] = end.outcome.seconds;
    throw ToolError(ExitStatusOf(result), result == WaitResult::Failed ? end.stateName : resultName,
                    message)
        .WithDetails(details.dump());
}

void WaitFor(const std::string& label, std::chrono::milliseconds limit,
             const std::function<bool()>& finished) {
    const auto start = Clock::now();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // limit of 0. With a limit of 120 ms and quick checks, the tests fall near 0, 50, 100 and 150
    // ms, and the last one raises the error.
    while (!finished()) {
        if (Clock::now() - start >= limit) {
            throw ToolError(kExitTimeout, "TimedOut",
                            fmt::format("{}: not finished within {:.1f} s", label,
                                        std::chrono::duration<double>(limit).count()));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace OrvTool
