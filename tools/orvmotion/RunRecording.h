#pragma once

// `--record` on align, angle-adjust and profile-scan: the run goes into the run log
// (orvmotion/RunLog.h) with its parameters, its end and its recorded profiles. Builds without
// the run log (Windows) refuse --record, saying it is not part of the build.

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "CommandBuilder.h"
#include "ProfileFetch.h"
#include "Tool.h"
#include "orvmotion/ParameterFields.h"

namespace OrvTool {

struct RecordOptions {
    bool record = false;
    std::string serial;
    std::vector<std::string> tags;  // KEY=VALUE
};

// --record, --serial and --tag.
void AddRecordOptions(Command& command, RecordOptions& options);
// Raises a usage error, before anything is sent, for --serial or --tag without --record, and
// for --record without --wait.
void CheckRecordOptions(const RecordOptions& options, bool waits);
// The tags of --tag and --serial; raises a usage error for a malformed or oversized one.
std::map<std::string, std::string> TagsOf(const RecordOptions& options);

// A member's value in `params`, else its default.
double ParameterValue(const Orvane::Motion::ParameterFields::Field& field,
                      const nlohmann::json& params);

// The axes a parameter block names (its members ending in "AxisID", from `params` or their
// defaults), whose final positions a record keeps.
std::vector<unsigned long> AxesNamed(const Orvane::Motion::ParameterFields::Structure& table,
                                     const nlohmann::json& params);

// The recordings a unit of that family keeps, which a record takes along.
std::vector<std::string> RecordingNamesOf(RecordingFamily family);

// How the recorded run ended, as the command saw it.
struct RecordedEnd {
    int status = 0;
    std::string statusName;
    int phase = 0;
    std::string phaseName;
    std::optional<double> powerBefore;  // dBm
    std::optional<double> powerAfter;
    std::vector<unsigned long> axes;  // whose final positions to keep
    std::vector<std::string> profileKinds;
    std::int64_t profileUnit = 1;
};

class RunRecorder {
  public:
    virtual ~RunRecorder() = default;
    // Stores the run unfinished; nullptr without --record. Raises a usage error for a bad
    // tag, for --record without --wait, and where the build has no run log.
    static std::unique_ptr<RunRecorder> Begin(
        const Tool& tool, const RecordOptions& options, bool waits, const std::string& kind,
        unsigned long unit, const Orvane::Motion::ParameterFields::Structure& table,
        const nlohmann::json& params);
    // Completes the record with the end, the final positions and the profiles.
    virtual void Finish(const Tool& tool, const RecordedEnd& end) = 0;
    // For the command's output: {"id": ..., "records": location}.
    virtual nlohmann::json Note() const = 0;
    // For the command's text line: "; recorded as run N in LOCATION".
    std::string Mention() const {
        const nlohmann::json note = Note();
        return "; recorded as run " + std::to_string(note.at("id").get<std::int64_t>()) + " in " +
               note.at("records").get<std::string>();
    }
};

}  // namespace OrvTool
