/*
 * Clears the inherit flag on Windows and sets FD_CLOEXEC elsewhere, keeping the other descriptor
 * flags.
 */
#include "ads/CloseOnExec.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#endif

namespace Orvane::Motion::Ads {

void SetCloseOnExec(asio::ip::tcp::socket::native_handle_type socket) {
#if defined(_WIN32)
    ::SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
#else
    const int flags = ::fcntl(socket, F_GETFD);
    // A failed read returns -1, which must not be written back.
    if (flags >= 0) ::fcntl(socket, F_SETFD, flags | FD_CLOEXEC);
#endif
}

}  // namespace Orvane::Motion::Ads
