/*
 * Registers the `align` subcommand and carries out what it asks for: stopping a unit, printing a
 * mode's parameter defaults, or starting a search and optionally waiting for it. Parsing only
 * fills the shared options and stores a closure in `action`; the work starts when that closure
 * runs. A search reads its files, connects, checks the unit, samples the power and starts. Without
 * a wait it reports the start at once; with one it follows the search through RunWait, completes
 * the record if there is one, and reports the end state.
 */
#include <fmt/format.h>

#include <iostream>
#include <memory>
#include <optional>

#include "BrokenRules.h"
#include "Commands.h"
#include "EnumNames.h"
#include "ParameterTables.h"
#include "Readings.h"
#include "SearchModes.h"
#include "ToolError.h"
#include "UnitRun.h"
#include "Wait.h"
#include "WaitEnds.h"
#include "actions/RunActions.h"

namespace OrvTool {

namespace Diag = Orvane::Motion::Diagnostics;
using nlohmann::json;

namespace {

// Power of signal channel 1, when the controller can tell it.
std::optional<double> ChannelPower(const Tool& tool, Alignment& unit) {
    // With no channels reported, no reading is tried. A reading that throws also counts as "no
    // value", so a power that cannot be read does not fail the search around it.
    if (tool.Controller().reported.powerMeterChannels == 0) return std::nullopt;
    try {
        return unit.GetPower(1);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A missing value becomes JSON null, so the key stays in the document and readers need not test
// for its presence.
json OptionalNumber(const std::optional<double>& value) {
    return value ? json(*value) : json();
}

std::string ChannelPowerText(const std::optional<double>& value) {
    return value ? DbmText(*value) : "unknown";
}

void RunStop(Tool& tool, const UnitRunOptions& options) {
    tool.Connect();
    const Actions::ActionResult done = Actions::StopSearch(tool.CheckAlignmentUnit(options.unit));
    tool.Emit(done.document, done.message);
}

void RunSearch(Tool& tool, const UnitRunOptions& options) {
    const SearchMode& mode = FindSearchMode(options.action);
    // Defaults are printed before --params is demanded and before Connect, so this works with no
    // file and no controller.
    if (options.printDefaults) {
        std::cout << mode.defaults().dump(2) << '\n';
        return;
    }
    if (options.paramsFile.empty()) throw UsageError("align " + options.action + " needs --params");
    CheckRecordOptions(options.record, options.wait);
    // Files first: a bad file is refused before anything reaches the controller.
    const json params = ReadJsonFile(options.paramsFile);
    std::optional<Alignment::RotationCenter> center;
    if (!options.centerFile.empty()) {
        center = AlignmentCenterFields().Read(ReadJsonFile(options.centerFile), options.centerFile);
    }
    tool.Connect();
    const Actions::SearchTarget target = Actions::CheckSearch(tool, options.action, options.unit);
    const unsigned long number = target.unit;
    Alignment unit(number);
    // Sampled before StartSearch, because once the search moves the axes the starting power can no
    // longer be read.
    const std::optional<double> powerBefore = ChannelPower(tool, unit);
    Actions::ActionResult done = Actions::StartSearch(target, params, options.paramsFile, center);
    const auto recorder = RunRecorder::Begin(tool, options.record, options.wait, options.action,
                                             number, *target.mode.table, params);
    json& document = done.document;
    std::string& text = done.message;
    document["powerBeforeDbm"] = OptionalNumber(powerBefore);
    if (options.wait) {
        const std::string what =
            fmt::format("{} search on alignment unit {}", options.action, number);
        // The first lambda builds the progress text, reading power and phase afresh at each call;
        // the second does the waiting, bounded by the timeout in milliseconds.
        const WaitOutcome outcome = RunWait(
            what,
            [&] {
                return fmt::format("power {}  phase {}", ChannelPowerText(ChannelPower(tool, unit)),
                                   AligningPhaseName(unit.GetAligningStatus()));
            },
            [&](const Orvane::Motion::WaitProgress& progress) {
                return Orvane::Motion::WaitUntilDone(
                    unit, std::chrono::milliseconds(options.waitTimeoutMs), progress);
            });
        const int status = unit.GetStatus();
        WaitEnd end = RunEnd(outcome, status, AlignmentStatusName(status), unit.GetErrorAxisID());
        end.state["errorCode"] = NameOf(unit.GetErrorCode());
        const std::optional<double> powerAfter = ChannelPower(tool, unit);
        // The record is completed before RequireDone, so a search that ended badly is recorded as
        // well.
        if (recorder) {
            const int phase = unit.GetAligningStatus();
            recorder->Finish(tool,
                             {status, AlignmentStatusName(status), phase, AligningPhaseName(phase),
                              powerBefore, powerAfter, AxesNamed(*target.mode.table, params),
                              RecordingNamesOf(RecordingFamily::Alignment), options.unit});
            document["record"] = recorder->Note();
        }
        // Everything below presumes a search that ended well: "Done" is written without a further
        // test.
        RequireDone(end, what);
        document["seconds"] = outcome.seconds;
        document["waitResult"] = "Done";
        document.update(end.state);
        document["powerAfterDbm"] = OptionalNumber(powerAfter);
        // Replaces the message of the start; without a wait that message is what Emit shows. A
        // power that could not be read appears as "unknown", as in "power unknown -> unknown".
        text = fmt::format("alignment {}: {} search done in {:.1f} s ({}), power {} -> {}", number,
                           options.action, outcome.seconds, end.stateText,
                           ChannelPowerText(powerBefore), ChannelPowerText(powerAfter));
        if (recorder) text += recorder->Mention();
    }
    tool.Emit(document, text);
}

}  // namespace

void AddAlignCommand(CLI::App& app, Tool& tool, Action& action) {
    // Shared because the parser writes into these options after this function has returned, and
    // the stored action reads them later still. `tool` and `action` are held by reference and must
    // outlive both.
    auto options = std::make_shared<UnitRunOptions>();
    Command align = Command(app).Subcommand(
        "align", "Run an optical search (parameters from a JSON file), or stop one");
    align
        .Option("mode", options->action,
                "single, flat, focus, two-ch-rotation, mmf-rotation, "
                "loop-back, or stop")
        .Required()
        .OneOf({"single", "flat", "focus", "two-ch-rotation", "mmf-rotation", "loop-back", "stop"});
    AddUnitRunOptions(
        align, *options,
        {"Alignment unit", "JSON file; keys are the parameter structure's member names",
         "Print the mode's parameter keys with their defaults and exit",
         "Wait for the search to end, showing the power"});
    align.OnChosen([&, options] {
        action = [&, options] {
            // With stop split off here, RunSearch receives one of the six search modes that OneOf
            // admits.
            if (options->action == "stop") {
                RunStop(tool, *options);
            } else {
                RunSearch(tool, *options);
            }
        };
    });
}

}  // namespace OrvTool
