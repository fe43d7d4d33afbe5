#include "LogLocation.h"

#include <filesystem>
#include <system_error>

#include "StateDirectory.h"

namespace OrvTool {
namespace fs = std::filesystem;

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
