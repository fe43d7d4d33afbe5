#pragma once

// Secure ADS: the same AMS/TCP frames inside TLS 1.2, by default on TCP port 8016, for a
// controller that is to be reached only that way. A secure route replaces the plain route of
// its Net ID; the link, its features and its waits do not change. Process-wide; every call is
// thread-safe and takes effect for the next connection the transport opens.
//
// A connection attempt opens TCP, runs the TLS handshake, sends the connect message (our Net
// ID, the host name we announce and, with addRemote, the route user and password) and reads
// the controller's answer, all within the connect timeout of SetTimeouts. There is never a
// fallback to plain ADS: each failure is a failed attempt with one of the codes below (seen
// in Diagnostics::GetLinkState().lastAdsError and named by Diagnostics::AdsErrorName), and
// the supervisor retries it like any other.
//
// Secrets are read from files when a connection is made, never from the route itself: a file
// must be a regular file (a symbolic link is not followed), neither readable nor writable by
// group or others. The library's copies of keys and passwords are wiped once the handshake
// and the connect message are done; no secret appears in a log or an error text.

#include <chrono>
#include <string>
#include <vector>

#include "orvmotion/Export.h"

namespace Orvane::Motion::Ads {

// The TCP port controllers serve Secure ADS on.
inline constexpr unsigned short kSecureAdsPort = 8016;

// Why a secure connection attempt failed.
inline constexpr long kSecureErrHandshake = 0x1601;             // TLS handshake failed
inline constexpr long kSecureErrPskRejected = 0x1602;           // the controller refused our PSK
inline constexpr long kSecureErrCertificateUntrusted = 0x1603;  // not signed by our CA
inline constexpr long kSecureErrCertificateExpired = 0x1604;    // outside its validity
inline constexpr long kSecureErrFingerprintMismatch = 0x1605;   // not the pinned certificate
inline constexpr long kSecureErrCommonNameMismatch = 0x1606;    // controller's CN is not expected
inline constexpr long kSecureErrConnectInfoMalformed = 0x1607;  // answer unreadable or missing
inline constexpr long kSecureErrConnectInfoVersion = 0x1608;    // answer error 1
inline constexpr long kSecureErrOurCommonName = 0x1609;         // answer error 2: our CN
inline constexpr long kSecureErrUnknownCertificate = 0x160A;    // answer error 3
inline constexpr long kSecureErrUnknownUser = 0x160B;           // answer error 4
inline constexpr long kSecureErrAmsNotAllowed = 0x160C;         // answer without "AMS allowed"
inline constexpr long kSecureErrSecretFile = 0x160D;  // a key, password or certificate file
inline constexpr long kSecureErrNotBuilt = 0x160E;    // Secure ADS is not part of this build
inline constexpr long kSecureErrTimeout = 0x160F;     // handshake or answer not in time

// How this station and the controller prove who they are.
enum class SecureAuth {
    PresharedKey,  // identity and a 32-byte key, or a password the key is derived from
    SelfSigned,    // our certificate; the controller's pinned by its SHA-256 fingerprint
    SharedCa,      // both certificates signed by one CA
};

struct SecureRoute {
    std::string host;                            // the controller's address or name
    unsigned short tcpPort = kSecureAdsPort;     // its Secure ADS port
    SecureAuth auth = SecureAuth::PresharedKey;  // the way to authenticate

    // PresharedKey: the identity, and a file holding either the key (64 hex digits) or a
    // password. The key from a password is SHA-256 over identity and password (UTF-8), the
    // identity upper-cased first unless the controller's route marks it case-sensitive.
    std::string pskIdentity;
    std::string pskKeyFile;
    std::string pskPasswordFile;
    bool pskIdentityCaseSensitive = false;

    // SelfSigned and SharedCa: our certificate and its private key (PEM files).
    std::string certificateFile;
    std::string keyFile;
    // SelfSigned: the controller's certificate's SHA-256 fingerprint, 64 hex digits (colons
    // and case do not matter).
    std::string fingerprint;
    // SharedCa: the CA's certificate (PEM), and whether the common names must match: the
    // controller's against `commonName` (default: `host`), and ours, checked by the
    // controller, against the host name we announce.
    std::string caFile;
    bool checkCommonName = true;
    std::string commonName;

    // The host name announced in the connect message (at most 32 bytes); empty: this
    // computer's name.
    std::string hostName;
    // Ask the controller to add a route for our Net ID, with a user and the file holding its
    // password.
    bool addRemote = false;
    std::string routeUser;
    std::string routePasswordFile;
};

// Sends requests for the 6-byte `netId` over Secure ADS as `route` says; replaces an earlier
// route for it, plain or secure. Raises std::invalid_argument, naming the field, for a route
// that cannot work (no host, a missing file name for its way to authenticate, a fingerprint
// that is not 64 hex digits, a host name over 32 bytes, addRemote without user or password
// file). Reads no file and sends nothing.
ORVMOTION_API void AddSecureRoute(const unsigned char* netId, const SecureRoute& route);

// True when this build can make secure connections.
ORVMOTION_API bool SecureAdsAvailable();

// What one secure connection attempt found, step by step, for a diagnosis.
struct SecureProbe {
    long result = 0;               // 0, or the code of the step that failed
    std::string failedStep;        // "tcp", "tls" or "connect-info"; empty on success
    std::string detail;            // what went wrong, without secrets
    std::string protocol;          // e.g. "TLSv1.2"
    std::string cipher;            // e.g. "ECDHE-RSA-AES256-GCM-SHA384"
    std::string peerSubject;       // the controller's certificate subject; empty with PSK
    std::string peerFingerprint;   // its SHA-256, as 64 hex digits with colons
    std::string peerHostName;      // the host name in the controller's answer
    unsigned int answerFlags = 0;  // the flags of the controller's answer
};

// Makes one connection to the secure route of `netId` (opening TCP, the handshake, the
// connect message), reports each step and closes it again; sends no AMS frame. Within
// `timeout`. Never raises.
ORVMOTION_API SecureProbe ProbeSecureRoute(const unsigned char* netId,
                                           std::chrono::milliseconds timeout);

}  // namespace Orvane::Motion::Ads
