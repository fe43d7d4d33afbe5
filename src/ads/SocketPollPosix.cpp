/*
 * Polls one socket once with poll() and maps the result, setting a signal's interruption apart
 * from real errors.
 */
#include <poll.h>

#include <cerrno>

#include "ads/SocketPoll.h"

namespace Orvane::Motion::Ads {

PollOutcome PollSocket(std::uintptr_t socket, SocketWaitFor what, int timeoutMs) {
    pollfd entry{static_cast<int>(socket),
                 static_cast<short>(what == SocketWaitFor::Read ? POLLIN : POLLOUT), 0};
    const int ready = ::poll(&entry, 1, timeoutMs);
    // Includes POLLERR and POLLHUP, which poll() reports without being asked.
    if (ready > 0) return PollOutcome::Ready;
    if (ready == 0) return PollOutcome::Quiet;
    return errno == EINTR ? PollOutcome::Interrupted : PollOutcome::Error;
}

}  // namespace Orvane::Motion::Ads
