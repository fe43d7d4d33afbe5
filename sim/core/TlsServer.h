#pragma once

// The virtual controller's TLS side: one server context made from the configuration (a
// pre-shared key, or a certificate with either a CA or a list of known client fingerprints),
// and per connection a stream that runs the handshake on the connection's own blocking
// socket and then carries AMS/TCP as the plain socket does. Built with OpenSSL; a build
// without it throws from the constructor.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "sim/ControllerConfig.h"
#include "sim/core/BlockingSocket.h"

namespace Orvane::Sim {

class TlsStream {
  public:
    virtual ~TlsStream() = default;
    // As BlockingSocket's calls, with the decrypted bytes.
    virtual std::optional<std::size_t> Receive(std::span<std::uint8_t> into) = 0;
    virtual std::optional<std::size_t> SendSome(std::span<const ConstBytes> buffers) = 0;
    // Decrypted bytes wait inside the stream (a wait on the socket would not see them).
    virtual bool HasBuffered() = 0;
    // The client certificate's common name and SHA-256 fingerprint (64 hex digits, upper
    // case, no colons); empty without one.
    virtual std::string PeerCommonName() = 0;
    virtual std::string PeerFingerprint() = 0;
};

class TlsServer {
  public:
    // Throws std::runtime_error naming what cannot be used (a file, a key).
    explicit TlsServer(const ControllerConfig& config);
    ~TlsServer();
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;

    // Runs the handshake on `socket` (blocking, receives bounded by its wake time) until
    // `deadline`; nothing when it failed or took too long. `socket` outlives the stream.
    std::unique_ptr<TlsStream> Accept(BlockingSocket& socket,
                                      std::chrono::steady_clock::time_point deadline) const;
    // True in a certificate mode with a CA.
    bool SharedCa() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Orvane::Sim
