/*
 * Reads a secret file whole through the standard library, for Windows. The path's own status is
 * checked first, then the file is opened and read in one call, up to just past the size limit.
 * Failures throw SecretFileError.
 */
#include <filesystem>
#include <fstream>

#include "sim/SecretFile.h"

namespace Orvane::Sim {

std::string ReadSecretFile(const std::string& path, const std::string& what) {
    const std::string named = what + " '" + path + "'";
    std::error_code error;
    // symlink_status does not follow a link, so the check below sees the link itself.
    const auto status = std::filesystem::symlink_status(path, error);
    if (error || !std::filesystem::exists(status)) throw SecretFileError("cannot open " + named);
    if (std::filesystem::is_symlink(status)) {
        throw SecretFileError(named + " is a symbolic link: name the file itself");
    }
    if (!std::filesystem::is_regular_file(status)) {
        throw SecretFileError(named + " is not a regular file");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) throw SecretFileError("cannot open " + named);
    // One byte beyond the limit, so that a file that grew meanwhile is refused too.
    std::string text(kMaxSecretFileBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the stream's fail state; gcount still gives the bytes
    // that arrived.
    const auto used = static_cast<std::size_t>(file.gcount());
    if (used > kMaxSecretFileBytes) {
        WipeSecretText(text);
        throw SecretFileError(named + " is larger than " + std::to_string(kMaxSecretFileBytes) +
                              " bytes");
    }
    text.resize(used);
    return text;
}

}  // namespace Orvane::Sim
