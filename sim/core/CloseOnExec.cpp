/*
 * Marks a descriptor close-on-exec, keeping its other descriptor flags as they are.
 */
#include "sim/core/CloseOnExec.h"

#include <fcntl.h>

namespace Orvane::Sim {

void SetCloseOnExec(int descriptor) {
    const int flags = ::fcntl(descriptor, F_GETFD);
    if (flags >= 0) ::fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC);
}

}  // namespace Orvane::Sim
