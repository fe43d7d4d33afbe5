#include "RunRecording.h"

#include "ToolError.h"

namespace OrvTool {

void AddRecordOptions(Command& command, RecordOptions& options) {
    command.Flag("--record", options.record,
                 "Keep the run in the run log (--records; needs --wait): parameters, end, "
                 "power, positions and profiles");
    command.Option("--serial", options.serial, "With --record: the part's serial number");
    command.Option("--tag", options.tags, "With --record: KEY=VALUE (operator, batch, ...); "
                                          "may be given again");
}

void CheckRecordOptions(const RecordOptions& options, bool waits) {
    if (!options.record && (!options.serial.empty() || !options.tags.empty())) {
        throw UsageError("--serial and --tag go with --record");
    }
    if (options.record && !waits) {
        throw UsageError("--record needs --wait: a record keeps how the run ended");
    }
}

double ParameterValue(const Orvane::Motion::ParameterFields::Field& field,
                      const nlohmann::json& params) {
    const auto given = params.find(field.name);
    if (given != params.end() && given->is_number()) return given->get<double>();
    if (given != params.end() && given->is_boolean()) return given->get<bool>() ? 1.0 : 0.0;
    return field.defaultValue;
}

std::vector<unsigned long> AxesNamed(const Orvane::Motion::ParameterFields::Structure& table,
                                     const nlohmann::json& params) {
    std::vector<unsigned long> axes;
    for (const auto& field : table.fields) {
        const std::string_view name = field.name;
        if (name.size() < 6 || name.substr(name.size() - 6) != "AxisID") continue;
        const double axis = ParameterValue(field, params);
        if (axis >= 1) axes.push_back(static_cast<unsigned long>(axis));
    }
    return axes;
}

std::vector<std::string> RecordingNamesOf(RecordingFamily family) {
    std::vector<std::string> names;
    for (const RecordingKind& kind : RecordingKinds()) {
        if (kind.family == family) names.emplace_back(kind.name);
    }
    return names;
}

}  // namespace OrvTool
