#pragma once

// Keeps a socket out of child processes: a connection inherited by a child would stay open
// (and keep the controller's one connection per host busy) after this process closed it.

#include <cstdint>

namespace Orvane::Motion::Ads {

// Best effort on a socket's native handle (a descriptor; a SOCKET on Windows): a socket that
// cannot be marked still works.
void SetNativeCloseOnExec(std::uintptr_t socket);

// Any Asio socket's or acceptor's native_handle(): on Windows TCP and UDP handles are
// distinct types that both convert to SOCKET.
template <class NativeHandle>
void SetCloseOnExec(const NativeHandle& socket) {
    SetNativeCloseOnExec(static_cast<std::uintptr_t>(socket));
}

}  // namespace Orvane::Motion::Ads
