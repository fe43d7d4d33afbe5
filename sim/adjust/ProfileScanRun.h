#pragma once

// One profile scan: the first scan axis steps over its range, and at each point the run
// samples up to two analog inputs with the positions of the other scan axes. Publishes the
// profile status and the Profile recording.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "sim/Recording.h"
#include "sim/SimContext.h"
#include "sim/adjust/AdjustmentCommands.h"
#include "sim/adjust/RunSupport.h"

namespace Orvane::Sim {

class ProfileScanRun {
  public:
    // Checks the parameters against the controller and begins; a scan that cannot begin
    // ends at once with status Failed.
    ProfileScanRun(SimContext& context, const ProfileCommand& command);

    void Tick(SimContext& context, double seconds);
    // Halts the scan axis and ends with status Stopped.
    void Stop(SimContext& context);
    bool Running() const { return running_; }

  private:
    void BeginPoint(SimContext& context);
    void End(SimContext& context, RunStatus status);

    ProfileCommand command_;
    std::optional<std::size_t> scanAxis_;
    bool running_ = true;
    bool approaching_ = true;  // moving to the first point
    AxisStep axisStep_;
    double elapsed_ = 0.0;
    double from_ = 0.0;
    std::size_t pointCount_ = 0;
    std::size_t pointIndex_ = 0;
    Recording recording_;
};

}  // namespace Orvane::Sim
