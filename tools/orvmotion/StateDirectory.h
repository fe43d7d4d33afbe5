#pragma once

// The user's directory for state that programs keep between runs (StateDirectoryPosix.cpp,
// StateDirectoryWindows.cpp).

#include <filesystem>

namespace OrvTool {

// $XDG_STATE_HOME, else ~/.local/state (%LOCALAPPDATA% on Windows); empty when none is known.
std::filesystem::path StateDirectory();

}  // namespace OrvTool
