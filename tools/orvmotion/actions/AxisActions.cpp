/*
 * Carries out the axis commands through the library and describes each outcome as a result name, a
 * line of text and a JSON document. Servo on, origin return and moves pass the library's answer to
 * RequireNoError, so a refusal leaves as an exception. Servo off, reset and stop return the answer
 * as the state found. StopEverything goes over the axes first and then the units that are running.
 */
#include "actions/AxisActions.h"

#include <fmt/format.h>

#include <algorithm>

#include "EnumNames.h"
#include "NumberText.h"
#include "ProcessProfile.h"
#include "Readings.h"
#include "ToolError.h"
#include "orvmotion/Alignment.h"
#include "orvmotion/AngleAdjustment.h"
#include "orvmotion/AxisComponents.h"

namespace OrvTool::Actions {

namespace Motion = Orvane::Motion;
using nlohmann::json;
using Axis = Motion::AxisComponents;

ActionResult Servo(unsigned long number, bool on) {
    Axis axis(number);
    // Switching off does not raise on an error code; the code appears in the result, and
    // StateFoundNote adds to the message.
    const Axis::ErrorCode result = on ? axis.TurnOnServo() : axis.TurnOffServo();
    // TurnOffServo always sends; TurnOnServo sends nothing when it refuses.
    if (on) RequireNoError(result, fmt::format("servo on of axis {}", number));
    return {
        NameOf(result),
        fmt::format("axis {}: servo {}{}", number, on ? "on" : "off", StateFoundNote(result)),
        json{{"command", "servo"}, {"axis", number}, {"servo", on}, {"result", NameOf(result)}}};
}

ActionResult Home(unsigned long number) {
    RequireNoError(Axis(number).ReturnOrigin(), fmt::format("origin return of axis {}", number));
    return {"NoError", fmt::format("axis {}: origin return started", number),
            json{{"command", "home"}, {"axis", number}, {"result", "NoError"}}};
}

MoveStarted Move(unsigned long number, double position, bool relative) {
    Axis axis(number);
    // The position is read before the move is sent. At 12.5, a relative move of -2.5 gives the
    // target 10. The library still receives -2.5; the target serves the texts and the document.
    const double target = relative ? axis.GetActualPosition() + position : position;
    std::string what = fmt::format("move of axis {} to {}", number, PositionText(target, number));
    RequireNoError(relative ? axis.MoveRelative(position) : axis.MoveAbsolute(position), what);
    return {{"NoError", fmt::format("axis {}: moving to {}", number, PositionText(target, number)),
             json{{"command", "move"},
                  {"axis", number},
                  {"target", target},
                  {"unit", AxisUnit(number)},
                  {"result", "NoError"}}},
            target,
            std::move(what)};
}

ActionResult Reset(unsigned long number) {
    const Axis::ErrorCode result = Axis(number).ResetError();
    return {NameOf(result),
            fmt::format("axis {}: error reset sent{}", number, StateFoundNote(result)),
            json{{"command", "reset"}, {"axis", number}, {"result", NameOf(result)}}};
}

ActionResult Stop(unsigned long number) {
    // Stop always sends; its result only reports the state it found.
    const Axis::ErrorCode result = Axis(number).Stop();
    return {NameOf(result), fmt::format("axis {}: stop sent{}", number, StateFoundNote(result)),
            json{{"axis", number}, {"result", NameOf(result)}}};
}

ActionResult StopEverything(const Tool& tool) {
    const auto& controller = tool.Controller();
    // Axis numbers start at 1. The returned codes are dropped, so an axis that reports an error
    // does not keep the next ones from getting their stop.
    for (unsigned long axis = 1; axis <= controller.bounds.axes; ++axis) Axis(axis).Stop();
    int runs = 0;
    // The same limit as in Tool::CheckAlignmentUnit: the smaller of the library's and the
    // controller's counts.
    const unsigned long alignmentUnits =
        std::min(controller.bounds.alignmentUnits, controller.reported.alignmentUnits);
    for (unsigned long number = 1; number <= alignmentUnits; ++number) {
        Motion::Alignment unit(number);
        // Unlike the axes, a unit gets a stop only while it runs, so runs counts the stops sent to
        // units.
        if (unit.GetStatus() == Motion::Alignment::Aligning) {
            unit.Stop();
            ++runs;
        }
    }
    // Without this feature no AngleAdjustment object is made and its units are passed over.
    if (controller.Has(Motion::Capabilities::Feature::AngleAdjustment)) {
        for (unsigned long number = 1; number <= controller.bounds.angleAdjustmentUnits; ++number) {
            Motion::AngleAdjustment unit(number);
            if (unit.GetStatus() == Motion::AngleAdjustment::Adjusting) {
                unit.Stop();
                ++runs;
            }
        }
    }
    // There is one profile per process, so this block adds at most 1 to runs.
    if (std::min(controller.bounds.profileUnits, controller.reported.profileUnits) > 0) {
        // An exception ends only this block, so the stops already sent are still reported.
        try {
            if (ProcessProfile().GetProfileStatus() == Motion::Profile::Scanning) {
                ProcessProfile().Stop();
                ++runs;
            }
        } catch (const std::exception&) {
            // No profile status in the snapshot yet: no scan to stop.
        }
    }
    const std::string message =
        fmt::format("stop sent to {} and {}", Plural(controller.bounds.axes, "axis", "axes"),
                    Plural(runs, "running unit"));
    // NoError is fixed here and does not sum up the axes' answers. With 4 axes and one running
    // search, axes is 4 and runs is 1.
    return {"NoError", message,
            json{{"command", "stop all"},
                 {"axes", controller.bounds.axes},
                 {"runs", runs},
                 {"result", "NoError"}}};
}

}  // namespace OrvTool::Actions
