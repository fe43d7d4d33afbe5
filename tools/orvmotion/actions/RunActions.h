#pragma once

// The runs: starting and stopping searches, angle adjustments and the profile scan. The unit
// numbers are the tool's checked ones; each front end reads the parameter structures from its
// own source (files, request bodies) before it calls.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "SearchModes.h"
#include "Tool.h"
#include "actions/ActionResult.h"
#include "orvmotion/AngleAdjustment.h"
#include "orvmotion/Profile.h"

namespace OrvTool::Actions {

// The search mode of that name for alignment unit `unit`: raises a usage error for an unknown
// mode, the tool's refusal for a unit or mode the controller lacks.
struct SearchTarget {
    const SearchMode& mode;
    std::string modeName;
    unsigned long unit;
};
SearchTarget CheckSearch(const Tool& tool, const std::string& modeName, std::int64_t unit);

// Sets the search's parameters, read from `params` (named `source` in errors; a bad key
// raises before anything is sent), with the rotation centre when given, and starts it; raises
// the refusal of either, naming each broken rule.
ActionResult StartSearch(const SearchTarget& target, const nlohmann::json& params,
                         const std::string& source,
                         const std::optional<Alignment::RotationCenter>& center);

// The stop, always sent. The library's state check judges the search axes of the parameters
// this process set last on the unit; when it set none, the check had no axes to judge, so its
// InvalidParameterError is no news of the search: the message leaves it out and the document
// says "axesChecked": false.
ActionResult StopSearch(unsigned long unit);

ActionResult StartAngleAdjustment(
    unsigned long unit, const Orvane::Motion::AngleAdjustment::AngleAdjustParameter& parameter,
    const std::optional<Orvane::Motion::AngleAdjustment::RotationCenter>& center);
ActionResult StopAngleAdjustment(unsigned long unit);

ActionResult StartProfileScan(const Orvane::Motion::Profile::ProfileParameter& parameter,
                              const std::optional<Orvane::Motion::Profile::RotationCenter>& center);
ActionResult StopProfileScan();

}  // namespace OrvTool::Actions
