// OpenSSL from the system; the Windows build has none (TlsChannelWindows.cpp).

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "ads/SecretFile.h"
#include "ads/TlsContext.h"

namespace Orvane::Motion::Ads {

namespace {

constexpr std::size_t kPskKeySize = 32;

int HexValue(std::uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// 64 hex digits, blanks and colons aside, as 32 bytes.
std::optional<WipedBytes> ParseHexKey(std::span<const std::uint8_t> text) {
    WipedBytes key;
    // All the room the key needs is taken here, so that no Append below has to move it.
    key.Reserve(kPskKeySize);
    int high = -1;
    for (const std::uint8_t c : text) {
        if (std::isspace(c) != 0 || c == ':') continue;
        const int value = HexValue(c);
        if (value < 0 || key.View().size() == kPskKeySize) return std::nullopt;
        if (high < 0) {
            high = value;
            continue;
        }
        // The first digit of a pair is the upper half: 'A' then '7' gives 10 * 16 + 7 = 167.
        const auto byte = static_cast<std::uint8_t>(high * 16 + value);
        key.Append(std::span(&byte, 1));
        high = -1;
    }
    // Refuses a digit left without its partner and a key that is too short: 63 digits give 31
    // bytes and one waiting digit.
    if (high >= 0 || key.View().size() != kPskKeySize) return std::nullopt;
    return key;
}

// A key file wins over a password file when the route names both. The identity is kept as the
// route spells it; upper-casing concerns only the hash in DerivePskKey.
bool LoadPsk(const SecureRoute& route, PskSecret& psk, std::string& problem) {
    psk.identity = route.pskIdentity;
    const std::string& path = route.pskKeyFile.empty() ? route.pskPasswordFile : route.pskKeyFile;
    auto content = ReadSecretFile(path, problem);
    if (!content) return false;
    if (route.pskKeyFile.empty()) {
        const WipedBytes password = FirstLine(*content);
        psk.key = DerivePskKey(route.pskIdentity, password.View(), route.pskIdentityCaseSensitive);
        return true;
    }
    auto key = ParseHexKey(content->View());
    if (!key) {
        problem = "'" + path + "' does not hold a key of 64 hex digits";
        return false;
    }
    psk.key = std::move(*key);
    return true;
}

// Called by OpenSSL during the handshake: the session's app data must point to a living PskSecret
// by then. Returning 0 means that there is no key and fails the handshake. The + 1 is the
// identity's terminating zero.
unsigned int PresentPsk(SSL* ssl, const char*, char* identity, unsigned int maxIdentity,
                        unsigned char* key, unsigned int maxKey) {
    const auto* psk = static_cast<const PskSecret*>(SSL_get_app_data(ssl));
    if (psk == nullptr || psk->identity.size() + 1 > maxIdentity ||
        psk->key.View().size() > maxKey) {
        return 0;
    }
    std::copy(psk->identity.begin(), psk->identity.end(), identity);
    identity[psk->identity.size()] = '\0';
    std::copy(psk->key.View().begin(), psk->key.View().end(), key);
    return static_cast<unsigned int>(psk->key.View().size());
}

// The private key from a file read as a secret; the PEM text is wiped at once.
bool LoadPrivateKey(SSL_CTX* context, const std::string& path, std::string& problem) {
    const auto pem = ReadSecretFile(path, problem);
    if (!pem) return false;
    // The BIO reads the PEM text in place instead of copying it, so `pem` has to outlive it.
    BIO* bio = BIO_new_mem_buf(pem->View().data(), static_cast<int>(pem->View().size()));
    EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(bio);
    // The context takes its own reference to the key, so ours is freed below whether the key was
    // accepted or not.
    const bool used = key != nullptr && SSL_CTX_use_PrivateKey(context, key) == 1 &&
                      SSL_CTX_check_private_key(context) == 1;
    EVP_PKEY_free(key);
    if (!used) problem = "'" + path + "' holds no private key of our certificate";
    return used;
}

// The certificate goes in before the key, since LoadPrivateKey checks the key against the
// certificate already in the context.
bool LoadCertificates(SSL_CTX* context, const SecureRoute& route, std::string& problem) {
    if (SSL_CTX_use_certificate_chain_file(context, route.certificateFile.c_str()) != 1) {
        problem = "cannot read the certificate '" + route.certificateFile + "'";
        return false;
    }
    if (!LoadPrivateKey(context, route.keyFile, problem)) return false;
    if (route.auth == SecureAuth::SharedCa &&
        SSL_CTX_load_verify_locations(context, route.caFile.c_str(), nullptr) != 1) {
        problem = "cannot read the CA certificate '" + route.caFile + "'";
        return false;
    }
    return true;
}

// A pinned certificate is judged after the handshake, by its fingerprint.
int AcceptForPinning(int, X509_STORE_CTX*) {
    return 1;
}

}  // namespace

// Identity and password are hashed as one run of bytes with nothing between them: identity `axis`
// and password `pw` hash as `AXISpw`, or as `axispw` when case counts.
WipedBytes DerivePskKey(const std::string& identity, std::span<const std::uint8_t> password,
                        bool caseSensitive) {
    std::string name = identity;
    if (!caseSensitive) {
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    }
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    EVP_MD_CTX* hash = EVP_MD_CTX_new();
    EVP_DigestInit_ex(hash, EVP_sha256(), nullptr);
    EVP_DigestUpdate(hash, name.data(), name.size());
    EVP_DigestUpdate(hash, password.data(), password.size());
    EVP_DigestFinal_ex(hash, digest.data(), &size);
    EVP_MD_CTX_free(hash);
    WipedBytes key;
    key.Reserve(size);
    key.Append(std::span(digest.data(), size));
    WipeMemory(digest.data(), digest.size());
    return key;
}

TlsContextPtr MakeClientContext(const SecureRoute& route, PskSecret& psk, long& code,
                                std::string& problem) {
    TlsContextPtr context(SSL_CTX_new(TLS_client_method()));
    if (!context) {
        code = kSecureErrHandshake;
        problem = "OpenSSL could not make a TLS context";
        return nullptr;
    }
    SSL_CTX* raw = context.get();
    SSL_CTX_set_min_proto_version(raw, TLS1_2_VERSION);
    SSL_CTX_set_max_proto_version(raw, TLS1_2_VERSION);
    SSL_CTX_set_options(raw, SSL_OP_NO_RENEGOTIATION | SSL_OP_NO_TICKET);
    // Set ahead of the loaders, so that each early return below carries it; cleared once all has
    // worked.
    code = kSecureErrSecretFile;
    if (route.auth == SecureAuth::PresharedKey) {
        if (!LoadPsk(route, psk, problem)) return nullptr;
        SSL_CTX_set_cipher_list(raw, "PSK");
        SSL_CTX_set_psk_client_callback(raw, PresentPsk);
        // No certificate is judged on a PSK route: knowing the key is what proves the controller.
        SSL_CTX_set_verify(raw, SSL_VERIFY_NONE, nullptr);
    } else {
        if (!LoadCertificates(context.get(), route, problem)) return nullptr;
        // With SSL_VERIFY_PEER a client breaks off the handshake when the chain check fails. For a
        // shared CA that verdict stands; for a self-signed certificate the callback overrides it.
        SSL_CTX_set_verify(raw, SSL_VERIFY_PEER,
                           route.auth == SecureAuth::SelfSigned ? AcceptForPinning : nullptr);
    }
    code = 0;
    return context;
}

// Has to run before the handshake, which is when OpenSSL compares the name. Without a common name
// in the route, its host is the name expected.
void PrepareSession(SSL* ssl, const SecureRoute& route) {
    if (route.auth != SecureAuth::SharedCa || !route.checkCommonName) return;
    const std::string& name = route.commonName.empty() ? route.host : route.commonName;
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    X509_VERIFY_PARAM_set1_host(param, name.c_str(), name.size());
}

// Empty for no certificate or a failed digest. The bytes 0A FF would read `0A:FF`; the 32 of
// SHA-256 give 95 characters.
std::string Fingerprint(X509* certificate) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (certificate == nullptr ||
        X509_digest(certificate, EVP_sha256(), digest.data(), &size) != 1) {
        return "";
    }
    std::string text;
    for (unsigned int i = 0; i < size; ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, i + 1 < size ? "%02X:" : "%02X", digest[i]);
        text += pair;
    }
    return text;
}

