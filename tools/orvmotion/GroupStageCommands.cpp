// `group` (two axes moved together, Axis2D) and `stage` (three axes, Axis3D): moves, angle
// moves, stops. Each invocation constructs one group or stage object: every construction
// takes a new number from a process-wide count that the controller's axis count limits.

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "EnumNames.h"
#include "NumberText.h"
#include "Readings.h"
#include "ToolError.h"
#include "Wait.h"
#include "WaitEnds.h"
#include "orvmotion/Axis2D.h"
#include "orvmotion/Axis3D.h"

namespace OrvTool {

namespace Motion = Orvane::Motion;
using nlohmann::json;
using Group = Motion::Axis2D;
using Stage = Motion::Axis3D;

namespace {

// One object serves all the subcommands below. They can share its fields because one invocation
// runs one of them: values holds X Y, A1 A2 or X Y Z, depending on the command.
struct GroupStageOptions {
    std::int64_t mainAxis = 0;
    std::int64_t subAxis = 0;
    // Kept as text until the command runs, when ParseStageAxes checks that it holds exactly three
    // numbers.
    std::string stageAxesText;  // A,B,C
    // Has three elements from the start and must not be resized, because the command line options
    // are bound to its elements. The group commands fill the first two and leave the third at 0.
    std::vector<double> values = std::vector<double>(3, 0.0);
    bool relative = false;
    bool wait = false;
    int waitTimeoutMs = static_cast<int>(kDefaultWaitTimeout.count());
};

// The two overloads give the templates below one call that works for a group's and a stage's
// position alike.
std::vector<double> Coordinates(Group::Point point) {
    return {point.x, point.y};
}
std::vector<double> Coordinates(Stage::Point3D point) {
    return {point.x, point.y, point.z};
}

// "(1.5000 µm, -2.0000 µm)": each value in its axis's unit.
std::string TupleText(const std::vector<double>& values, const std::vector<unsigned long>& axes) {
    // The two lists run in parallel, value i belonging to axis i, so axes must be at least as long
    // as values.
    std::string text = "(";
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += (i == 0 ? "" : ", ") + PositionText(values[i], axes[i]);
    }
    return text + ")";
}

// "(1.0000 deg, 2.0000 deg)"
std::string AnglesText(const std::vector<double>& angles) {
    std::string text = "(";
    for (std::size_t i = 0; i < angles.size(); ++i) {
        text += (i == 0 ? "" : ", ") + NumberText(angles[i]) + " deg";
    }
    return text + ")";
}

// In the order of the axes, so that unit i in the JSON belongs to coordinate i.
std::vector<std::string> Units(const std::vector<unsigned long>& axes) {
    std::vector<std::string> units;
    for (unsigned long axis : axes) units.emplace_back(AxisUnit(axis));
    return units;
}

// Axes 1 and 2 give "1,2", from which the callers build labels such as "group 1,2".
std::string AxesText(const std::vector<unsigned long>& axes) {
    std::string text;
    for (std::size_t i = 0; i < axes.size(); ++i) {
        text += fmt::format("{}{}", i == 0 ? "" : ",", axes[i]);
    }
    return text;
}

// Existing, distinct axes: the constructors end the process on anything else.
std::vector<unsigned long> CheckAxes(const Tool& tool, const std::vector<std::int64_t>& axes,
                                     const char* what) {
    std::vector<unsigned long> numbers;
    // CheckAxis sees every axis before the comparison starts, so a number it refuses is reported
    // ahead of a duplicate.
    for (std::int64_t axis : axes) numbers.push_back(tool.CheckAxis(axis));
    // Compares each pair once. For 1,2,1 the match is found at i = 0 and j = 2, and the error
    // names axis 1.
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        for (std::size_t j = i + 1; j < numbers.size(); ++j) {
            if (numbers[i] == numbers[j]) {
                throw UsageError(fmt::format("axis {} is named twice: the axes of a {} must differ",
                                             numbers[i], what));
            }
        }
    }
    return numbers;
}

