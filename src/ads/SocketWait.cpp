#include "ads/SocketWait.h"

#if defined(_WIN32)
#include <winsock2.h>
#else
#include <poll.h>

#include <cerrno>
#endif

#include <algorithm>

namespace Orvane::Motion::Ads {

namespace {

// Rounded up, so that a wait never returns just before its deadline and spins.
int RemainingMilliseconds(std::chrono::steady_clock::time_point deadline) {
    const auto remaining = deadline - std::chrono::steady_clock::now();
    if (remaining <= std::chrono::steady_clock::duration::zero()) return 0;
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(remaining).count();
    return static_cast<int>(std::min<long long>(milliseconds, 24LL * 3600 * 1000));
}

}  // namespace

SocketWaitResult WaitSocket(asio::ip::tcp::socket::native_handle_type socket, SocketWaitFor what,
                            std::chrono::steady_clock::time_point deadline) {
    const short events = what == SocketWaitFor::Read ? POLLIN : POLLOUT;
    for (;;) {
        const int timeout = RemainingMilliseconds(deadline);
#if defined(_WIN32)
        WSAPOLLFD entry{socket, events, 0};
        const int ready = WSAPoll(&entry, 1, timeout);
        if (ready < 0) return SocketWaitResult::Error;
#else
        pollfd entry{socket, events, 0};
        const int ready = ::poll(&entry, 1, timeout);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return SocketWaitResult::Error;
        }
#endif
        if (ready > 0) return SocketWaitResult::Ready;
        if (timeout == 0 || std::chrono::steady_clock::now() >= deadline) {
            return SocketWaitResult::Timeout;
        }
    }
}

}  // namespace Orvane::Motion::Ads
