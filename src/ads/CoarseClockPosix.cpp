#include <time.h>

#include "ads/CoarseClock.h"

namespace Orvane::Motion::Ads {
namespace {

#if defined(CLOCK_MONOTONIC_COARSE)
constexpr clockid_t kCoarseClock = CLOCK_MONOTONIC_COARSE;  // the last tick, from the vDSO
#else
constexpr clockid_t kCoarseClock = CLOCK_MONOTONIC;
#endif

std::chrono::nanoseconds ToDuration(const timespec& time) {
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

}  // namespace

std::chrono::nanoseconds CoarseClockNow() {
    timespec now{};
    clock_gettime(kCoarseClock, &now);
    return ToDuration(now);
}

std::chrono::nanoseconds CoarseClockResolution() {
    static const std::chrono::nanoseconds resolution = [] {
        timespec step{};
        // Unknown: as coarse as the precise check it saves is ever needed.
        if (clock_getres(kCoarseClock, &step) != 0) return std::chrono::nanoseconds::max() / 2;
        return ToDuration(step);
    }();
    return resolution;
}

}  // namespace Orvane::Motion::Ads
