#pragma once

// Power readings as the tool prints them: with their unit and the marks of a meter at the
// end of its range.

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

}  // namespace OrvTool
