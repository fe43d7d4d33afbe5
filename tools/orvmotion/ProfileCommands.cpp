/*
 * Fetches recorded profiles into CSV or JSON and starts or stops profile scans. AddProfileCommands
 * declares the commands and stores the chosen run in `action`, which the caller executes after
 * parsing. RunFetch takes the whole recording from the controller before it opens the output.
 * RunScanStart reads its files before connecting, starts the scan and, when asked to wait, follows
 * it through the process's one Profile object.
 */
#include <fmt/format.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BrokenRules.h"
#include "Commands.h"
#include "EnumNames.h"
#include "NumberText.h"
#include "ParameterTables.h"
#include "ProcessProfile.h"
#include "ProfileExport.h"
#include "ProfileFetch.h"
#include "UnitRun.h"
#include "WaitEnds.h"
#include "actions/RunActions.h"

namespace OrvTool {

namespace Motion = Orvane::Motion;
using Motion::Profile;
using nlohmann::json;

namespace {

struct FetchOptions {
    std::string kind;
    std::int64_t unit = 1;
    // Empty or "-" means standard output.
    std::string out;
    std::string format = "csv";
};

void RunFetch(Tool& tool, const FetchOptions& options) {
    // An unknown kind is looked up, and refused, before a connection is made.
    const RecordingKind& kind = FindRecordingKind(options.kind);
    tool.Connect();
    // The fetch precedes the opening of the file, because opening truncates it: a fetch that fails
    // leaves an earlier export as it was.
    const ProfileRecording recording = FetchNamedRecording(tool, kind, options.unit);

    const bool toFile = !options.out.empty() && options.out != "-";
    std::ofstream file;
    if (toFile) {
        file.open(options.out);
        if (!file) throw UsageError(fmt::format("cannot write '{}'", options.out));
    }
    std::ostream& out = toFile ? file : std::cout;
    if (options.format == "json") {
        WriteJson(recording, out);
    } else {
        WriteCsv(recording, out);
    }
    // Written text may still sit in the stream's buffer; flushing first lets the test below see a
    // failure such as a full disk.
    out.flush();
    if (!out) throw UsageError(fmt::format("writing '{}' failed", options.out));
    // The summary belongs to a file export only. On standard output it would follow the data and
    // spoil it for a program that reads the CSV or JSON.
    if (toFile) {
        tool.Emit(json{{"command", "profile fetch"},
                       {"kind", recording.kind},
                       {"unit", recording.unit},
                       {"packets", recording.packets},
                       {"points", recording.points.size()},
                       {"file", options.out}},
                  fmt::format("{} of unit {}: {}, {} written to {}", recording.kind, recording.unit,
                              Plural(recording.packets, "packet"),
                              Plural(recording.points.size(), "point"), options.out));
    }
}

// Everything the user typed or wrote into files is checked before the connection, so a wrong key
// or value cannot leave a scan half set up. Without --wait the function reports the start and
// returns while the scan goes on.
void RunScanStart(Tool& tool, const UnitRunOptions& options) {
    if (options.paramsFile.empty()) throw UsageError("profile-scan start needs --params");
    CheckRecordOptions(options.record, options.wait);
    const json params = ReadJsonFile(options.paramsFile);
    const Profile::ProfileParameter parameter = ProfileFields().Read(params, options.paramsFile);
    // Stays empty without a centre file, and StartProfileScan is then told that there is no
    // centre.
    std::optional<Profile::RotationCenter> center;
    if (!options.centerFile.empty()) {
        center = ProfileCenterFields().Read(ReadJsonFile(options.centerFile), options.centerFile);
    }
    tool.Connect();
    tool.CheckProfileUnit(options.unit);
    Actions::ActionResult done = Actions::StartProfileScan(parameter, center);
    const auto& table = Orvane::Motion::ParameterFields::Of<Profile::ProfileParameter>();
    const auto recorder =
        RunRecorder::Begin(tool, options.record, options.wait, "profile-scan", 1, table, params);
    // References into `done`: the wait below extends and replaces the start's own document and
    // message, and the Emit at the end sends whichever state they are in.
    json& document = done.document;
    std::string& text = done.message;
    if (options.wait) {
        Profile& profile = ProcessProfile();
        const std::string what = "profile scan";
        // The first callback builds the progress line from fresh readings; the second does the
        // waiting, with the timeout in milliseconds, and is handed the progress hook to pass on.
        const WaitOutcome outcome = RunWait(
            what,
            [&] {
                const int status = profile.GetProfileStatus();
                return fmt::format("status {}, {} recorded", RunStatusName(status, "Scanning"),
                                   Plural(profile.GetProfilePacketSumIndex(), "packet"));
            },
            [&](const Orvane::Motion::WaitProgress& progress) {
                return Orvane::Motion::WaitUntilDone(
                    profile, std::chrono::milliseconds(options.waitTimeoutMs), progress);
            });
        // Read again after the wait, so that the report and the record show the state at the end,
        // not that of the last progress line.
        const int status = profile.GetProfileStatus();
        const WaitEnd end =
            RunEnd(outcome, status, RunStatusName(status, "Scanning"), std::nullopt);
        // Finishing comes before RequireDone, so the record is completed with the final status
        // even when the scan did not end as done.
        if (recorder) {
            recorder->Finish(
                tool, {status, RunStatusName(status, "Scanning"), 0, "", std::nullopt, std::nullopt,
                       AxesNamed(table, params), RecordingNamesOf(RecordingFamily::Scan), 1});
            document["record"] = recorder->Note();
        }
        // The lines below state "Done" as a fact and depend on this call not returning for any
        // other end.
        RequireDone(end, what);
        document["seconds"] = outcome.seconds;
        document["waitResult"] = "Done";
        document.update(end.state);
        document["packets"] = profile.GetProfilePacketSumIndex();
        text = fmt::format("profile 1: scan done in {:.1f} s ({}), {} recorded", outcome.seconds,
                           end.stateText, Plural(profile.GetProfilePacketSumIndex(), "packet"));
        if (recorder) text += recorder->Mention();
    }
    tool.Emit(document, text);
}

// Needs no parameter file; of the shared options it uses only the unit.
void RunScanStop(Tool& tool, const UnitRunOptions& options) {
    tool.Connect();
    tool.CheckProfileUnit(options.unit);
    const Actions::ActionResult done = Actions::StopProfileScan();
    tool.Emit(done.document, done.message);
}

}  // namespace

void AddProfileCommands(CLI::App& app, Tool& tool, Action& action) {
    auto fetch = std::make_shared<FetchOptions>();
    Command root(app);
    Command profile = root.Subcommand("profile", "Recorded profiles");
    profile.RequireSubcommand();
    Command fetchCommand = profile.Subcommand(
        "fetch", "Fetch every packet of a recording into one CSV (or JSON) file");
    // Built from the table of kinds, so a kind added there is suggested here without an edit.
    std::vector<std::string> kinds;
    for (const RecordingKind& kind : RecordingKinds()) kinds.emplace_back(kind.name);
    fetchCommand.Option("kind", fetch->kind, "The recording (its name in any case)")
        .Required()
        .Suggests(kinds);
    fetchCommand.Option("--unit", fetch->unit, "Unit of the recording").ShowDefault();
    fetchCommand.Option("--out", fetch->out, "Output file (default: standard output)");
    fetchCommand.Option("--format", fetch->format, "csv or json")
        .OneOf({"csv", "json"})
        .ShowDefault();
    // `fetch` is captured by value in both lambdas, which keeps the options alive after this
    // function returns; `tool` and `action` are references and must outlast the run.
    fetchCommand.OnChosen([&, fetch] { action = [&, fetch] { RunFetch(tool, *fetch); }; });

    auto scan = std::make_shared<UnitRunOptions>();
    Command scanCommand = root.Subcommand(
        "profile-scan", "Start a profile scan (parameters from a JSON file), or stop it");
    scanCommand.Option("action", scan->action, "start or stop").Required().OneOf({"start", "stop"});
    AddUnitRunOptions(
        scanCommand, *scan,
        {"Profile unit", "JSON file; keys are the ProfileParameter member names",
         "Print the parameter keys with their defaults and exit", "Wait until the scan ends"});
    scanCommand.OnChosen([&, scan] {
        action = [&, scan] {
            // Tested before the action word, so the defaults are printed for "start" and "stop"
            // alike, without a controller. Write({}) gets a structure built from nothing, which
            // holds its defaults.
            if (scan->printDefaults) {
                std::cout << ProfileFields().Write({}).dump(2) << '\n';
            } else if (scan->action == "start") {
                RunScanStart(tool, *scan);
            } else {
                RunScanStop(tool, *scan);
            }
        };
    });
}

}  // namespace OrvTool
