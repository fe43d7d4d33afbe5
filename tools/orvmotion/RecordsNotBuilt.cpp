// Builds without the run log (no SQLite in the Windows cross build): --record, `runs`,
// `publish` and `serve --mqtt` say so instead of being absent.

#include "Commands.h"
#include "RunRecording.h"
#include "RunsApi.h"
#include "TelemetryOptions.h"
#include "ToolError.h"

namespace OrvTool {
namespace {

const char* kNotBuilt =
    "run records and telemetry are not part of this build (they need SQLite, libpq and "
    "libmosquitto)";

}  // namespace

std::unique_ptr<RunRecorder> RunRecorder::Begin(const Tool&, const RecordOptions& options, bool,
                                                const std::string&, unsigned long,
                                                const Orvane::Motion::ParameterFields::Structure&,
                                                const nlohmann::json&) {
    if (options.record) throw UsageError(std::string("--record: ") + kNotBuilt);
    return nullptr;
}

std::unique_ptr<TelemetryRun> StartTelemetry(const Tool&, const TelemetryOptions&) {
    throw UsageError(std::string("--mqtt: ") + kNotBuilt);
}

std::unique_ptr<RunsApi> OpenRunsApi(const Tool&) {
    throw ToolError(kExitConnection, "RecordsUnavailable", kNotBuilt);
}

void AddRunsCommand(CLI::App& app, Tool&, Action& action) {
    Command runs = Command(app).Subcommand("runs", "Run records (not part of this build)");
    runs.AcceptAnyArguments();
    runs.OnChosen([&action] { action = [] { throw UsageError(kNotBuilt); }; });
}

}  // namespace OrvTool
