#pragma once

// Numbers as the tool prints them: with their unit, statuses by name, power readings with
// the marks of a meter at the end of its range.

#include <nlohmann/json.hpp>
#include <string>

namespace OrvTool {

// Where a reading lies in its meter's range (the virtual controller's meters: a fixed range
// R shows R - 50 to R + 3 dBm, an auto-ranging one reads down to -90 dBm).
struct PowerMarks {
    bool underRange = false;  // at the bottom: the meter, not the light, set the number
    bool saturated = false;   // at the top
};
PowerMarks MarkPower(double dBm, int range);

// "-20.00 dBm", "-70.00 dBm (under range)", "23.00 dBm (saturated)".
std::string PowerText(double dBm, int range);
// {"powerDbm": -20.0, "underRange": false, "saturated": false}
nlohmann::json PowerJson(double dBm, int range);

// Names of the controller's statuses, as the virtual controller means them
// (docs/units.md); "Unknown" for any other value.
std::string AlignmentStatusName(int status);
std::string RunStatusName(int status, const char* running);  // angle adjustment, profile scan
// {"name": ..., "value": ...}
nlohmann::json NamedStatus(const std::string& name, int value);
// "Completed (1)"
std::string NamedStatusText(const std::string& name, int value);

}  // namespace OrvTool
