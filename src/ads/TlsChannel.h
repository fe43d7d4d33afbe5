#pragma once

// AMS/TCP inside TLS: the secure side of a connection. Open runs the handshake and the
// connect message on a connected socket; afterwards Write and Receive carry AMS frames as
// SendSome and ReceiveSome do on a plain socket. The TLS engine works on memory buffers, so
// that the socket's waits stay the connection's own and no thread waits while holding the
// engine: its one mutex is held only to encrypt or decrypt.
//
// Threads: one writer at a time (the connection's write turn) and one reader at a time (its
// reading role) may work at once. Built with OpenSSL; a build without it has only Open, which
// fails with kSecureErrNotBuilt.

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>

#include "ads/AmsFrame.h"
#include "ads/SocketIo.h"
#include "orvmotion/AdsSecure.h"

namespace Orvane::Motion::Ads {

// False in a build without a TLS library.
bool TlsAvailable();

enum class TlsWrite { Written, NotStarted, Failed };

class TlsChannel {
  public:
    virtual ~TlsChannel() = default;

    // The channel, or nothing with `code` set to the failure's kSecureErr* code. `probe`, if
    // given, receives what each step found.
    static std::unique_ptr<TlsChannel> Open(SocketHandle socket, const SecureRoute& route,
                                            const NetId& localNetId,
                                            std::chrono::steady_clock::time_point deadline,
                                            long& code, SecureProbe* probe);

    // Encrypts `head` then `data` and sends them all before `deadline`. NotStarted: the
    // deadline had passed before anything was encrypted. Failed: the stream is lost.
    virtual TlsWrite Write(std::span<const std::uint8_t> head, std::span<const std::uint8_t> data,
                           std::chrono::steady_clock::time_point deadline) = 0;
    // As ReceiveSome, with the decrypted bytes.
    virtual IoResult Receive(std::span<std::uint8_t> buffer, bool wait) = 0;
    // Decrypted or received bytes wait inside the channel: a wait on the socket would not
    // see them.
    virtual bool HasBuffered() = 0;
};

}  // namespace Orvane::Motion::Ads