long CheckPeer(SSL* ssl, const SecureRoute& route, std::string& problem) {
    if (route.auth != SecureAuth::SelfSigned) return 0;
    // Borrowed from the session, so it is not freed here.
    X509* peer = SSL_get0_peer_certificate(ssl);
    if (peer == nullptr) {
        problem = "the controller presented no certificate";
        return kSecureErrFingerprintMismatch;
    }
    // Lets the pinned text differ in case and separators: `0a:ff` and `0AFF` both become `0AFF`.
    const auto digits = [](const std::string& text) {
        std::string kept;
        for (const char c : text) {
            if (std::isxdigit(static_cast<unsigned char>(c)) != 0) {
                kept += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        }
        return kept;
    };
    const std::string seen = Fingerprint(peer);
    if (digits(seen) != digits(route.fingerprint)) {
        problem = "the controller's certificate has fingerprint " + seen +
                  ", not the pinned one: check it on the controller before pinning it";
        return kSecureErrFingerprintMismatch;
    }
    // The comparison is negative for a time already past and positive for one to come. The dates
    // are looked at here because AcceptForPinning overrides OpenSSL's own verdict on them.
    if (X509_cmp_current_time(X509_get0_notAfter(peer)) < 0 ||
        X509_cmp_current_time(X509_get0_notBefore(peer)) > 0) {
        problem = "the controller's certificate is outside its validity";
        return kSecureErrCertificateExpired;
    }
    return 0;
}

}  // namespace Orvane::Motion::Ads