// Reads numbers separated by single commas and accepts the text only if it ends right after the
// third one. "1,2,3" passes; "1,2", "1,2,3,4", "1,2," and "1, 2,3" all end in the usage error.
std::vector<std::int64_t> ParseStageAxes(const std::string& text) {
    std::vector<std::int64_t> axes;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (true) {
        std::int64_t axis = 0;
        // from_chars skips no blanks and reports a number too large for the type as an error, so
        // both cases leave the loop here.
        const auto [rest, error] = std::from_chars(at, end, axis);
        if (error != std::errc() || (rest != end && *rest != ',')) break;
        axes.push_back(axis);
        if (rest == end) {
            // The count is checked only at the end of the text, so a fourth number is refused and
            // not silently dropped.
            if (axes.size() == 3) return axes;
            break;
        }
        at = rest + 1;
    }
    throw UsageError(fmt::format("--axes '{}' is not three axis numbers X,Y,Z", text));
}

// Text such as "nan" or "inf" can be read as a double, but it is no target for a move. count
// leaves out the slots that the command does not use and must not exceed the size of values.
void RequireFinite(const std::vector<double>& values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            throw UsageError(NotFinite(fmt::format("{}", values[i])));
        }
    }
}

// Waits until the group or stage stands; an end other than Done raises with the state found.
template <class Unit>
double WaitUntilStanding(Unit& unit, const std::vector<unsigned long>& axes,
                         const std::string& what, const GroupStageOptions& options) {
    // Reads the position anew at each call, so it serves both the progress display and the final
    // state.
    const auto position = [&] {
        return "position " + TupleText(Coordinates(unit.GetActualPosition()), axes);
    };
    const WaitOutcome outcome =
        RunWait(what, position, [&](const Orvane::Motion::WaitProgress& progress) {
            return Orvane::Motion::WaitUntilStopped(
                unit, std::chrono::milliseconds(options.waitTimeoutMs), progress);
        });
    // The position is added before RequireDone, because that call raises for an end other than
    // Done and the error should say where the axes were left. After a normal end just the seconds
    // are returned.
    WaitEnd end = StageEnd(outcome, unit);
    end.stateText += " at " + position();
    end.state["position"] = Coordinates(unit.GetActualPosition());
    end.state["units"] = Units(axes);
    RequireDone(end, what);
    return outcome.seconds;
}

// Sends the move (refusals raise), then with --wait waits and adds the outcome.
template <class Unit, class Send>
void RunPositionMove(Tool& tool, Unit& unit, const std::string& name,
                     const std::vector<unsigned long>& axes, const GroupStageOptions& options,
                     Send send) {
    // The number of axes decides how many values count: two for a group, so the unused third value
    // never reaches the target.
    const std::size_t count = axes.size();
    std::vector<double> target(options.values.begin(), options.values.begin() + count);
    // Works out the target for the messages and the JSON; the move itself is made by send, which
    // passes the distance on. The position must be read before sending, while the axes have not
    // yet started: at 10 with a distance of -2.5 the target is 7.5.
    if (options.relative) {
        const std::vector<double> actual = Coordinates(unit.GetActualPosition());
        for (std::size_t i = 0; i < count; ++i) target[i] += actual[i];
    }
    const std::string label = fmt::format("{} {}", name, AxesText(axes));
    const std::string what = fmt::format("move of {} to {}", label, TupleText(target, axes));
    // The move is sent inside this call. A refusal throws, so nothing below runs: no wait starts
    // and no result is emitted.
    RequireNoError(send(), what);
    // "NoError" can be a fixed text, since no other code gets past RequireNoError.
    json document{{"command", name + " move"},    {"axes", axes},
                  {"relative", options.relative}, {"target", target},
                  {"units", Units(axes)},         {"result", "NoError"}};
    std::string text = fmt::format("{}: moving to {}", label, TupleText(target, axes));
    // Without --wait the command reports the start and returns while the axes may still be moving.
    // With it, the text is replaced by the position reached, and the target stays beside it for
    // comparison.
    if (options.wait) {
        const double seconds = WaitUntilStanding(unit, axes, what, options);
        const std::vector<double> position = Coordinates(unit.GetActualPosition());
        document["seconds"] = seconds;
        document["position"] = position;
        text = fmt::format("{}: at {} after {:.1f} s (target {})", label, TupleText(position, axes),
                           seconds, TupleText(target, axes));
    }
    tool.Emit(document, text);
}

