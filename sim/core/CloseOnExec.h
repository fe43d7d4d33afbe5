#pragma once

// Keeps the controller's sockets out of the processes a test or tool starts: an inherited
// listening socket would keep the port taken, an inherited connection would keep a client's
// connection open after the controller closed it.

#include <asio/ip/tcp.hpp>

namespace Orvane::Sim {

// Best effort on a native socket (the acceptor's and the connections' share the type).
void SetCloseOnExec(asio::ip::tcp::socket::native_handle_type socket);

}  // namespace Orvane::Sim
