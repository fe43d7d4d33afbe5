#pragma once

// The filters `runs list` and the history page share.

#include <chrono>
#include <string>

namespace OrvTool {

// "7d", "12h", "30m" back from now, or a date "2027-01-04" (UTC midnight); raises a usage
// error otherwise.
std::chrono::system_clock::time_point SinceOf(const std::string& text);

}  // namespace OrvTool
