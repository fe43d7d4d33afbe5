#include "ParameterFile.h"

#include <fstream>

namespace OrvTool {

nlohmann::json ReadJsonFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw UsageError(fmt::format("cannot open parameter file '{}'", path));
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(file);
    } catch (const nlohmann::json::parse_error& error) {
        throw UsageError(fmt::format("{}: not valid JSON: {}", path, error.what()));
    }
    if (!document.is_object()) {
        throw UsageError(fmt::format("{}: must hold one JSON object of parameter keys", path));
    }
    return document;
}

}  // namespace OrvTool
