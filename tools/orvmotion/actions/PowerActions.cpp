/*
 * Checks power-meter channels against the controller and sends the three meter settings, each
 * returning a message and a small JSON document. CheckPowerChannel, and RequirePause for a pause,
 * belong before the setters, which pass the channel on unchecked. A setting's error code goes
 * through RequireNoError first, so the success result is built only once the call was accepted.
 */
#include "actions/PowerActions.h"

#include <fmt/format.h>

#include "EnumNames.h"
#include "Readings.h"
#include "ToolError.h"

namespace OrvTool::Actions {

using nlohmann::json;
using PowerMeter = Orvane::Motion::PowerMeter;
using Orvane::Motion::Capabilities::Feature;

unsigned short CheckPowerChannel(const Tool& tool, std::int64_t channel, bool forSetting) {
    // Asked before the number is checked, so a controller without power meters gets the version
    // refusal and not a complaint about the channel.
    tool.RequireFeature(Feature::PowerMeters, "power meters");
    const auto& controller = tool.Controller();
    return tool.CheckNumber(
        channel,
        forSetting ? controller.bounds.powerMeterChannels : controller.reported.powerMeterChannels,
        {"power-meter channel", "power-meter channels"});
}

ActionResult SetRange(unsigned short channel, PowerMeter::AllowedRange range) {
    RequireNoError(PowerMeter().SetRange(channel, range), "range setting");
    return {"NoError", fmt::format("power meter {}: range set to {}", channel, RangeText(range)),
            json{{"range", NameOf(range)}}};
}

ActionResult SetWaveLength(unsigned short channel, double waveLengthNm) {
    RequireNoError(PowerMeter().SetWaveLength(channel, waveLengthNm), "wavelength setting");
    return {"NoError",
            fmt::format("power meter {}: wavelength set to {} nm", channel, waveLengthNm),
            json{{"waveLengthNm", waveLengthNm}}};
}

void RequirePause(const Tool& tool) {
    tool.RequireFeature(Feature::PowerMeterPause, "pausing a power meter");
}

ActionResult PauseCommunication(unsigned short channel, bool pause) {
    RequireNoError(PowerMeter().PauseCommunication(channel, pause), "pause");
    return {"NoError",
            fmt::format("power meter {}: communication {}", channel, pause ? "paused" : "resumed"),
            json{{"paused", pause}}};
}

}  // namespace OrvTool::Actions
