#include "support/Stopwatch.h"

#include "ads/CoarseClock.h"

namespace {

using Orvane::Motion::Ads::CoarseClockNow;
using Orvane::Motion::Ads::CoarseClockResolution;

std::int64_t NowTicks() {
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

}  // namespace

void Stopwatch::Restart() {
    // Release on both: whoever sees either start also sees what was done before the restart
    // (the snapshot it times).
    coarseStart_.store(CoarseClockNow().count(), std::memory_order_release);
    startTicks_.store(NowTicks(), std::memory_order_release);
}

void Stopwatch::Stop() {
    startTicks_.store(kStopped, std::memory_order_release);
}

bool Stopwatch::IsRunning() const {
    return startTicks_.load(std::memory_order_acquire) != kStopped;
}

bool Stopwatch::IsWithin(std::int32_t milliseconds) const {
    const std::int64_t start = startTicks_.load(std::memory_order_acquire);
    if (start == kStopped) return true;
    const std::chrono::nanoseconds limit = std::chrono::milliseconds(milliseconds);
    // What the coarse clock counts plus one step is the time that passed, unless a late tick
    // holds the clock back: then this holds a few milliseconds past the limit.
    const std::chrono::nanoseconds coarse =
        CoarseClockNow() - std::chrono::nanoseconds(coarseStart_.load(std::memory_order_acquire));
    if (coarse + CoarseClockResolution() < limit) return true;
    return std::chrono::steady_clock::duration(NowTicks() - start) < limit;
}
