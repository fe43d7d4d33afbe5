#include "LogLocation.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace OrvTool {
namespace {

namespace fs = std::filesystem;

fs::path StateDirectory() {
#ifdef _WIN32
    if (const char* local = std::getenv("LOCALAPPDATA"); local && *local) return local;
    return {};
#else
    // Only an absolute XDG_STATE_HOME counts, as the base-directory convention says.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') return state;
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return fs::path(home) / ".local" / "state";
    }
    return {};
#endif
}

}  // namespace

std::string ErrorLogLocation(const std::string& requested) {
    if (!requested.empty()) return requested;
    const fs::path base = StateDirectory();
    if (base.empty()) return {};
    const fs::path directory = base / "orvmotion";
    std::error_code error;
    if (fs::create_directories(directory, error)) {
        fs::permissions(directory, fs::perms::owner_all, fs::perm_options::replace, error);
    }
    // A directory that cannot be made loses the log, as an unwritable file does.
    return (directory / "error.log").string();
}

}  // namespace OrvTool
