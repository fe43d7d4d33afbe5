#pragma once

// The OpenSSL side of a secure route: a client context set up for the route's way to
// authenticate (TLS 1.2 only, no renegotiation), with our certificate and key or the PSK, and
// the checks of the controller's certificate after the handshake. Internal to the OpenSSL
// build.

#include <openssl/ssl.h>

#include <memory>
#include <string>

#include "ads/WipedBytes.h"
#include "orvmotion/AdsSecure.h"

namespace Orvane::Motion::Ads {

struct ContextDeleter {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
using TlsContextPtr = std::unique_ptr<SSL_CTX, ContextDeleter>;

// The PSK the handshake presents, wiped with the channel's handshake state.
struct PskSecret {
    std::string identity;
    WipedBytes key;  // 32 bytes
};

// A context for `route`, or nothing with `code` and `problem` set (a file that cannot be read
// safely, a key that is not 64 hex digits, a certificate and key that do not belong together).
// For a PSK route `psk` receives the identity and key.
TlsContextPtr MakeClientContext(const SecureRoute& route, PskSecret& psk, long& code,
                                std::string& problem);

// The PSK key from a password: SHA-256 over identity and password, the identity upper-cased
// unless `caseSensitive`.
WipedBytes DerivePskKey(const std::string& identity, std::span<const std::uint8_t> password,
                        bool caseSensitive);

// Sets what the handshake itself checks of the controller's certificate (the CA route's
// common name).
void PrepareSession(SSL* ssl, const SecureRoute& route);

// After the handshake: 0 when the controller's certificate is the one the route accepts,
// else the code, with `problem` saying why.
long CheckPeer(SSL* ssl, const SecureRoute& route, std::string& problem);

// The SHA-256 fingerprint of `certificate` as 64 hex digits with colons.
std::string Fingerprint(X509* certificate);

}  // namespace Orvane::Motion::Ads