// The order matters: the numbers are checked before a connection is made, and the axes before the
// Group is constructed, because its constructor ends the process on bad axes.
void RunGroupMove(Tool& tool, const GroupStageOptions& options) {
    RequireFinite(options.values, 2);
    tool.Connect();
    const auto axes = CheckAxes(tool, {options.mainAxis, options.subAxis}, "group");
    Group group(axes[0], axes[1]);
    const Group::Point point{options.values[0], options.values[1]};
    // The lambda picks the library call, and RunPositionMove decides when to run it, after it has
    // read the starting position.
    RunPositionMove(tool, group, "group", axes, options, [&] {
        return options.relative ? group.MoveRelative(point) : group.MoveAbsolute(point);
    });
}

// Does not go through RunPositionMove, because angles are no axis positions: there is no target to
// add up or to compare with the position reached.
void RunGroupMoveAngle(Tool& tool, const GroupStageOptions& options) {
    RequireFinite(options.values, 2);
    tool.Connect();
    const auto axes = CheckAxes(tool, {options.mainAxis, options.subAxis}, "group");
    Group group(axes[0], axes[1]);
    const std::vector<double> angles{options.values[0], options.values[1]};
    const std::string label = "group " + AxesText(axes);
    const std::string what = fmt::format("angle move of {} {} {}", label,
                                         options.relative ? "by" : "to", AnglesText(angles));
    // The angles' meaning is the controller's: the library passes them through unchanged.
    RequireNoError(options.relative ? group.MoveRelativeAngle(angles[0], angles[1])
                                    : group.MoveAbosoluteAngle(angles[0], angles[1]),
                   what);
    // Two units are given: "anglesUnit" belongs to the angles, while "units" belongs to the axis
    // positions that --wait adds.
    json document{{"command", "group move-angle"},
                  {"axes", axes},
                  {"relative", options.relative},
                  {"angles", angles},
                  {"anglesUnit", "deg"},
                  {"units", Units(axes)},
                  {"result", "NoError"}};
    std::string text = fmt::format("{}: angle move {} {} started", label,
                                   options.relative ? "by" : "to", AnglesText(angles));
    if (options.wait) {
        const double seconds = WaitUntilStanding(group, axes, what, options);
        const std::vector<double> position = Coordinates(group.GetActualPosition());
        document["seconds"] = seconds;
        document["position"] = position;
        text = fmt::format("{}: angle move done in {:.1f} s, position {}", label, seconds,
                           TupleText(position, axes));
    }
    tool.Emit(document, text);
}

// Stop always sends; its result only reports the state it found.
template <class Unit>
void EmitStop(Tool& tool, Unit& unit, const std::string& name,
              const std::vector<unsigned long>& axes) {
    // The result is not passed to RequireNoError, so a non-zero code does not make the command
    // fail. It appears as a note, for example " (state found: BusyError)".
    const typename Unit::ErrorCode result = unit.Stop();
    tool.Emit(json{{"command", name + " stop"}, {"axes", axes}, {"result", NameOf(result)}},
              fmt::format("{} {}: stop sent{}", name, AxesText(axes), StateFoundNote(result)));
}

void RunGroupStop(Tool& tool, const GroupStageOptions& options) {
    tool.Connect();
    const auto axes = CheckAxes(tool, {options.mainAxis, options.subAxis}, "group");
    Group group(axes[0], axes[1]);
    EmitStop(tool, group, "group", axes);
}

void RunStageMove(Tool& tool, const GroupStageOptions& options) {
    // Parsed before Connect, so a malformed --axes is refused without contacting the controller.
    const std::vector<std::int64_t> requested = ParseStageAxes(options.stageAxesText);
    RequireFinite(options.values, 3);
    tool.Connect();
    const auto axes = CheckAxes(tool, requested, "stage");
    // The cast is for the second parameter, which is an unsigned int while the axis numbers are
    // unsigned long. CheckAxes has already accepted the number.
    Stage stage(axes[0], static_cast<unsigned int>(axes[1]), axes[2]);
    const Stage::Point3D point{options.values[0], options.values[1], options.values[2]};
    RunPositionMove(tool, stage, "stage", axes, options, [&] {
        return options.relative ? stage.MoveRelative(point) : stage.MoveAbsolute(point);
    });
}

