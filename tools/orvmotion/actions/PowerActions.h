#pragma once

// The power-meter actions: the channel check and the three settings. A setting's document
// holds only its own member ("range", "waveLengthNm", "paused"); a command that makes
// several merges them.

#include <cstdint>

#include "Tool.h"
#include "actions/ActionResult.h"
#include "orvmotion/PowerMeter.h"

namespace OrvTool::Actions {

// Raises UnsupportedVersion below power meters, a usage error for a channel the controller
// lacks: reads go by the channels the controller reported, settings by the library's count.
unsigned short CheckPowerChannel(const Tool& tool, std::int64_t channel, bool forSetting);

// Each raises its refusal; nothing is sent then.
ActionResult SetRange(unsigned short channel, Orvane::Motion::PowerMeter::AllowedRange range);
ActionResult SetWaveLength(unsigned short channel, double waveLengthNm);
// Raises UnsupportedVersion when the controller cannot pause a meter; asked before any
// setting is sent, so that a refused command sends nothing.
void RequirePause(const Tool& tool);
ActionResult PauseCommunication(unsigned short channel, bool pause);

}  // namespace OrvTool::Actions
