/*
 * Waits for a socket by polling until it is ready, fails or reaches the deadline. The remaining
 * time is worked out anew for each poll, so interruptions do not lengthen the wait.
 */
#include "ads/SocketWait.h"

#include <algorithm>

#include "ads/SocketPoll.h"

namespace Orvane::Motion::Ads {

namespace {

// Rounded up, so that a wait never returns just before its deadline and spins.
int RemainingMilliseconds(std::chrono::steady_clock::time_point deadline) {
    const auto remaining = deadline - std::chrono::steady_clock::now();
    // A timeout of 0 still polls once, so a socket that is ready is reported even after the
    // deadline.
    if (remaining <= std::chrono::steady_clock::duration::zero()) return 0;
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(remaining).count();
    // A day is 86,400,000 ms, which fits an int; a longer wait takes several rounds of the
    // caller's loop.
    return static_cast<int>(std::min<long long>(milliseconds, 24LL * 3600 * 1000));
}

}  // namespace

SocketWaitResult WaitNativeSocket(std::uintptr_t socket, SocketWaitFor what,
                                  std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const int timeout = RemainingMilliseconds(deadline);
        switch (PollSocket(socket, what, timeout)) {
            case PollOutcome::Ready:
                return SocketWaitResult::Ready;
            case PollOutcome::Error:
                return SocketWaitResult::Error;
            case PollOutcome::Interrupted:
                // Continues the for loop, not the switch, and so skips the deadline test.
                continue;
            case PollOutcome::Quiet:
                break;
        }
        if (timeout == 0 || std::chrono::steady_clock::now() >= deadline) {
            return SocketWaitResult::Timeout;
        }
    }
}

}  // namespace Orvane::Motion::Ads
