#pragma once

// Where the link appends its system-error lines ("Connection lost.", "Version check error.").
// Until set, the file is "error.log" in the process's working directory at the time of each
// write. A program that runs in directories it does not own (a command-line tool, a service)
// sets a path of its own before System::SetAddress. Thread-safe; neither call raises beyond
// std::bad_alloc, and a file that cannot be opened loses its lines as before.

#include <string>

#include "orvmotion/Export.h"

namespace Orvane::Motion {

// Every later line goes to `path` (relative to the working directory at the time of each
// write unless absolute). An empty path writes no log at all.
ORVMOTION_API void SetErrorLogPath(const std::string& path);

// The path of the next write: "error.log" until SetErrorLogPath.
ORVMOTION_API std::string GetErrorLogPath();

}  // namespace Orvane::Motion
