#include <windows.h>

#include "ads/CoarseClock.h"

namespace Orvane::Motion::Ads {

std::chrono::nanoseconds CoarseClockNow() {
    return std::chrono::milliseconds(GetTickCount64());
}

// The tick count advances with the clock interrupt, at most 15.625 ms apart.
std::chrono::nanoseconds CoarseClockResolution() {
    return std::chrono::milliseconds(16);
}

}  // namespace Orvane::Motion::Ads
