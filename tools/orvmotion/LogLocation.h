#pragma once

// Where the tool's link writes its error log: never the user's working directory, which the
// tool does not own, but the user's state directory.

#include <string>

namespace OrvTool {

// `--log FILE` when given; else $XDG_STATE_HOME/orvmotion/error.log, falling back to
// ~/.local/state/orvmotion/error.log (%LOCALAPPDATA%\orvmotion\error.log on Windows).
// Creates the directory of the default (owner-only); "" when no home is known.
std::string ErrorLogLocation(const std::string& requested);

}  // namespace OrvTool
