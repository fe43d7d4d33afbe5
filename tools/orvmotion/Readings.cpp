#include "Readings.h"

#include <fmt/format.h>

namespace OrvTool {
namespace {

constexpr int kAutoRange = 32767;
constexpr double kAutoFloor = -90.0;
constexpr double kSpanBelow = 50.0;
constexpr double kSpanAbove = 3.0;
// Readings are doubles from the meter; the marks allow for its last digit.
constexpr double kSlack = 0.005;

bool IsFixedRange(int range) {
    return range != kAutoRange && range >= -60 && range <= 20 && range % 10 == 0;
}

std::string Marked(const std::string& text, const PowerMarks& marks) {
    if (marks.underRange) return text + " (under range)";
    if (marks.saturated) return text + " (saturated)";
    return text;
}

}  // namespace

PowerMarks MarkPower(double dBm, int range) {
    PowerMarks marks;
    if (IsFixedRange(range)) {
        marks.underRange = dBm <= range - kSpanBelow + kSlack;
        marks.saturated = dBm >= range + kSpanAbove - kSlack;
    } else {
        marks.underRange = dBm <= kAutoFloor + kSlack;
    }
    return marks;
}

std::string PowerText(double dBm, int range) {
    return Marked(fmt::format("{:.2f} dBm", dBm), MarkPower(dBm, range));
}

nlohmann::json PowerJson(double dBm, int range) {
    const PowerMarks marks = MarkPower(dBm, range);
    return {{"powerDbm", dBm}, {"underRange", marks.underRange}, {"saturated", marks.saturated}};
}

}  // namespace OrvTool
