/*
 * Runs a search on alignment unit 1 from start to end and gathers what was seen into a
 * SearchOutcome. RunFlatSearch and RunFocusSearch fill their own parameter type and pass RunSearch
 * two callables, one to set and one to start, so the sequence of set, start, wait and read back
 * exists once. Refusals, a timeout and a lost link are returned as text in failure.
 */
#include "Searches.h"

#include <orvmotion/Alignment.h>
#include <orvmotion/ParameterFields.h>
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
    parameter.xAxisID = 1;
    parameter.yAxisID = 2;
    parameter.axisParamAX = parameter.axisParamAY = 30.0;
    parameter.axisParamBX = parameter.axisParamBY = 2.0;
    parameter.axisParamDX = parameter.axisParamDY = 10.0;
}

template <class Parameter, class Set, class Start>
SearchOutcome RunSearch(const Parameter& parameter, Set set, Start start) {
    Alignment unit(1);
    SearchOutcome outcome;
    outcome.parameters = &Orvane::Motion::ParameterFields::Of<Parameter>();
    // Values are stored in table order, so values[i] belongs to fields[i]; RunRecords::Keep pairs
    // them by index.
    for (const auto& field : outcome.parameters->fields) {
        outcome.values.push_back(Orvane::Motion::ParameterFields::Get(&parameter, field));
    }
    outcome.powerBefore = ChannelPower();
    outcome.started = std::chrono::system_clock::now();
    // The duration uses the steady clock, since the system clock may be adjusted during a search;
    // started is the wall time for the log.
    const auto begin = std::chrono::steady_clock::now();
    // A refusal returns early, leaving seconds, powerAfter and the codes at zero, so check failure
    // before using them.
    if (set(unit, parameter) != Alignment::NoError) {
        outcome.failure = "parameters refused";
        return outcome;
    }
    if (start(unit) != Alignment::NoError) {
        outcome.failure = "start refused";
        return outcome;
    }
    const Orvane::Motion::WaitResult waited = Orvane::Motion::WaitUntilDone(unit, 40s);
    if (waited == Orvane::Motion::WaitResult::TimedOut) {
        // The end of the wait does not end the search, so it is stopped before the results are
        // read.
        unit.Stop();
        outcome.failure = "did not end within 40 s; stopped";
    } else if (waited == Orvane::Motion::WaitResult::LinkLost) {
        outcome.failure = "the connection was lost during the search";
    }
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    outcome.powerAfter = ChannelPower();
    outcome.errorCode = static_cast<int>(unit.GetErrorCode());
    outcome.status = static_cast<int>(unit.GetStatus());
    outcome.phase = static_cast<int>(unit.GetAligningStatus());
    // A wait failure keeps its text even when the unit also has an error code: after a timeout,
    // failure still says "did not end within 40 s; stopped" and errorCode holds the number.
    if (outcome.failure.empty() && outcome.errorCode != Alignment::NoError) {
        outcome.failure = "ended with error code " + std::to_string(outcome.errorCode) +
                          ", controller status " +
                          std::to_string(static_cast<int>(unit.GetStatus()));
    }
    return outcome;
}

}  // namespace

double ChannelPower() {
    try {
        return Alignment(1).GetPower(1);
    } catch (const std::exception&) {
        // A failed read gives the same 0.0 as a real zero, so a power reading never aborts a
        // search.
        return 0.0;
    }
}

SearchOutcome RunFlatSearch() {
    Alignment::FlatParameter flat;
    SizeForDemo(flat);
    return RunSearch(
        flat, [](Alignment& unit, const Alignment::FlatParameter& p) { return unit.SetFlat(p); },
        [](Alignment& unit) { return unit.StartFlat(); });
}

SearchOutcome RunFocusSearch() {
    Alignment::FocusParameter focus;
    SizeForDemo(focus);
    // SizeForDemo sets X and Y alone; Z repeats their 30 and 2 but takes 20 where they have 10.
    focus.zAxisID = 3;
    focus.axisParamAZ = 30.0;
    focus.axisParamBZ = 2.0;
    focus.axisParamDZ = 20.0;
    return RunSearch(
        focus, [](Alignment& unit, const Alignment::FocusParameter& p) { return unit.SetFocus(p); },
        [](Alignment& unit) { return unit.StartFocus(); });
}

}  // namespace Demo
