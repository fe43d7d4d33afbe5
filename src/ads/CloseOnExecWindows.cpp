#include <winsock2.h>

#include "ads/CloseOnExec.h"

namespace Orvane::Motion::Ads {

// A socket is a kernel handle: without the inherit flag CreateProcess never passes it on.
void SetNativeCloseOnExec(std::uintptr_t socket) {
    ::SetHandleInformation(reinterpret_cast<HANDLE>(static_cast<SOCKET>(socket)),
                           HANDLE_FLAG_INHERIT, 0);
}

}  // namespace Orvane::Motion::Ads
