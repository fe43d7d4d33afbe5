/*
 * Starts and stops alignment searches, angle adjustments and the profile scan through the motion
 * library. Each start sets the parameters, with the rotation centre when there is one, and then
 * starts; a refusal at either step raises, so a returned start result says NoError. A stop does
 * not raise on its error code but returns its name. Searches and angle adjustments make a unit
 * object for each call, while the scan's start and stop share the one from ProcessProfile. The
 * only state held here is the parametersSet mask, written by StartSearch and read by StopSearch.
 */
#include "actions/RunActions.h"

#include <fmt/format.h>

#include <atomic>

#include "BrokenRules.h"
#include "EnumNames.h"
#include "ProcessProfile.h"
#include "ToolError.h"
#include "orvmotion/AngleAdjustment.h"
#include "orvmotion/Profile.h"

namespace OrvTool::Actions {

namespace Motion = Orvane::Motion;
using nlohmann::json;

namespace {

// The alignment units whose parameters this process set, one bit per unit.
std::atomic<unsigned int> parametersSet{0};

// Masking keeps the shift count within 0 to 31, since a shift by the full width or more is
// undefined. Unit 3 gives 8.
unsigned int UnitBit(unsigned long unit) {
    return 1u << (unit & 31u);
}

}  // namespace

// The mode name is checked first, then the unit, then the feature the mode needs, and the first
// refusal ends the check. SearchTarget keeps the mode by reference, so what FindSearchMode returns
// has to outlive the target.
SearchTarget CheckSearch(const Tool& tool, const std::string& modeName, std::int64_t unit) {
    const SearchMode& mode = FindSearchMode(modeName);
    const unsigned long number = tool.CheckAlignmentUnit(unit);
    if (mode.needs) tool.RequireFeature(*mode.needs, "the loop-back search");
    return {mode, modeName, number};
}

ActionResult StartSearch(const SearchTarget& target, const json& params, const std::string& source,
                         const std::optional<Alignment::RotationCenter>& center) {
    Alignment unit(target.unit);
    const std::string what =
        fmt::format("{} search on alignment unit {}", target.modeName, target.unit);
    // The set stores and sends the block even when a rule breaks.
    parametersSet.fetch_or(UnitBit(target.unit));
    // This call can raise, which is why the bit is already in the mask: a stop after a refused set
    // still finds it.
    target.mode.set(unit, params, source, center, what + " parameters");
    // The mode holds a pointer to the Alignment member function that starts its search, so one
    // body serves the different modes.
    RequireNoError((unit.*target.mode.start)(), what);
    return {"NoError", fmt::format("alignment {}: {} search started", target.unit, target.modeName),
            json{{"command", "align"},
                 {"mode", target.modeName},
                 {"unit", target.unit},
                 {"result", "NoError"}}};
}

ActionResult StopSearch(unsigned long number) {
    // Stop always sends; its result reports whether the search axes were sound.
    const Alignment::ErrorCode result = Alignment(number).Stop();
    // For unit 2 with no search set up by this process, the masked bit (4) is 0, so
    // InvalidParameterError gives false and another code gives true.
    const bool axesChecked =
        (parametersSet.load() & UnitBit(number)) != 0 || result != Alignment::InvalidParameterError;
    json document{{"command", "align stop"}, {"unit", number}, {"result", NameOf(result)}};
    if (!axesChecked) document["axesChecked"] = false;
    return {NameOf(result),
            fmt::format("alignment {}: stop sent{}", number,
                        axesChecked ? StateFoundNote(result) : std::string()),
            document};
}

ActionResult StartAngleAdjustment(
    unsigned long number, const Motion::AngleAdjustment::AngleAdjustParameter& parameter,
    const std::optional<Motion::AngleAdjustment::RotationCenter>& center) {
    Motion::AngleAdjustment unit(number);
    const std::string what = fmt::format("angle adjustment on unit {}", number);
    // A refused set raises here, so Start is never reached with parameters the unit did not
    // accept.
    RequireAccepted(center ? unit.SetParameter(parameter, *center) : unit.SetParameter(parameter),
                    what + " parameters", parameter, center);
    RequireNoError(unit.Start(), what);
    return {"NoError", fmt::format("angle adjustment {}: started", number),
            json{{"command", "angle-adjust start"}, {"unit", number}, {"result", "NoError"}}};
}

ActionResult StopAngleAdjustment(unsigned long number) {
    // Stop always sends; its result reports whether the unit's axes were sound.
    const Motion::AngleAdjustment::ErrorCode result = Motion::AngleAdjustment(number).Stop();
    return {NameOf(result),
            fmt::format("angle adjustment {}: stop sent{}", number, StateFoundNote(result)),
            json{{"command", "angle-adjust stop"}, {"unit", number}, {"result", NameOf(result)}}};
}

ActionResult StartProfileScan(const Motion::Profile::ProfileParameter& parameter,
                              const std::optional<Motion::Profile::RotationCenter>& center) {
    Motion::Profile& profile = ProcessProfile();
    RequireAccepted(center ? profile.SetProfile(parameter, *center) : profile.SetProfile(parameter),
                    "profile scan parameters", parameter, center);
    RequireNoError(profile.Start(), "profile scan");
    return {"NoError", "profile 1: scan started",
            json{{"command", "profile-scan start"}, {"unit", 1}, {"result", "NoError"}}};
}

ActionResult StopProfileScan() {
    const Motion::Profile::ErrorCode result = ProcessProfile().Stop();
    return {NameOf(result), fmt::format("profile 1: stop sent{}", StateFoundNote(result)),
            json{{"command", "profile-scan stop"}, {"unit", 1}, {"result", NameOf(result)}}};
}

}  // namespace OrvTool::Actions
