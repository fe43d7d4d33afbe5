/*
 * Reads and sets power-meter channels from the command line. AddPowerCommand fills a shared
 * PowerOptions and stores the chosen run in `action`, so nothing touches the controller while
 * arguments are still being parsed. RunSet checks what it can without a controller first, then
 * connects, checks the channel and applies the settings. Both runs gather one JSON document and
 * one text and emit them together.
 */
#include <fmt/format.h>

#include <cmath>
#include <memory>

#include "Commands.h"
#include "EnumNames.h"
#include "NumberText.h"
#include "Readings.h"
#include "ToolError.h"
#include "actions/PowerActions.h"
#include "orvmotion/PowerMeter.h"

namespace OrvTool {

using nlohmann::json;
using PowerMeter = Orvane::Motion::PowerMeter;

namespace {

// Shared by get and set. An empty `range` or `pause` and an unset `waveLength` mean that the
// option was not given.
struct PowerOptions {
    std::int64_t channel = 0;
    std::string range;
    std::optional<double> waveLength;
    std::string pause;
};

using Actions::CheckPowerChannel;

// The whole text has to match, either as the number or as the enum's name: "-60" and
// "RangeMinus60" give the same range, while "-60.0" is refused. A new range needs an entry in this
// list and in the message.
PowerMeter::AllowedRange ParseRange(const std::string& text) {
    for (int value : {-60, -50, -40, -30, -20, -10, 0, 10, 20, 32767}) {
        const auto range = static_cast<PowerMeter::AllowedRange>(value);
        if (text == std::to_string(value) || text == NameOf(range)) return range;
    }
    throw UsageError(fmt::format(
        "'{}' is not a power-meter range: -60, -50, -40, -30, -20, -10, 0, 10, 20 or 32767", text));
}

void RunGet(Tool& tool, const PowerOptions& options) {
    tool.Connect();
    const unsigned short channel = CheckPowerChannel(tool, options.channel, false);
    PowerMeter meter;
    const MeterReading reading = ReadMeter(meter, channel);
    json document{{"command", "power get"}, {"channel", channel}};
    // MeterText reads the merged document, so this update has to come before the Emit line.
    document.update(MeterJson(reading));
    tool.Emit(document, fmt::format("power meter {}: {}", channel, MeterText(document)));
}

void RunSet(Tool& tool, const PowerOptions& options) {
    if (options.range.empty() && !options.waveLength && options.pause.empty()) {
        throw UsageError("power set needs --range, --wavelength or --pause");
    }
    // A wavelength typed as "nan" or "inf" can parse as a double, so it is stopped here before
    // connecting.
    if (options.waveLength && !std::isfinite(*options.waveLength)) {
        throw UsageError(NotFinite(fmt::format("{}", *options.waveLength)));
    }
    const bool setRange = !options.range.empty();
    // RangeUnknown only fills the variable; without --range it is not sent, because `setRange`
    // guards the call below.
    const PowerMeter::AllowedRange range =
        setRange ? ParseRange(options.range) : PowerMeter::RangeUnknown;
    tool.Connect();
    const unsigned short channel = CheckPowerChannel(tool, options.channel, true);
    // Runs ahead of the first setter, so if it refuses, range and wavelength are still untouched.
    if (!options.pause.empty()) Actions::RequirePause(tool);
    json document{{"command", "power set"}, {"channel", channel}};
    std::string text;
    // Each action adds its keys to the one document, a later one replacing an equal key, and one
    // line to the text.
    const auto add = [&](const Actions::ActionResult& done) {
        document.update(done.document);
        text += done.message + "\n";
    };
    // The order is fixed as range, wavelength, pause, whatever the order of the options typed.
    if (setRange) add(Actions::SetRange(channel, range));
    if (options.waveLength) add(Actions::SetWaveLength(channel, *options.waveLength));
    if (!options.pause.empty()) add(Actions::PauseCommunication(channel, options.pause == "on"));
    tool.Emit(document, text);
}

}  // namespace

void AddPowerCommand(CLI::App& app, Tool& tool, Action& action) {
    auto options = std::make_shared<PowerOptions>();
    Command power = Command(app).Subcommand("power", "Power-meter channels");
    power.RequireSubcommand();

    Command get = power.Subcommand("get", "Power, range and wavelength of a channel");
    get.Option("channel", options->channel, "Power-meter channel").Required();
    // The lambdas hold their own share of `options`, which thus outlives this function. `tool` and
    // `action` are held by reference and must live until the action has run.
    get.OnChosen([&, options] { action = [&, options] { RunGet(tool, *options); }; });

    Command set = power.Subcommand("set", "Set range, wavelength or pause of a channel");
    set.Option("channel", options->channel, "Power-meter channel").Required();
    set.Option("--range", options->range,
               "Range in dBm: -60, -50, ..., 20, or 32767 for auto (or RangeMinus60 ...)");
    set.Option("--wavelength", options->waveLength, "Measurement wavelength, nm");
    set.Option("--pause", options->pause, "on pauses the meter's communication, off resumes")
        .OneOf({"on", "off"});
    set.OnChosen([&, options] { action = [&, options] { RunSet(tool, *options); }; });
}

}  // namespace OrvTool
