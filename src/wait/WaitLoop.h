#pragma once

// The one polling loop behind every wait for motion or a run: fresh snapshots only, a grace
// for the command to show its effect, the link watched, a bounded time.

#include <chrono>
#include <functional>

#include "orvmotion/Wait.h"

namespace Orvane::Motion {

// What one look at the snapshot found.
struct WaitObservation {
    bool active = false;                     // moving or running
    WaitResult ending = WaitResult::Failed;  // Done or Failed, if this were the end
};

// Polls `observe` once per poll period until it finds the end: not active after having been
// seen active, or not active in a snapshot read kWaitStartGrace or more after the start.
WaitResult WaitForEnd(std::chrono::milliseconds timeout, const WaitProgress& progress,
                      const std::function<WaitObservation()>& observe);

}  // namespace Orvane::Motion
