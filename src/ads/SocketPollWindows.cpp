/*
 * Polls one socket once with WSAPoll and maps the result; Interrupted is not among the outcomes
 * here.
 */
#include <winsock2.h>

#include "ads/SocketPoll.h"

namespace Orvane::Motion::Ads {

PollOutcome PollSocket(std::uintptr_t socket, SocketWaitFor what, int timeoutMs) {
    WSAPOLLFD entry{static_cast<SOCKET>(socket),
                    static_cast<short>(what == SocketWaitFor::Read ? POLLIN : POLLOUT), 0};
    const int ready = ::WSAPoll(&entry, 1, timeoutMs);
    // Includes errors and hang-ups on the socket itself.
    if (ready > 0) return PollOutcome::Ready;
    return ready == 0 ? PollOutcome::Quiet : PollOutcome::Error;
}

}  // namespace Orvane::Motion::Ads
