#pragma once

// The HTTP library's server with the connection handling `orvmotion serve` needs in front of
// untrusted clients: a thread of its own for every connection (no pool that slow clients can
// fill ahead of a STOP ALL), at most ConnectionLimits of them with head readers closed first
// to make room, each read bounded by GuardedStream, one request per connection, and a
// listening address that no second server can share. With credentials it speaks HTTPS only,
// under the same bounds (the handshake is part of the head).

#include <httplib.h>

#include <atomic>
#include <memory>

#include "ConnectionTable.h"
#include "GuardedStream.h"

namespace OrvTool::Serve {

class GuardedServer : public httplib::Server {
  public:
    GuardedServer(ConnectionLimits connections, StreamLimits stream,
                  std::shared_ptr<const TlsCredentials> tls = nullptr);

    // After bind_to_port: lets connections queue as a crowd arrives (the library listens with a
    // backlog of 5, so that a burst waits out a SYN retransmission of a second).
    void WidenBacklog();
    // Shuts every connection down and stops listening.
    void StopAll();
    const ConnectionTable& Connections() const { return table_; }
    std::uint64_t Overruns() const { return overruns_; }

    // Serves one accepted connection to its end and closes it, as the listening loop does
    // for each; any connected stream socket will do (the fuzzer hands it one end of a pair).
    bool process_and_close_socket(socket_t sock) override;

  private:
    StreamLimits stream_;
    std::shared_ptr<const TlsCredentials> tls_;
    ConnectionTable table_;
    std::atomic<std::uint64_t> overruns_{0};
};

}  // namespace OrvTool::Serve
