#pragma once

// One connection of `orvmotion serve` as the HTTP library's stream, with the bounds the library
// lacks: the request head (request line and header lines) must arrive within a short deadline
// and a few kilobytes, and what follows it within a body budget. A read beyond a bound fails,
// so the request is refused and the connection closed before anything more is buffered.
// Over HTTPS the same bounds hold for the decrypted bytes, and the handshake counts against
// the head's deadline.

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>

#include "ServeTls.h"

namespace OrvTool::Serve {

struct StreamLimits {
    std::chrono::milliseconds headDeadline{2000};  // from the connection's start
    std::size_t headBytes = 16 * 1024;
    std::chrono::milliseconds bodyDeadline{5000};  // from the head's end
    std::size_t bodyBytes = 64 * 1024 + 1024;      // the largest body and some framing
    std::chrono::milliseconds writeTimeout{5000};
};

class GuardedStream : public httplib::Stream {
  public:
    using Clock = std::chrono::steady_clock;
    // With `tls`, the bytes are those of that session (which outlives the stream).
    GuardedStream(int socket, StreamLimits limits, std::function<void()> onHeadDone,
                  TlsSession* tls = nullptr);

    // Over HTTPS: the server's part of the handshake, within the head's deadline.
    bool Handshake();
    // Over HTTPS: tells the client the connection ends.
    void Close();

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return socket_; }

    // True once a read failed because a bound was passed.
    bool Overrun() const { return overrun_; }

  private:
    // Waits for `events` until `deadline`; false on timeout or error.
    bool Wait(short events, Clock::time_point deadline) const;
    // Tracks the end of the head in what the library takes.
    void Consume(const char* data, std::size_t size);
    // The socket's bytes, waiting until the deadline: their count, 0 at the end, -1 otherwise.
    ssize_t ReceiveRaw(char* into, std::size_t size);
    // Sends all of `data` within the write time-out.
    bool SendRaw(const char* data, std::size_t size);

    int socket_;
    StreamLimits limits_;
    std::function<void()> onHeadDone_;
    TlsSession* tls_;
    TlsWire wire_;
    Clock::time_point deadline_;
    std::size_t budget_;
    bool inHead_ = true;
    bool overrun_ = false;
    // 0 within a line, 1 at a line's start, 2 after a line's start and "\r": a line end then
    // ends the head.
    unsigned lineEnd_ = 0;
    char buffer_[4096];
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

}  // namespace OrvTool::Serve
