/*
 * Implements the servo, home, move, stop and reset commands for single axes, with stop also taking
 * all of them. Each command connects, checks the axis number, starts the work through a function
 * in Actions and emits the document and message that function returns. With --wait, home and move
 * then go through WaitUntilStanding and add the time taken and the position reached. The
 * subcommands share one MotionOptions, filled by the parser before the stored action runs.
 */
#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "Commands.h"
#include "EnumNames.h"
#include "NumberText.h"
#include "Readings.h"
#include "ToolError.h"
#include "Wait.h"
#include "WaitEnds.h"
#include "actions/AxisActions.h"
#include "orvmotion/AxisComponents.h"
#include "orvmotion/StatusFrame.h"

namespace OrvTool {

namespace Motion = Orvane::Motion;
using nlohmann::json;
using Axis = Motion::AxisComponents;

namespace {

// The stop command uses axisText because it accepts "all"; the others use the numeric axis. That
// field is signed and wide, so a negative or huge number reaches Tool::CheckAxis as typed.
struct MotionOptions {
    std::string servoState;
    std::string axisText;
    std::int64_t axis = 0;
    double position = 0.0;
    bool relative = false;
    bool wait = false;
    int waitTimeoutMs = static_cast<int>(kDefaultWaitTimeout.count());
};

// A fixed limit for the servo to report the requested state; --wait-timeout has no effect on it,
// as servo does not offer that option.
constexpr std::chrono::milliseconds kServoConfirmTime{5000};

std::string AtPosition(Axis& axis, unsigned long number) {
    // Reads the position anew on each call, so two calls can give different values while the axis
    // moves.
    return "position " + PositionText(axis.GetActualPosition(), number);
}

// Waits until the axis stands; an end other than Done raises with the state found.
double WaitUntilStanding(Axis& axis, unsigned long number, const std::string& what,
                         const MotionOptions& options) {
    // The first callable supplies the position text for the progress display, the second does the
    // waiting. The time limit from --wait-timeout is applied inside WaitUntilStopped, not by
    // RunWait's arguments.
    const WaitOutcome outcome = RunWait(
        what, [&] { return AtPosition(axis, number); },
        [&](const Motion::WaitProgress& progress) {
            return Motion::WaitUntilStopped(axis, std::chrono::milliseconds(options.waitTimeoutMs),
                                            progress);
        });
    // The position is added to both the text and the JSON state before RequireDone, since the
    // error it raises carries them. Adding it later would leave a timeout or interruption without
    // the place where the axis was found.
    WaitEnd end = StageEnd(outcome, axis);
    end.stateText += " at " + AtPosition(axis, number);
    end.state["position"] = axis.GetActualPosition();
    end.state["unit"] = AxisUnit(number);
    RequireDone(end, what);
    return outcome.seconds;
}

void RunServo(Tool& tool, const MotionOptions& options) {
    // The parser admits on and off only, so anything but "on" can be read as off.
    const bool on = options.servoState == "on";
    tool.Connect();
    const unsigned long number = tool.CheckAxis(options.axis);
    const Actions::ActionResult done = Actions::Servo(number, on);
    Axis axis(number);
    // The condition compares with the requested state, so the same wait confirms switching on and
    // switching off. The result is emitted after it, not as soon as the request has gone out.
    WaitFor(fmt::format("servo {} of axis {}", on ? "on" : "off", number), kServoConfirmTime,
            [&] { return axis.IsServoOn() == on; });
    tool.Emit(done.document, done.message);
}

void RunHome(Tool& tool, const MotionOptions& options) {
    tool.Connect();
    const unsigned long number = tool.CheckAxis(options.axis);
    Actions::ActionResult done = Actions::Home(number);
    // These are references into done, so the changes below alter what is emitted. Without --wait
    // the action's own document and message go out unchanged.
    json& document = done.document;
    std::string& text = done.message;
    if (options.wait) {
        Axis axis(number);
        const std::string what = fmt::format("origin return of axis {}", number);
        const double seconds = WaitUntilStanding(axis, number, what, options);
        // Standing still does not prove that the origin was found, because an origin return can
        // also end early. The success flag is therefore tested separately, once the axis has
        // stopped.
        if (!axis.IsOriginReturnSucceeded()) {
            throw ToolError(
                kExitRefused, "OriginReturnFailed",
                fmt::format("{} ended without success at {}", what, AtPosition(axis, number)));
        }
        document["seconds"] = seconds;
        document["position"] = axis.GetActualPosition();
        document["unit"] = AxisUnit(number);
        text = fmt::format("axis {}: origin return done in {:.1f} s, {}", number, seconds,
                           AtPosition(axis, number));
    }
    tool.Emit(document, text);
}

void RunMove(Tool& tool, const MotionOptions& options) {
    // NaN and infinity are valid doubles, so the option's type does not keep them out. They are
    // refused before connecting, and no move is started.
    if (!std::isfinite(options.position)) {
        throw UsageError(NotFinite(fmt::format("{}", options.position)));
    }
    tool.Connect();
    const unsigned long number = tool.CheckAxis(options.axis);
    Actions::MoveStarted move = Actions::Move(number, options.position, options.relative);
    json& document = move.action.document;
    std::string& text = move.action.message;
    // Taken from the started move, because options.position is only a distance when --relative is
    // given.
    const double target = move.target;
    if (options.wait) {
        Axis axis(number);
        const double seconds = WaitUntilStanding(axis, number, move.what, options);
        document["seconds"] = seconds;
        document["position"] = axis.GetActualPosition();
        // Shows the position read after the stop beside the target, so that a remaining difference
        // is visible.
        text = fmt::format("axis {}: at {} after {:.1f} s (target {})", number,
                           PositionText(axis.GetActualPosition(), number), seconds,
                           PositionText(target, number));
    }
    tool.Emit(document, text);
}

void RunStop(Tool& tool, const MotionOptions& options) {
    tool.Connect();
    std::vector<unsigned long> numbers;
    if (options.axisText == "all") {
        // Axis numbers start at 1 and the bound is included: with three axes the list is 1, 2, 3.
        for (unsigned long axis = 1; axis <= tool.Controller().bounds.axes; ++axis) {
            numbers.push_back(axis);
        }
    } else {
        std::int64_t axis = 0;
        const char* end = options.axisText.data() + options.axisText.size();
        const auto [rest, error] = std::from_chars(options.axisText.data(), end, axis);
        // from_chars stops at the first character that does not fit: "2x" yields 2 with rest
        // pointing at the x, so rest has to equal end. "-1" does parse and is left for CheckAxis
        // to judge.
        if (error != std::errc() || rest != end || options.axisText.empty()) {
            throw UsageError(fmt::format("'{}' is not an axis number or 'all'", options.axisText));
        }
        numbers.push_back(tool.CheckAxis(axis));
    }
    json results = json::array();
    std::string text;
    // The states found come from one snapshot: the stops go out back to back, nothing is
    // read in between, and only then is anything reported.
    const Orvane::Motion::StatusFrame frame;
    for (unsigned long number : numbers) {
        const Actions::ActionResult done = Actions::Stop(number);
        results.push_back(done.document);
        text += done.message + "\n";
    }
    // The "axes" entry is an array even for a single axis, so readers of the JSON need no special
    // case. The text already ends each axis with a line break.
    tool.Emit(json{{"command", "stop"}, {"axes", results}}, text);
}

void RunReset(Tool& tool, const MotionOptions& options) {
    tool.Connect();
    const Actions::ActionResult done = Actions::Reset(tool.CheckAxis(options.axis));
    tool.Emit(done.document, done.message);
}

// Binds the parser directly to the caller's fields, so options must outlive parsing. Home and move
// share these two fields, which works because one run accepts a single command.
void AddWaitOptions(Command& command, MotionOptions& options) {
    command.Flag("--wait", options.wait, "Wait until the axis stands, showing progress");
    command.Option("--wait-timeout", options.waitTimeoutMs, "Longest wait in ms").ShowDefault();
}

}  // namespace

void AddMotionCommands(CLI::App& app, Tool& tool, Action& action) {
    // Kept alive by the copies in the closures below, because parsing and the action both happen
    // after this function has returned.
    auto options = std::make_shared<MotionOptions>();
    Command root(app);

    Command servo = root.Subcommand("servo", "Turn an axis's servo on or off");
    servo.Option("state", options->servoState, "on or off").Required().OneOf({"on", "off"});
    servo.Option("axis", options->axis, "Axis number").Required();
    servo.OnChosen([&, options] { action = [&, options] { RunServo(tool, *options); }; });

    Command home = root.Subcommand("home", "Return an axis to its origin");
    home.Option("axis", options->axis, "Axis number").Required();
    AddWaitOptions(home, *options);
    home.OnChosen([&, options] { action = [&, options] { RunHome(tool, *options); }; });

    Command move = root.Subcommand("move", "Move an axis to a position (or by a distance)");
    move.Option("axis", options->axis, "Axis number").Required();
    move.Option(
            "position", options->position,
            "Target (with --relative: distance), in the axis unit (µm on the virtual controller)")
        .Required();
    move.Flag("--relative", options->relative, "POSITION is a distance from here");
    AddWaitOptions(move, *options);
    move.OnChosen([&, options] { action = [&, options] { RunMove(tool, *options); }; });

    Command stop = root.Subcommand("stop", "Stop an axis, or every axis with 'all'");
    stop.Option("axis", options->axisText, "Axis number or all").Required();
    stop.OnChosen([&, options] { action = [&, options] { RunStop(tool, *options); }; });

    Command reset = root.Subcommand("reset", "Reset an axis's error");
    reset.Option("axis", options->axis, "Axis number").Required();
    reset.OnChosen([&, options] { action = [&, options] { RunReset(tool, *options); }; });
}

}  // namespace OrvTool
