#include <fcntl.h>

#include "ads/CloseOnExec.h"

namespace Orvane::Motion::Ads {

void SetCloseOnExec(asio::ip::tcp::socket::native_handle_type socket) {
    const int flags = ::fcntl(socket, F_GETFD);
    if (flags >= 0) ::fcntl(socket, F_SETFD, flags | FD_CLOEXEC);
}

}  // namespace Orvane::Motion::Ads
