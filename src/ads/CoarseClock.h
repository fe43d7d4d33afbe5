#pragma once

// A monotonic clock that is cheap to read but coarse: it advances in steps of
// CoarseClockResolution() and lags real time by about that much. On a loaded virtual machine
// the tick that advances it can come late, and the lag then grows by a step or two (8 ms at
// 4 ms steps has been seen). It answers "not yet" questions that may err by that much,
// without the cost of a precise read (on Linux a fifth of the time of
// steady_clock::now(): it reads the last tick instead of the time-stamp counter).

#include <chrono>

namespace Orvane::Motion::Ads {

// Time on the coarse clock since an arbitrary epoch.
std::chrono::nanoseconds CoarseClockNow();
// The largest step of CoarseClockNow(), fixed for the process.
std::chrono::nanoseconds CoarseClockResolution();

}  // namespace Orvane::Motion::Ads
