/*
 * Adds FD_CLOEXEC to the flags a descriptor already has; if they cannot be read, nothing changes.
 */
#include <fcntl.h>

#include "sim/core/CloseOnExec.h"

namespace Orvane::Sim {

void SetNativeCloseOnExec(std::uintptr_t socket) {
    const int descriptor = static_cast<int>(socket);
    const int flags = ::fcntl(descriptor, F_GETFD);
    if (flags >= 0) ::fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC);
}

}  // namespace Orvane::Sim
