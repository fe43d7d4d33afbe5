/*
 * Formats positions, voltages and meter readings, and judges whether a power value sits at the end
 * of its meter's range. A meter reading goes from ReadMeter to MeterJson, which adds the marks
 * from MarkPower, and then to MeterText, which draws its line from the JSON alone and needs no
 * meter. IsFixedRange decides throughout whether a range number is itself a level in dBm.
 */
#include "Readings.h"

#include <fmt/format.h>

#include "EnumNames.h"
#include "NumberText.h"

namespace OrvTool {
namespace {

constexpr int kAutoRange = 32767;
constexpr double kAutoFloor = -90.0;
constexpr double kSpanBelow = 50.0;
constexpr double kSpanAbove = 3.0;
// Readings are doubles from the meter; the marks allow for its last digit.
constexpr double kSlack = 0.005;

// Accepts the tens from -60 to 20: -20 passes, while -25 (remainder -5) and 30 do not.
bool IsFixedRange(int range) {
    return range != kAutoRange && range >= -60 && range <= 20 && range % 10 == 0;
}

std::string Marked(const std::string& text, const PowerMarks& marks) {
    if (marks.underRange) return text + " (under range)";
    if (marks.saturated) return text + " (saturated)";
    return text;
}

}  // namespace

const char* AxisUnit(unsigned long axis) {
    return axis >= 4 && axis <= 6 ? "deg" : "µm";
}

std::string PositionText(double position, unsigned long axis) {
    return NumberText(position) + " " + AxisUnit(axis);
}

std::string VoltText(double volts) {
    return fmt::format("{:.3f} V", volts);
}

std::string DbmText(double dBm) {
    return fmt::format("{:.2f} dBm", dBm);
}

PowerMarks MarkPower(double dBm, int range) {
    PowerMarks marks;
    if (IsFixedRange(range)) {
        // For range -20 the marks begin at -69.995 and -17.005 dBm, so -70 is under range, -17 is
        // saturated and -69.9 is neither.
        marks.underRange = dBm <= range - kSpanBelow + kSlack;
        marks.saturated = dBm >= range + kSpanAbove - kSlack;
    } else {
        // Every range that is not fixed lands here, not just 32767. The mark begins at -89.995
        // dBm, and saturated stays false.
        marks.underRange = dBm <= kAutoFloor + kSlack;
    }
    return marks;
}

nlohmann::json PowerJson(double dBm, int range) {
    const PowerMarks marks = MarkPower(dBm, range);
    return {{"powerDbm", dBm}, {"underRange", marks.underRange}, {"saturated", marks.saturated}};
}

MeterReading ReadMeter(Orvane::Motion::PowerMeter& meter, unsigned short channel) {
    // Braced initialisers run left to right, so the meter is asked for power, then range, then
    // wavelength.
    return {meter.GetPower(channel), meter.GetRange(channel), meter.GetWaveLength(channel)};
}

nlohmann::json MeterJson(const MeterReading& reading) {
    const int range = static_cast<int>(reading.range);
    nlohmann::json document = PowerJson(reading.powerDbm, range);
    document["range"] = NameOf(reading.range);
    document["autoRange"] = range == kAutoRange;
    if (IsFixedRange(range)) document["rangeDbm"] = range;
    document["waveLengthNm"] = reading.waveLengthNm;
    return document;
}

std::string MeterText(const nlohmann::json& reading) {
    // Missing members fall back to defaults, so a partial object still gives a line; a member of
    // the wrong type throws.
    const double dBm = reading.value("powerDbm", 0.0);
    const PowerMarks marks{reading.value("underRange", false), reading.value("saturated", false)};
    std::string range = reading.value("range", std::string("?"));
    if (reading.contains("rangeDbm")) {
        range += fmt::format(" ({} dBm)", reading["rangeDbm"].get<int>());
    } else if (reading.value("autoRange", false)) {
        range += " (auto)";
    }
    return fmt::format("{}  range {}  wavelength {:.1f} nm", Marked(DbmText(dBm), marks), range,
                       reading.value("waveLengthNm", 0.0));
}

std::string RangeText(Orvane::Motion::PowerMeter::AllowedRange range) {
    const int value = static_cast<int>(range);
    if (IsFixedRange(value)) return fmt::format("{} ({} dBm)", NameOf(range), value);
    return value == kAutoRange ? NameOf(range) + " (auto)" : NameOf(range);
}

}  // namespace OrvTool
