/*
 * Runs the flat and focus searches on alignment unit 1 through one shared sequence: read the
 * power, set parameters, start, wait, read the power again. The two public functions differ only
 * in the pair of lambdas they hand to that sequence. Failures come back as text in the outcome,
 * and an empty text means success.
 */
#include "Searches.h"

#include <orvmotion/Alignment.h>
#include <orvmotion/Wait.h>

#include <chrono>
#include <exception>

#include "Wait.h"

namespace Demo {

using Orvane::Motion::Alignment;
using namespace std::chrono_literals;

namespace {

// Search values sized for the demo's optics: a 30-unit field at a pitch of 2, peak searches
// 10 wide.
template <class Parameter>
void SizeForDemo(Parameter& parameter) {
    // Works for both parameter types because they share these member names. Members not set here
    // keep the values they were constructed with.
    parameter.xAxisID = 1;
    parameter.yAxisID = 2;
    parameter.axisParamAX = parameter.axisParamAY = 30.0;
    parameter.axisParamBX = parameter.axisParamBY = 2.0;
    parameter.axisParamDX = parameter.axisParamDY = 10.0;
}

// Both callables take the unit and return its error code. A refusal returns early, with the
// seconds and the power afterwards left at their initial values.
template <class Set, class Start>
SearchOutcome RunSearch(Set set, Start start) {
    Alignment unit(1);
    SearchOutcome outcome;
    outcome.powerBefore = ChannelPower();
    const auto begin = std::chrono::steady_clock::now();
    if (set(unit) != Alignment::NoError) {
        outcome.failure = "parameters refused";
        return outcome;
    }
    if (start(unit) != Alignment::NoError) {
        outcome.failure = "start refused";
        return outcome;
    }
    const Orvane::Motion::WaitResult waited = Orvane::Motion::WaitUntilDone(unit, 40s);
    // After a timeout or a lost link the function carries on, so the outcome still gets its time,
    // power and error code.
    if (waited == Orvane::Motion::WaitResult::TimedOut) {
        unit.Stop();
        outcome.failure = "did not end within 40 s; stopped";
    } else if (waited == Orvane::Motion::WaitResult::LinkLost) {
        outcome.failure = "the connection was lost during the search";
    }
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    outcome.powerAfter = ChannelPower();
    outcome.errorCode = static_cast<int>(unit.GetErrorCode());
    // A failure found while waiting keeps its text; the unit's error code is used only when the
    // wait reported none.
    if (outcome.failure.empty() && outcome.errorCode != Alignment::NoError) {
        outcome.failure = "ended with error code " + std::to_string(outcome.errorCode) +
                          ", controller status " +
                          std::to_string(static_cast<int>(unit.GetStatus()));
    }
    return outcome;
}

}  // namespace

// A read that raises is reported as 0.0, so a missing power value does not end the session.
double ChannelPower() {
    try {
        return Alignment(1).GetPower(1);
    } catch (const std::exception&) {
        return 0.0;
    }
}

SearchOutcome RunFlatSearch() {
    return RunSearch(
        [](Alignment& unit) {
            Alignment::FlatParameter flat;
            SizeForDemo(flat);
            return unit.SetFlat(flat);
        },
        [](Alignment& unit) { return unit.StartFlat(); });
}

SearchOutcome RunFocusSearch() {
    return RunSearch(
        [](Alignment& unit) {
            Alignment::FocusParameter focus;
            SizeForDemo(focus);
            // Z is set here because the shared sizing covers only X and Y.
            focus.zAxisID = 3;
            focus.axisParamAZ = 30.0;
            focus.axisParamBZ = 2.0;
            focus.axisParamDZ = 20.0;
            return unit.SetFocus(focus);
        },
        [](Alignment& unit) { return unit.StartFocus(); });
}

}  // namespace Demo
