/*
 * Declares and checks the options for recording a run, and works out from a parameter block and a
 * recording family what a record should keep. Command line tags and the serial number pass through
 * the same AddTag checks and end in one map. CheckRecordOptions builds that map early just to have
 * it checked, and TagsOf can be called again when the tags are wanted.
 */
#include "RunRecording.h"

#include <fmt/format.h>

#include <regex>

#include "ToolError.h"

namespace OrvTool {

void AddRecordOptions(Command& command, RecordOptions& options) {
    command.Flag("--record", options.record,
                 "Keep the run in the run log (--records; needs --wait): parameters, end, "
                 "power, positions and profiles");
    command.Option("--serial", options.serial, "With --record: the part's serial number");
    command.Option("--tag", options.tags,
                   "With --record: KEY=VALUE (operator, batch, ...); "
                   "may be given again");
}

namespace {

constexpr std::size_t kMaxTagKey = 64;
constexpr std::size_t kMaxTagValue = 256;

// The length is tested first, so the regex never runs on an overlong key. The pattern needs at
// least one character, so an empty key, as in "=x", is refused too.
void AddTag(std::map<std::string, std::string>& tags, const std::string& key,
            const std::string& value) {
    static const std::regex kKey("[A-Za-z0-9_.-]+");
    if (key.size() > kMaxTagKey || !std::regex_match(key, kKey)) {
        throw UsageError(
            fmt::format("--tag: '{}' is not a tag name (letters, digits, '_', '.', "
                        "'-', at most {})",
                        key, kMaxTagKey));
    }
    if (value.size() > kMaxTagValue) {
        throw UsageError(
            fmt::format("--tag {}: the value is longer than {} bytes", key, kMaxTagValue));
    }
    // Read as unsigned, UTF-8 bytes from 0x80 up pass; as signed chars they would be negative,
    // fall below 0x20 and be refused.
    for (const unsigned char c : value) {
        if (c < 0x20 || c == 0x7F) throw UsageError("--tag " + key + ": control characters");
    }
    tags[key] = value;
}

}  // namespace

std::map<std::string, std::string> TagsOf(const RecordOptions& options) {
    std::map<std::string, std::string> tags;
    for (const std::string& tag : options.tags) {
        // The first '=' splits, so "note=a=b" gives key "note" and value "a=b", and "batch=" gives
        // an empty value. A key given twice keeps its last value.
        const auto equals = tag.find('=');
        if (equals == std::string::npos) throw UsageError("--tag takes KEY=VALUE, not " + tag);
        AddTag(tags, tag.substr(0, equals), tag.substr(equals + 1));
    }
    // Added last, so --serial replaces a "serial" key given through --tag.
    if (!options.serial.empty()) AddTag(tags, "serial", options.serial);
    return tags;
}

void CheckRecordOptions(const RecordOptions& options, bool waits) {
    if (!options.record && (!options.serial.empty() || !options.tags.empty())) {
        throw UsageError("--serial and --tag go with --record");
    }
    if (options.record && !waits) {
        throw UsageError("--record needs --wait: a record keeps how the run ended");
    }
    // Called for its exceptions alone; the map is dropped.
    TagsOf(options);
}

// Booleans become 1 or 0. A value of another type, such as a string or null, counts as missing and
// gives the default.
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
        // The length test comes first because size() - 6 would wrap around on a shorter name and
        // make substr throw.
        if (name.size() < 6 || name.substr(name.size() - 6) != "AxisID") continue;
        const double axis = ParameterValue(field, params);
        // Values below 1 name no axis and are skipped. An axis named by two fields is listed
        // twice.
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
