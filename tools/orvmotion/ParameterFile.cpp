#include "ParameterFile.h"

#include <filesystem>
#include <fstream>

namespace OrvTool {

nlohmann::json ReadJsonFile(const std::string& path) {
    // Checked before opening: a FIFO or a device would block the open or never end.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw UsageError(fmt::format("parameter file '{}' is not a regular file", path));
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) throw UsageError(fmt::format("cannot open parameter file '{}'", path));
    // Read one byte beyond the limit, so that a file that grew meanwhile is refused too.
    std::string text(kMaxParameterFileBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > kMaxParameterFileBytes) {
        throw UsageError(fmt::format("parameter file '{}' is larger than {} bytes", path,
                                     kMaxParameterFileBytes));
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw UsageError(fmt::format("{}: not valid JSON: {}", path, error.what()));
    }
    if (!document.is_object()) {
        throw UsageError(fmt::format("{}: must hold one JSON object of parameter keys", path));
    }
    return document;
}

}  // namespace OrvTool
