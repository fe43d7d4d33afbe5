#pragma once

// A recorded run in the tool's forms: JSON (with units in the member names), text, and a
// profile as the tool's recording (for CSV). Shared by `runs`, the web view's history and
// the telemetry's run summaries.

#include <nlohmann/json.hpp>
#include <string>

#include "../ProfileExport.h"
#include "orvmotion/RunLog.h"

namespace OrvTool {

// id, station, kind, unit, times (ISO 8601 UTC), status, powers, serial.
nlohmann::json RunSummaryJson(const Orvane::Motion::RunRecord& run);
// The summary with parameters, positions and tags, and the profiles' columns when asked.
nlohmann::json RunJson(const Orvane::Motion::RunRecord& run, bool withProfiles);
std::string RunText(const Orvane::Motion::RunRecord& run);
ProfileRecording ToolRecordingOf(const Orvane::Motion::RunRecord& run,
                                 const Orvane::Motion::RunProfile& profile);
std::string IsoTime(std::chrono::system_clock::time_point when);

}  // namespace OrvTool
