#pragma once

// Keeps a socket out of child processes: a connection inherited by a child would stay open
// (and keep the controller's one connection per host busy) after this process closed it.

#include <asio/ip/tcp.hpp>

namespace Orvane::Motion::Ads {

// Best effort: a socket that cannot be marked still works.
void SetCloseOnExec(asio::ip::tcp::socket::native_handle_type socket);

}  // namespace Orvane::Motion::Ads
