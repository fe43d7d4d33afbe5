#pragma once

// The tool's --wait: the library's waits (orvmotion/Wait.h) with a live progress line on a
// terminal and Ctrl-C, and the one table from a wait's result to the exit status. WaitFor
// confirms a state that a command sets at once (a servo switched on or off).

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "ToolError.h"
#include "orvmotion/Wait.h"

namespace OrvTool {

inline constexpr std::chrono::milliseconds kDefaultWaitTimeout{120000};

// Done 0, Failed 1, TimedOut 4, LinkLost 3.
ExitStatus ExitStatusOf(Orvane::Motion::WaitResult result);

struct WaitOutcome {
    Orvane::Motion::WaitResult result = Orvane::Motion::WaitResult::Done;
    double seconds = 0.0;
};

// Runs `wait` (one of the library's waits, handed its progress callback) with a progress line
// on a terminal that `progress` describes ("position 12.500"). Ctrl-C raises Interrupted
// (exit 130); the controller carries on.
WaitOutcome RunWait(
    const std::string& label, const std::function<std::string()>& progress,
    const std::function<Orvane::Motion::WaitResult(const Orvane::Motion::WaitProgress&)>& wait);

// What a wait ended in, for output: its result and the state found at the end.
struct WaitEnd {
    WaitOutcome outcome;
    std::string stateName;  // the status or error found, e.g. "CwLimit" or "Stopped"
    std::string stateText;  // for the message, e.g. "status Stopped (8), error axis 0"
    nlohmann::json state;   // the same as JSON members, numbers beside names
};

// Returns for Done; otherwise raises the ToolError of the result's exit status, named after
// the state found for Failed and after the result else, with the state as JSON details.
void RequireDone(const WaitEnd& end, const std::string& what);

// Polls `finished` about every 50 ms until it holds; raises Timeout (exit 4) naming `label`
// after `limit`.
void WaitFor(const std::string& label, std::chrono::milliseconds limit,
             const std::function<bool()>& finished);

}  // namespace OrvTool
