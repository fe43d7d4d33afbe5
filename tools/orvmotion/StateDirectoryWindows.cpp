/*
 * Takes the state directory from LOCALAPPDATA; unset or empty gives an empty path.
 */
#include <cstdlib>

#include "StateDirectory.h"

namespace OrvTool {

std::filesystem::path StateDirectory() {
    if (const char* local = std::getenv("LOCALAPPDATA"); local && *local) return local;
    return {};
}

}  // namespace OrvTool
