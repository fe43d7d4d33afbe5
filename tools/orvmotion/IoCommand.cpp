/*
 * Implements reading, setting and pulsing of controller inputs and outputs. The three subcommands
 * bind to one shared IoOptions, and the chosen one stores a closure that main runs after parsing.
 * What can be judged from the command line alone, such as a value or a pulse time, is checked
 * before Connect; CheckPort runs after it. Each path ends in Tool::Emit with a JSON document and a
 * matching text.
 */
#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "Commands.h"
#include "NumberText.h"
#include "Readings.h"
#include "ToolError.h"
#include "actions/OutputActions.h"
#include "orvmotion/IO.h"

namespace OrvTool {

using nlohmann::json;
using IO = Orvane::Motion::IO;

namespace {

// One instance serves all three subcommands, and fields the chosen one does not bind keep their
// defaults. The value and repeat fields stay text because they accept words (on, off, forever) as
// well as numbers.
struct IoOptions {
    std::string kind;  // di, do, ai, ao
    std::int64_t number = 0;
    std::string value;
    // On, off and delay time in that order. The type is wider than the 16 bits sent, so that -1 or
    // 70000 reaches the range check in RunPulse as typed.
    std::int64_t pulseParams[3] = {0, 0, 0};
    std::string repeat = "1";
};

using Actions::CheckPort;

void RunGet(Tool& tool, const IoOptions& options) {
    tool.Connect();
    const unsigned short number = CheckPort(tool, options.kind, options.number);
    IO io;
    json document{{"command", "io get"}, {"kind", options.kind}, {"number", number}};
    std::string text;
    // Digital kinds report a boolean under "value", analog kinds a number under "valueV", so a
    // reader of the JSON has to choose the key by kind. The parser admits four kinds only, which
    // is why the else branch can take ai or ao for granted.
    if (options.kind == "di" || options.kind == "do") {
        const bool on =
            io.GetPortState(options.kind == "di" ? IO::DigitalInput : IO::DigitalOutput, number);
        document["value"] = on;
        text = on ? "on" : "off";
    } else {
        const double volts =
            io.GetAnalogValue(options.kind == "ai" ? IO::AnalogInput : IO::AnalogOutput, number);
        document["valueV"] = volts;
        text = VoltText(volts);
    }
    tool.Emit(document, fmt::format("{} {}: {}", options.kind, number, text));
}

void RunSet(Tool& tool, const IoOptions& options) {
    if (options.kind != "do" && options.kind != "ao") {
        throw UsageError("io set takes do (digital output) or ao (analog output)");
    }
    // Holds a boolean for do and a double for ao. The get calls at the end depend on the same test
    // of kind, since asking for the wrong type would throw.
    json value;
    if (options.kind == "do") {
        if (options.value != "on" && options.value != "off") {
            throw UsageError("io set do PORT takes on or off");
        }
        value = options.value == "on";
    } else {
        double number = 0.0;
        try {
            std::size_t used = 0;
            number = std::stod(options.value, &used);
            // stod stops at the first character it cannot use: "1.5V" gives 1.5 with used at 3 of
            // 4 characters, and this comparison turns that into an error.
            if (used != options.value.size()) throw std::invalid_argument("trailing text");
        } catch (const std::out_of_range&) {
            // Has to precede the handler for std::exception, its base class. "1e999" ends here,
            // "abc" in the handler below.
            throw UsageError(NotFinite(options.value));
        } catch (const std::exception&) {
            throw UsageError(fmt::format("'{}' is not a number", options.value));
        }
        // stod also accepts the words "inf" and "nan" without throwing, so they are turned away
        // here.
        if (!std::isfinite(number)) throw UsageError(NotFinite(options.value));
        value = number;
    }
    tool.Connect();
    const unsigned short number = CheckPort(tool, options.kind, options.number);
    const Actions::ActionResult done = options.kind == "do"
                                           ? Actions::SetDigitalOutput(number, value.get<bool>())
                                           : Actions::SetAnalogOutput(number, value.get<double>());
    tool.Emit(done.document, done.message);
}

void RunPulse(Tool& tool, const IoOptions& options) {
    unsigned short params[3];
    for (int i = 0; i < 3; ++i) {
        // Must come before the cast, which would wrap 65536 to 0. The message counts the
        // parameters from 1, as the user typed them.
        if (options.pulseParams[i] < 0 || options.pulseParams[i] > 65535) {
            throw UsageError(fmt::format("pulse parameter {} must be 0 to 65535", i + 1));
        }
        params[i] = static_cast<unsigned short>(options.pulseParams[i]);
    }
    short repeat = IO::RepetitionCountForever;
    if (options.repeat != "forever") {
        long count = 0;
        try {
            std::size_t used = 0;
            count = std::stol(options.repeat, &used);
            if (used != options.repeat.size()) throw std::invalid_argument("trailing text");
        } catch (const std::exception&) {
            // Needed even after a successful conversion: "5x" has already set count to 5 when the
            // trailing text throws. With 0, each unreadable text fails the range check below and
            // gets the same message as 0 or 40000.
            count = 0;
        }
        if (count < 1 || count > std::numeric_limits<short>::max()) {
            throw UsageError(fmt::format("--repeat takes 1 to {} or forever",
                                         std::numeric_limits<short>::max()));
        }
        repeat = static_cast<short>(count);
    }
    tool.Connect();
    const unsigned short port = CheckPort(tool, "do", options.number);
    IO().SetPulseOutput(port, params[0], params[1], params[2], repeat);
    // The document carries the repeat count as sent, including the constant that stands for
    // forever; only the text puts it into words.
    tool.Emit(
        json{{"command", "io pulse"},
             {"port", port},
             {"onMs", params[0]},
             {"offMs", params[1]},
             {"delayMs", params[2]},
             {"repetitionCount", repeat}},
        fmt::format("do {}: pulse train started: on {} ms, off {} ms, first after {} ms, {}", port,
                    params[0], params[1], params[2],
                    repeat == IO::RepetitionCountForever ? std::string("repeated until stopped")
                    : repeat == 1                        ? std::string("once")
                                                         : fmt::format("{} times", repeat)));
}

}  // namespace

void AddIoCommand(CLI::App& app, Tool& tool, Action& action) {
    // The parser writes into these fields after this function has returned. The closures hold
    // copies of the shared pointer, which keep the struct alive until the action has run.
    auto options = std::make_shared<IoOptions>();
    Command io = Command(app).Subcommand("io", "Digital and analog I/O");
    io.RequireSubcommand();

    Command get = io.Subcommand("get", "Read an input or output");
    get.Option("kind", options->kind, "di, do, ai or ao")
        .Required()
        .OneOf({"di", "do", "ai", "ao"});
    get.Option("number", options->number, "Port or channel").Required();
    get.OnChosen([&, options] { action = [&, options] { RunGet(tool, *options); }; });

    Command set = io.Subcommand("set", "Set a digital output (on/off) or analog output");
    set.Option("kind", options->kind, "do or ao").Required().OneOf({"do", "ao"});
    set.Option("number", options->number, "Port or channel").Required();
    set.Option("value", options->value, "on/off for do, volts for ao").Required();
    set.OnChosen([&, options] { action = [&, options] { RunSet(tool, *options); }; });

    Command pulse = io.Subcommand("pulse", "Start a pulse train on a digital output");
    pulse.Option("port", options->number, "Digital output port").Required();
    // The controller's meaning of the three parameters (the virtual controller's too).
    pulse.Option("on-ms", options->pulseParams[0], "On time of each pulse, ms").Required();
    pulse.Option("off-ms", options->pulseParams[1], "Off time after each pulse, ms").Required();
    pulse.Option("delay-ms", options->pulseParams[2], "Delay before the first pulse, ms")
        .Required();
    pulse.Option("--repeat", options->repeat, "Repetitions, or forever").ShowDefault();
    pulse.OnChosen([&, options] { action = [&, options] { RunPulse(tool, *options); }; });
}

}  // namespace OrvTool