// Takes no coordinates, so there is nothing to check for finiteness; the axes still have to pass
// the same two checks as for a move.
void RunStageStop(Tool& tool, const GroupStageOptions& options) {
    const std::vector<std::int64_t> requested = ParseStageAxes(options.stageAxesText);
    tool.Connect();
    const auto axes = CheckAxes(tool, requested, "stage");
    Stage stage(axes[0], static_cast<unsigned int>(axes[1]), axes[2]);
    EmitStop(tool, stage, "stage", axes);
}

// Shared by the three group subcommands, so that the axes are named and required alike in all of
// them.
void AddGroupAxes(Command& command, GroupStageOptions& options) {
    command.Option("main", options.mainAxis, "Main axis number").Required();
    command.Option("sub", options.subAxis, "Sub axis number").Required();
}

void AddStageAxes(Command& command, GroupStageOptions& options) {
    command.Option("--axes", options.stageAxesText, "X,Y,Z axis numbers").Required();
}

// The help for --relative is passed in because the values mean positions in one command and angles
// in another.
void AddMoveFlags(Command& command, GroupStageOptions& options, const char* relativeHelp) {
    command.Flag("--relative", options.relative, relativeHelp);
    command.Flag("--wait", options.wait, "Wait until every axis stands, showing progress");
    // Has an effect only together with --wait. The default shown is the value that
    // GroupStageOptions starts with.
    command.Option("--wait-timeout", options.waitTimeoutMs, "Longest wait in ms").ShowDefault();
}

}  // namespace

void AddGroupStageCommands(CLI::App& app, Tool& tool, Action& action) {
    // The options must outlive this function, as they are filled during parsing and read when the
    // action runs. The lambdas below hold copies of the shared pointer, while tool and action are
    // held by reference and must outlive them on their own.
    auto options = std::make_shared<GroupStageOptions>();
    Command root(app);

    Command group = root.Subcommand("group", "Two axes moved together (main and sub axis)");
    group.RequireSubcommand();

    Command move = group.Subcommand("move", "Move the group to X Y (or by a distance)");
    // Added before x and y because positional arguments are filled in the order they are declared:
    // "group move 1 2 10 5" moves axis 1 to 10 and axis 2 to 5.
    AddGroupAxes(move, *options);
    move.Option("x", options->values[0],
                "Main axis target (axis unit, µm on the virtual controller)")
        .Required();
    move.Option("y", options->values[1], "Sub axis target (axis unit)").Required();
    AddMoveFlags(move, *options, "X Y are distances from here");
    // Parsing only stores the work here. The inner lambda copies the shared pointer again, so the
    // options stay alive with the stored action.
    move.OnChosen([&, options] { action = [&, options] { RunGroupMove(tool, *options); }; });

    Command angle = group.Subcommand("move-angle", "Move the group to two angles");
    AddGroupAxes(angle, *options);
    angle.Option("a1", options->values[0], "First angle, degrees").Required();
    angle.Option("a2", options->values[1], "Second angle, degrees").Required();
    AddMoveFlags(angle, *options, "A1 A2 are angles from here");
    angle.OnChosen([&, options] { action = [&, options] { RunGroupMoveAngle(tool, *options); }; });

    Command groupStop = group.Subcommand("stop", "Stop the group");
    AddGroupAxes(groupStop, *options);
    groupStop.OnChosen([&, options] { action = [&, options] { RunGroupStop(tool, *options); }; });

    Command stage = root.Subcommand("stage", "Three axes (X, Y, Z) moved as one stage");
    stage.RequireSubcommand();

    Command stageMove = stage.Subcommand("move", "Move the stage to X Y Z (or by a distance)");
    stageMove
        .Option("x", options->values[0], "X axis target (axis unit, µm on the virtual controller)")
        .Required();
    stageMove.Option("y", options->values[1], "Y axis target (axis unit)").Required();
    stageMove.Option("z", options->values[2], "Z axis target (axis unit)").Required();
    // The stage names its axes with an option, so all its positional arguments are coordinates:
    // "stage move 10 20 30 --axes 1,2,3".
    AddStageAxes(stageMove, *options);
    AddMoveFlags(stageMove, *options, "X Y Z are distances from here");
    stageMove.OnChosen([&, options] { action = [&, options] { RunStageMove(tool, *options); }; });

    Command stageStop = stage.Subcommand("stop", "Stop the stage");
    AddStageAxes(stageStop, *options);
    stageStop.OnChosen([&, options] { action = [&, options] { RunStageStop(tool, *options); }; });
}

}  // namespace OrvTool
