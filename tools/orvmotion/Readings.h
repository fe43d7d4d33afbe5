#pragma once

// Readings as the tool prints them: positions in their axis's unit, analog values in volts,
// power with its unit and the marks of a meter at the end of its range.

#include <nlohmann/json.hpp>
#include <string>

#include "orvmotion/PowerMeter.h"

namespace OrvTool {

// The unit of an axis's positions as the virtual controller reads them: degrees for its
// roll and tilt axes 4 to 6, micrometres for every other axis (docs/units.md). JSON carries
// it as "unit" beside the numbers.
const char* AxisUnit(unsigned long axis);
// "12.5000 µm", "-1.2500 deg"; an exponent for values too large for four decimals.
std::string PositionText(double position, unsigned long axis);
// "1.250 V".
std::string VoltText(double volts);
// "-20.47 dBm".
std::string DbmText(double dBm);

// Where a reading lies in its meter's range (the virtual controller's meters: a fixed range
// R shows R - 50 to R + 3 dBm, an auto-ranging one reads down to -90 dBm).
struct PowerMarks {
    bool underRange = false;  // at the bottom: the meter, not the light, set the number
    bool saturated = false;   // at the top
};
PowerMarks MarkPower(double dBm, int range);

// {"powerDbm": -20.0, "underRange": false, "saturated": false}
nlohmann::json PowerJson(double dBm, int range);

// A power meter's reading with its range and wavelength, as `power get` and `status` show it:
// JSON members powerDbm, underRange, saturated, range (its name), autoRange, rangeDbm (fixed
// ranges only) and waveLengthNm; drawn from them as
// "-20.47 dBm  range RangeMinus20 (-20 dBm)  wavelength 1550.0 nm".
struct MeterReading {
    double powerDbm = 0.0;
    Orvane::Motion::PowerMeter::AllowedRange range = Orvane::Motion::PowerMeter::RangeUnknown;
    double waveLengthNm = 0.0;
};
MeterReading ReadMeter(Orvane::Motion::PowerMeter& meter, unsigned short channel);
nlohmann::json MeterJson(const MeterReading& reading);
std::string MeterText(const nlohmann::json& reading);
// "RangeMinus20 (-20 dBm)", "Range32767 (auto)".
std::string RangeText(Orvane::Motion::PowerMeter::AllowedRange range);

}  // namespace OrvTool
