#pragma once

// Numbers for people: positions and targets with four decimals ("12.5000") and an exponent
// for values too large for that ("1e+308"), never hundreds of digits; counts with their noun
// in the right number ("1 packet", "3 packets").

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace OrvTool {

inline std::string NumberText(double value) {
    return std::abs(value) < 1e9 ? fmt::format("{:.4f}", value) : fmt::format("{:.6g}", value);
}

// `many` defaults to `one` with an "s".
inline std::string Plural(unsigned long count, const std::string& one,
                          const std::string& many = "") {
    if (count == 1) return "1 " + one;
    return fmt::format("{} {}", count, many.empty() ? one + "s" : many);
}

}  // namespace OrvTool
