#pragma once

// Numbers for people: positions and targets with four decimals ("12.5000") and an exponent
// for values too large for that ("1e+308"), never hundreds of digits; counts with their noun
// in the right number ("1 packet", "3 packets"); the refusal of a number that is not finite.

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace OrvTool {

inline std::string NumberText(double value) {
    return std::abs(value) < 1e9 ? fmt::format("{:.4f}", value) : fmt::format("{:.6g}", value);
}

// The one refusal of a number that is infinite, NaN or beyond a double: "`what` is not a
// finite number".
inline std::string NotFinite(const std::string& what) {
    return what + " is not a finite number";
}

// `many` defaults to `one` with an "s".
inline std::string Plural(unsigned long count, const std::string& one,
                          const std::string& many = "") {
    if (count == 1) return "1 " + one;
    return fmt::format("{} {}", count, many.empty() ? one + "s" : many);
}

}  // namespace OrvTool
