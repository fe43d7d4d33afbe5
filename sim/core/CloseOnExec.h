#pragma once

// Keeps the controller's sockets out of the processes a test or tool starts: an inherited
// listening socket would keep the port taken, an inherited connection would keep a client's
// connection open after the controller closed it.

namespace Orvane::Sim {

// Best effort on a native socket descriptor.
void SetCloseOnExec(int descriptor);

}  // namespace Orvane::Sim
