#pragma once

// The run log the tool's commands use: --records, else the station's own file; and the
// station's name for its records.

#include <memory>
#include <string>

#include "../Tool.h"
#include "orvmotion/RunLog.h"

namespace OrvTool {

// Raises a ToolError (exit 3, "RecordsUnavailable") naming the location when it cannot be
// opened.
std::unique_ptr<Orvane::Motion::RunLog> OpenRunLog(const Tool& tool);

// --station, else this computer's host name.
std::string StationName(const Tool& tool);

}  // namespace OrvTool
