#include <cstdlib>

#include "StateDirectory.h"

namespace OrvTool {

std::filesystem::path StateDirectory() {
    // Only an absolute XDG_STATE_HOME counts, as the base-directory convention says.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') return state;
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return std::filesystem::path(home) / ".local" / "state";
    }
    return {};
}

}  // namespace OrvTool
