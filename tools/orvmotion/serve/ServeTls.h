#pragma once

// HTTPS for `orvmotion serve`: the server's certificate and key loaded once, and per
// connection a TLS session that works on memory buffers. The session never touches the socket
// itself: its bytes pass through the connection's own bounded calls (GuardedStream's waits
// with their deadlines, sends that never raise SIGPIPE), so a client that stalls or trickles
// inside TLS meets the same bounds as a plain one. A session belongs to one connection's
// thread.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace OrvTool::Serve {

// The socket side of a session, given by the connection.
struct TlsWire {
    // Waits within the connection's deadline; the bytes received, 0 at the peer's end, -1 on
    // a timeout or failure.
    std::function<ssize_t(char* into, std::size_t size)> receive;
    // Sends everything within the write time-out; false when it could not.
    std::function<bool(const char* data, std::size_t size)> send;
};

class TlsSession {
  public:
    virtual ~TlsSession() = default;
    // The server's part of the handshake; false when it failed or the wire gave out.
    virtual bool Handshake(const TlsWire& wire) = 0;
    // Decrypted bytes into `into` (at most `size`): their count, 0 once the client closed,
    // -1 on failure.
    virtual ssize_t Read(char* into, std::size_t size, const TlsWire& wire) = 0;
    virtual bool Write(const char* data, std::size_t size, const TlsWire& wire) = 0;
    // Decrypted or received bytes wait inside the session (a wait on the socket misses them).
    virtual bool HasBuffered() const = 0;
    // Tells the client the connection ends (no wait for its answer).
    virtual void Close(const TlsWire& wire) = 0;
};

class TlsCredentials {
  public:
    // Reads the certificate (PEM, with its chain) and the private key (PEM, unencrypted)
    // through the secrets-file rules: a regular private file, no link followed. Raises a usage
    // error naming the file and what is wrong with it.
    TlsCredentials(const std::string& certificateFile, const std::string& keyFile);
    ~TlsCredentials();
    TlsCredentials(const TlsCredentials&) = delete;
    TlsCredentials& operator=(const TlsCredentials&) = delete;

    std::unique_ptr<TlsSession> NewSession() const;

  private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace OrvTool::Serve
