#pragma once

// The link's count records (SystemInfo, UnitCounts) as the public ControllerCounts.

#include "orvmotion/Diagnostics.h"

namespace Orvane::Motion::Diagnostics {

// `Counts` names its members as SystemInfo and UnitCounts do.
template <class Counts>
ControllerCounts CountsOf(const Counts& source) {
    ControllerCounts counts;
    counts.axes = source.axisCount;
    counts.alignmentUnits = source.alignmentCount;
    counts.powerMeterChannels = source.powerMeterCount;
    counts.profileUnits = source.profileCount;
    counts.angleAdjustmentUnits = source.angleAdjustmentCount;
    counts.digitalInputs = source.digitalInputCount;
    counts.digitalOutputs = source.digitalOutputCount;
    counts.analogInputs = source.analogInputCount;
    counts.analogOutputs = source.analogOutputCount;
    return counts;
}

}  // namespace Orvane::Motion::Diagnostics
