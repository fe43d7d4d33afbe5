/*
 * Turns the text of a "since" filter into a point in time, trying a whole number with a unit
 * letter first and a calendar date second.
 */
#include "RunsFilter.h"

#include <charconv>
#include <cstdio>

#include "../ToolError.h"

namespace OrvTool {

std::chrono::system_clock::time_point SinceOf(const std::string& text) {
    const auto now = std::chrono::system_clock::now();
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must stop one character before the end, leaving that character as the unit: "12h"
    // gives 12 and 'h', while "12" and "12hh" fall through to the date.
    if (error == std::errc() && end == text.data() + text.size() - 1 && value >= 0) {
        switch (text.back()) {
            case 'd':
                return now - std::chrono::hours(24 * value);
            case 'h':
                return now - std::chrono::hours(value);
            case 'm':
                return now - std::chrono::minutes(value);
            default:
                break;
        }
    }
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    if (std::sscanf(text.c_str(), "%4d-%2u-%2u", &year, &month, &day) == 3 && text.size() == 10) {
        const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                               std::chrono::day(day)};
        // Refuses days the calendar lacks, such as 2027-02-30.
        if (date.ok()) return std::chrono::sys_days(date);
    }
    throw UsageError("--since takes a duration (7d, 12h, 30m) or a date (YYYY-MM-DD), not '" +
                     text + "'");
}

}  // namespace OrvTool
