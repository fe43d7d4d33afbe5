#pragma once

// The one-screen view of `status` and `watch`: every axis, the alignment, angle-adjustment
// and profile units, emergency, digital and analog I/O and the power-meter channels,
// collected as one JSON document and drawn as text from it.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "Tool.h"

namespace OrvTool {

// Reads the whole view (snapshot queries plus the direct reads of targets, I/O and meters).
// A part that cannot be read carries "error" instead of its values.
nlohmann::json CollectStatus(const Tool& tool);

std::string RenderStatus(const nlohmann::json& status);

// The parts of the view that other front ends (the web page) assemble themselves:
// Runs `read`; a failure becomes {"error": message} so one bad part spoils nothing else.
nlohmann::json ReadOrError(const std::function<nlohmann::json()>& read);
// One axis from the status snapshot alone (no direct read: no target).
nlohmann::json AxisSnapshot(unsigned long number);
// The unit, channel and port counts by name.
nlohmann::json CountsJson(const Orvane::Motion::Diagnostics::ControllerCounts& counts);

}  // namespace OrvTool
