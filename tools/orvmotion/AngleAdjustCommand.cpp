/*
 * Registers the `angle-adjust` subcommand and runs its start, its stop or the printing of its
 * parameter defaults. As parsing only stores the work in `action`, nothing here touches the
 * controller until that runs. A start turns its files into typed structures, connects, checks the
 * unit and starts the adjustment. If asked to wait, it then follows the phase to the end,
 * completes the record and only then demands a good end before reporting the time taken.
 */
#include <fmt/format.h>

#include <iostream>
#include <memory>
#include <optional>

#include "BrokenRules.h"
#include "Commands.h"
#include "EnumNames.h"
#include "ParameterTables.h"
#include "UnitRun.h"
#include "WaitEnds.h"
#include "actions/RunActions.h"

namespace OrvTool {

using nlohmann::json;
using AngleAdjustment = Orvane::Motion::AngleAdjustment;

namespace {

void RunStart(Tool& tool, const UnitRunOptions& options) {
    if (options.paramsFile.empty()) throw UsageError("angle-adjust start needs --params");
    CheckRecordOptions(options.record, options.wait);
    // The raw JSON is kept beside the typed structure read from it: the start takes the structure,
    // while the recorder and AxesNamed work on the keys as the user gave them. Both files are read
    // before Connect, so a malformed one is refused without contacting the controller.
    const json params = ReadJsonFile(options.paramsFile);
    const AngleAdjustment::AngleAdjustParameter parameter =
        AngleAdjustFields().Read(params, options.paramsFile);
    // Stays empty without a center file, and is passed on that way to the start.
    std::optional<AngleAdjustment::RotationCenter> center;
    if (!options.centerFile.empty()) {
        center =
            AngleAdjustCenterFields().Read(ReadJsonFile(options.centerFile), options.centerFile);
    }
    tool.Connect();
    const unsigned long number = tool.CheckAngleAdjustmentUnit(options.unit);
    Actions::ActionResult done = Actions::StartAngleAdjustment(number, parameter, center);
    const auto& table =
        Orvane::Motion::ParameterFields::Of<AngleAdjustment::AngleAdjustParameter>();
    // Begun only after the start call has returned, so a start that throws gets no recorder. The
    // result is tested before each use below.
    const auto recorder = RunRecorder::Begin(tool, options.record, options.wait, "angle-adjust",
                                             number, table, params);
    json& document = done.document;
    std::string& text = done.message;
    if (options.wait) {
        AngleAdjustment unit(number);
        const std::string what = fmt::format("angle adjustment on unit {}", number);
        const WaitOutcome outcome = RunWait(
            what, [&] { return "phase " + AdjustingPhaseName(unit.GetAdjustingStatus()); },
            [&](const Orvane::Motion::WaitProgress& progress) {
                return Orvane::Motion::WaitUntilDone(
                    unit, std::chrono::milliseconds(options.waitTimeoutMs), progress);
            });
        // The status is read once after the wait, and the same value serves the end state and the
        // record, so the two cannot disagree.
        const int status = unit.GetStatus();
        const WaitEnd end =
            RunEnd(outcome, status, RunStatusName(status, "Adjusting"), unit.GetErrorAxisID());
        if (recorder) {
            const int phase = unit.GetAdjustingStatus();
            // The two empty values stand where an alignment record has its power before and after;
            // no power is measured here.
            recorder->Finish(
                tool, {status, RunStatusName(status, "Adjusting"), phase, AdjustingPhaseName(phase),
                       std::nullopt, std::nullopt, AxesNamed(table, params),
                       RecordingNamesOf(RecordingFamily::AngleAdjustment), options.unit});
            document["record"] = recorder->Note();
        }
        // Comes after the record is finished, so a failed adjustment still leaves its record, and
        // before "Done" is written.
        RequireDone(end, what);
        document["seconds"] = outcome.seconds;
        document["waitResult"] = "Done";
        document.update(end.state);
        text = fmt::format("angle adjustment {}: done in {:.1f} s ({})", number, outcome.seconds,
                           end.stateText);
        if (recorder) text += recorder->Mention();
    }
    tool.Emit(document, text);
}

// Needs only the unit: no parameter file is asked for or read.
void RunStop(Tool& tool, const UnitRunOptions& options) {
    tool.Connect();
    const Actions::ActionResult done =
        Actions::StopAngleAdjustment(tool.CheckAngleAdjustmentUnit(options.unit));
    tool.Emit(done.document, done.message);
}

}  // namespace

void AddAngleAdjustCommand(CLI::App& app, Tool& tool, Action& action) {
    // The callbacks share ownership, since parsing and the stored action both use the options
    // after this function has returned.
    auto options = std::make_shared<UnitRunOptions>();
    Command command = Command(app).Subcommand(
        "angle-adjust", "Start an angle adjustment (parameters from a JSON file), or stop it");
    command.Option("action", options->action, "start or stop").Required().OneOf({"start", "stop"});
    AddUnitRunOptions(
        command, *options,
        {"Angle-adjustment unit", "JSON file; keys are the AngleAdjustParameter member names",
         "Print the parameter keys with their defaults and exit",
         "Wait until the adjustment ends"});
    command.OnChosen([&, options] {
        action = [&, options] {
            // Tested before the action word, so either start or stop with this flag prints the
            // defaults and does nothing else. The empty braces give a parameter structure with its
            // default member values, which Write turns into keys.
            if (options->printDefaults) {
                std::cout << AngleAdjustFields().Write({}).dump(2) << '\n';
            } else if (options->action == "start") {
                RunStart(tool, *options);
            } else {
                RunStop(tool, *options);
            }
        };
    });
}

}  // namespace OrvTool
