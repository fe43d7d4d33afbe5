/*
 * Sets FD_CLOEXEC by reading the descriptor flags and writing them back, so other flags survive.
 */
#include <fcntl.h>

#include "ads/CloseOnExec.h"

namespace Orvane::Motion::Ads {

void SetNativeCloseOnExec(std::uintptr_t socket) {
    const int descriptor = static_cast<int>(socket);
    const int flags = ::fcntl(descriptor, F_GETFD);
    if (flags >= 0) ::fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC);
}

}  // namespace Orvane::Motion::Ads
