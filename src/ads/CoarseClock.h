#pragma once

// A monotonic clock that is cheap to read but coarse: it advances in steps of up to
// CoarseClockResolution() and so lags real time by less than that. It answers "surely not
// yet" questions without the cost of a precise read (on Linux a fifth of the time of
// steady_clock::now(): it reads the last tick instead of the time-stamp counter).

#include <chrono>

namespace Orvane::Motion::Ads {

// Time on the coarse clock since an arbitrary epoch.
std::chrono::nanoseconds CoarseClockNow();
// The largest step of CoarseClockNow(), fixed for the process.
std::chrono::nanoseconds CoarseClockResolution();

}  // namespace Orvane::Motion::Ads
