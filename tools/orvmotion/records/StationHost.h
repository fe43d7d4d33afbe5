#pragma once

#include <string>

namespace OrvTool {

// This computer's host name; "station" when it has none.
std::string HostName();

}  // namespace OrvTool
