#include <fmt/format.h>

#include <limits>
#include <memory>

#include "Commands.h"
#include "Readings.h"
#include "ToolError.h"
#include "orvmotion/IO.h"

namespace OrvTool {

using nlohmann::json;
using IO = Orvane::Motion::IO;

namespace {

struct IoOptions {
    std::string kind;  // di, do, ai, ao
    std::int64_t number = 0;
    std::string value;
    std::int64_t pulseParams[3] = {0, 0, 0};
    std::string repeat = "1";
};

Tool::Counted KindName(const std::string& kind) {
    if (kind == "di") return {"digital input", "digital inputs"};
    if (kind == "do") return {"digital output", "digital outputs"};
    if (kind == "ai") return {"analog input", "analog inputs"};
    return {"analog output", "analog outputs"};
}

unsigned short CheckPort(const Tool& tool, const std::string& kind, std::int64_t number) {
    tool.RequireVersion(1, 3, 0, "I/O");
    const auto& bounds = tool.Controller().bounds;
    const unsigned short count = kind == "di"   ? bounds.digitalInputs
                                 : kind == "do" ? bounds.digitalOutputs
                                 : kind == "ai" ? bounds.analogInputs
                                                : bounds.analogOutputs;
    return tool.CheckNumber(number, count, KindName(kind));
}

void RunGet(Tool& tool, const IoOptions& options) {
    tool.Connect();
    const unsigned short number = CheckPort(tool, options.kind, options.number);
    IO io;
    json document{{"command", "io get"}, {"kind", options.kind}, {"number", number}};
    std::string text;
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
    json value;
    if (options.kind == "do") {
        if (options.value != "on" && options.value != "off") {
            throw UsageError("io set do PORT takes on or off");
        }
        value = options.value == "on";
    } else {
        try {
            std::size_t used = 0;
            value = std::stod(options.value, &used);
            if (used != options.value.size()) throw std::invalid_argument("trailing text");
        } catch (const std::exception&) {
            throw UsageError(fmt::format("'{}' is not a number", options.value));
        }
    }
    tool.Connect();
    const unsigned short number = CheckPort(tool, options.kind, options.number);
    IO io;
    json document{{"command", "io set"}, {"kind", options.kind}, {"number", number}};
    std::string text;
    if (options.kind == "do") {
        io.SetPortState(number, value.get<bool>());
        document["value"] = value;
        text = options.value;
    } else {
        io.SetAnalogValue(number, value.get<double>());
        document["valueV"] = value;
        text = VoltText(value.get<double>());
    }
    tool.Emit(document, fmt::format("{} {}: set to {}", options.kind, number, text));
}

void RunPulse(Tool& tool, const IoOptions& options) {
    unsigned short params[3];
    for (int i = 0; i < 3; ++i) {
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
    auto options = std::make_shared<IoOptions>();
    CLI::App* io = app.add_subcommand("io", "Digital and analog I/O");
    io->require_subcommand(1);

    CLI::App* get = io->add_subcommand("get", "Read an input or output");
    get->add_option("kind", options->kind, "di, do, ai or ao")
        ->required()
        ->check(CLI::IsMember({"di", "do", "ai", "ao"}));
    get->add_option("number", options->number, "Port or channel")->required();
    get->callback([&, options] { action = [&, options] { RunGet(tool, *options); }; });

    CLI::App* set = io->add_subcommand("set", "Set a digital output (on/off) or analog output");
    set->add_option("kind", options->kind, "do or ao")
        ->required()
        ->check(CLI::IsMember({"do", "ao"}));
    set->add_option("number", options->number, "Port or channel")->required();
    set->add_option("value", options->value, "on/off for do, volts for ao")->required();
    set->callback([&, options] { action = [&, options] { RunSet(tool, *options); }; });

    CLI::App* pulse = io->add_subcommand("pulse", "Start a pulse train on a digital output");
    pulse->add_option("port", options->number, "Digital output port")->required();
    // The controller's meaning of the three parameters (the virtual controller's too).
    pulse->add_option("on-ms", options->pulseParams[0], "On time of each pulse, ms")->required();
    pulse->add_option("off-ms", options->pulseParams[1], "Off time after each pulse, ms")
        ->required();
    pulse->add_option("delay-ms", options->pulseParams[2], "Delay before the first pulse, ms")
        ->required();
    pulse->add_option("--repeat", options->repeat, "Repetitions, or forever")
        ->capture_default_str();
    pulse->callback([&, options] { action = [&, options] { RunPulse(tool, *options); }; });
}

}  // namespace OrvTool
