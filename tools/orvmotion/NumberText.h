#pragma once

// Positions and targets for people: four decimals ("12.5000"), and an exponent for values
// too large for that ("1e+308"), never hundreds of digits.

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace OrvTool {

inline std::string NumberText(double value) {
    return std::abs(value) < 1e9 ? fmt::format("{:.4f}", value) : fmt::format("{:.6g}", value);
}

}  // namespace OrvTool
