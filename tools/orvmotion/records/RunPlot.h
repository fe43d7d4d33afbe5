#pragma once

// A recorded profile as a PNG chart: the signal (power in dBm, else the first voltage) against
// the scanned position, with a frame, a grid and numbered ticks.

#include <string>

#include "orvmotion/RunLog.h"

namespace OrvTool {

struct PlotSummary {
    std::string xName;  // the column plotted across, e.g. "x_um"
    std::string yName;  // and up, e.g. "power_dBm"
};

// Raises a usage error when the file cannot be written.
PlotSummary WritePowerPlot(const Orvane::Motion::RunProfile& profile, const std::string& path);

}  // namespace OrvTool
