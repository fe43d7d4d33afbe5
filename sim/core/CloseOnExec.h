#pragma once

// Keeps the controller's sockets out of the processes a test or tool starts: an inherited
// listening socket would keep the port taken, an inherited connection would keep a client's
// connection open after the controller closed it.

#include <cstdint>

namespace Orvane::Sim {

// Best effort on a socket's native handle (a descriptor; a SOCKET on Windows): a socket that
// cannot be marked still works.
void SetNativeCloseOnExec(std::uintptr_t socket);

// Any Asio socket's or acceptor's native_handle(): on Windows TCP and UDP handles are
// distinct types that both convert to SOCKET.
template <class NativeHandle>
void SetCloseOnExec(const NativeHandle& socket) {
    SetNativeCloseOnExec(static_cast<std::uintptr_t>(socket));
}

}  // namespace Orvane::Sim
