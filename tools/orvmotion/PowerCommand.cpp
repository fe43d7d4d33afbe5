#include <fmt/format.h>

#include <cmath>
#include <memory>

#include "Commands.h"
#include "EnumNames.h"
#include "NumberText.h"
#include "Readings.h"
#include "ToolError.h"
#include "orvmotion/PowerMeter.h"

namespace OrvTool {

using nlohmann::json;
using PowerMeter = Orvane::Motion::PowerMeter;

namespace {

struct PowerOptions {
    std::int64_t channel = 0;
    std::string range;
    std::optional<double> waveLength;
    std::string pause;
};

// Reads are bounded by the channels the controller reported, settings by the library's count.
unsigned short CheckChannel(const Tool& tool, std::int64_t channel, bool forSetting) {
    tool.RequireFeature(Orvane::Motion::Capabilities::Feature::PowerMeters, "power meters");
    const auto& controller = tool.Controller();
    return tool.CheckNumber(
        channel,
        forSetting ? controller.bounds.powerMeterChannels : controller.reported.powerMeterChannels,
        {"power-meter channel", "power-meter channels"});
}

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
    const unsigned short channel = CheckChannel(tool, options.channel, false);
    PowerMeter meter;
    const MeterReading reading = ReadMeter(meter, channel);
    json document{{"command", "power get"}, {"channel", channel}};
    document.update(MeterJson(reading));
    tool.Emit(document, fmt::format("power meter {}: {}", channel, MeterText(document)));
}

void RunSet(Tool& tool, const PowerOptions& options) {
    if (options.range.empty() && !options.waveLength && options.pause.empty()) {
        throw UsageError("power set needs --range, --wavelength or --pause");
    }
    if (options.waveLength && !std::isfinite(*options.waveLength)) {
        throw UsageError(NotFinite(fmt::format("{}", *options.waveLength)));
    }
    const bool setRange = !options.range.empty();
    const PowerMeter::AllowedRange range =
        setRange ? ParseRange(options.range) : PowerMeter::RangeUnknown;
    tool.Connect();
    const unsigned short channel = CheckChannel(tool, options.channel, true);
    if (!options.pause.empty())
        tool.RequireFeature(Orvane::Motion::Capabilities::Feature::PowerMeterPause,
                            "pausing a power meter");
    PowerMeter meter;
    json document{{"command", "power set"}, {"channel", channel}};
    std::string text;
    if (setRange) {
        RequireNoError(meter.SetRange(channel, range), "range setting");
        document["range"] = NameOf(range);
        text += fmt::format("power meter {}: range set to {}\n", channel, RangeText(range));
    }
    if (options.waveLength) {
        RequireNoError(meter.SetWaveLength(channel, *options.waveLength), "wavelength setting");
        document["waveLengthNm"] = *options.waveLength;
        text +=
            fmt::format("power meter {}: wavelength set to {} nm\n", channel, *options.waveLength);
    }
    if (!options.pause.empty()) {
        const bool pause = options.pause == "on";
        RequireNoError(meter.PauseCommunication(channel, pause), "pause");
        document["paused"] = pause;
        text += fmt::format("power meter {}: communication {}\n", channel,
                            pause ? "paused" : "resumed");
    }
    tool.Emit(document, text);
}

}  // namespace

void AddPowerCommand(CLI::App& app, Tool& tool, Action& action) {
    auto options = std::make_shared<PowerOptions>();
    Command power = Command(app).Subcommand("power", "Power-meter channels");
    power.RequireSubcommand();

    Command get = power.Subcommand("get", "Power, range and wavelength of a channel");
    get.Option("channel", options->channel, "Power-meter channel").Required();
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
