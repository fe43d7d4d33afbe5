// OpenSSL from the system; the Windows build has none (TlsServerWindows.cpp).

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "sim/core/TlsServer.h"

namespace Orvane::Sim {

namespace {

using Clock = std::chrono::steady_clock;

std::string Upper(std::string text) {
    // The lambda takes unsigned char because std::toupper is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::vector<unsigned char> KeyFromHex(const std::string& hex) {
    std::vector<unsigned char> key;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        // Each pair of digits makes one byte: "0A" becomes 10.
        key.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    // Both lengths are tested because the loop ignores an unpaired last digit: 65 digits also
    // yield 32 bytes.
    if (key.size() != 32 || hex.size() != 64)
        throw std::runtime_error("the PSK key is not 64 hex digits");
    return key;
}

// The controller's rule: SHA-256 over the upper-cased identity and the password.
std::vector<unsigned char> KeyFromPassword(const std::string& identity,
                                           const std::string& password) {
    // Only the identity is folded; the password keeps its case. Identity "ab" with password "Cd"
    // hashes "ABCd".
    const std::string text = Upper(identity) + password;
    std::vector<unsigned char> key(32);
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), key.data(), &size, EVP_sha256(), nullptr);
    return key;
}

int AcceptAnyClientCertificate(int, X509_STORE_CTX*) {
    // Returning 1 overrides the result of the chain check, so a certificate from an unknown issuer
    // still completes the handshake.
    return 1;  // judged by its fingerprint after the handshake
}

// The engine works on memory buffers; the bytes go through the connection's own socket
// calls (which never raise SIGPIPE and keep their bounded waits). The connection's thread
// receives while another may send (a notification pushed by the ticker; senders take turns
// under the session's send lock): mutex_ guards the engine and its buffers, and is never held
// while the socket waits.
class OpenSslStream final : public TlsStream {
  public:
    OpenSslStream(SSL* ssl, BlockingSocket& socket, std::chrono::milliseconds writeTimeout)
        : ssl_(ssl), socket_(socket), writeTimeout_(writeTimeout) {
        in_ = BIO_new(BIO_s_mem());
        out_ = BIO_new(BIO_s_mem());
        // An empty input buffer then reads as "try again" instead of end of stream, which is what
        // makes the engine report SSL_ERROR_WANT_READ.
        BIO_set_mem_eof_return(in_, -1);
        // Hands both buffers to ssl_, so the SSL_free in the destructor releases them too.
        SSL_set_bio(ssl_, in_, out_);
        SSL_set_accept_state(ssl_);
    }
    ~OpenSslStream() override { SSL_free(ssl_); }

    // Each round lets the engine go as far as its input allows, sends what it produced and then
    // waits for more bytes. The deadline is tested between rounds, so a wait already begun in Fill
    // can run past it.
    bool Handshake(Clock::time_point deadline) {
        for (;;) {
            const int result = SSL_do_handshake(ssl_);
            // Must directly follow the engine call and precede ERR_clear_error, since it also
            // consults this thread's error queue. Clearing the queue keeps an old entry from
            // distorting the next verdict.
            const int error = SSL_get_error(ssl_, result);
            ERR_clear_error();
            // No lock is needed yet: Accept hands the stream out only after the handshake.
            TakeCipherLocked();
            // Sent before the result is judged, so that the last handshake message leaves on
            // success and an alert leaves on failure.
            if (!SendCipher()) return false;
            if (result == 1) return true;
            if (error != SSL_ERROR_WANT_READ || Clock::now() >= deadline || !Fill()) return false;
        }
    }

    std::optional<std::size_t> Receive(std::span<std::uint8_t> into) override {
        // The first round serves what the engine already holds; the second follows one Fill. If
        // only part of a record has arrived by then, the result is 0, meaning nothing yet, while
        // nullopt means the connection is over.
        for (int round = 0; round < 2; ++round) {
            {
                std::lock_guard lock(mutex_);
                const int got =
                    SSL_read(ssl_, into.data(),
                             static_cast<int>(std::min<std::size_t>(into.size(), INT_MAX)));
                if (got > 0) return static_cast<std::size_t>(got);
                const int error = SSL_get_error(ssl_, got);
                ERR_clear_error();
                // What the engine answers itself (an alert) goes out with the next send.
                if (error != SSL_ERROR_WANT_READ) return std::nullopt;
            }
            // Called after the lock's scope has closed: Fill waits on the socket and then locks
            // mutex_ itself, which is not recursive.
            if (round == 0 && !Fill()) return std::nullopt;
        }
        return 0;
    }

    std::optional<std::size_t> SendSome(std::span<const ConstBytes> buffers) override {
        // SSL_write takes one contiguous block, so the buffers are joined first: parts of 6 and 32
        // bytes become one write of 38.
        staged_.clear();
        for (const ConstBytes& buffer : buffers) {
            staged_.insert(staged_.end(), buffer.begin(), buffer.end());
        }
        // SSL_write has no defined result for a length of zero.
        if (staged_.empty()) return 0;
        int wrote = 0;
        {
            std::lock_guard lock(mutex_);
            wrote = SSL_write(ssl_, staged_.data(), static_cast<int>(staged_.size()));
            ERR_clear_error();
            // Taken under the same lock as the write. The socket send then works on cipher_ alone,
            // and the receiving thread can go on decrypting meanwhile.
            if (wrote > 0) TakeCipherLocked();
        }
        if (wrote <= 0 || !SendCipher()) return std::nullopt;
        // Counts plain bytes, not the longer cipher text, and is reached only once all of cipher_
        // has been sent.
        return static_cast<std::size_t>(wrote);
    }

    bool HasBuffered() override {
        std::lock_guard lock(mutex_);
        // The first term counts decrypted bytes, the second cipher text not yet read by the
        // engine. The latter may be an incomplete record, so true does not promise that Receive
        // returns data.
        return SSL_pending(ssl_) > 0 || BIO_ctrl_pending(in_) > 0;
    }

    std::string PeerCommonName() override {
        // A borrowed pointer, which must not be freed here.
        X509* peer = SSL_get0_peer_certificate(ssl_);
        if (peer == nullptr) return "";
        std::array<char, 256> name{};
        // The length leaves out the terminating NUL, so at most 255 characters are returned. It is
        // negative when the subject has no common name.
        const int length = X509_NAME_get_text_by_NID(X509_get_subject_name(peer), NID_commonName,
                                                     name.data(), static_cast<int>(name.size()));
        return length > 0 ? std::string(name.data(), static_cast<std::size_t>(length)) : "";
    }

    std::string PeerFingerprint() override {
        X509* peer = SSL_get0_peer_certificate(ssl_);
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned int size = 0;
        if (peer == nullptr || X509_digest(peer, EVP_sha256(), digest.data(), &size) != 1)
            return "";
        std::string text;
        for (unsigned int i = 0; i < size; ++i) {
            // Two digits and the NUL. The 32 digest bytes give 64 characters, and a byte of 10 is
            // written "0A".
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02X", digest[i]);
            text += pair;
        }
        return text;
    }

  private:
    // Waits (a wake time at most) for bytes and feeds them to the engine; false once the
    // connection ended.
    bool Fill() {
        const auto received = socket_.Receive(raw_);
        if (!received) return false;
        std::lock_guard lock(mutex_);
        // Zero bytes means that the wait passed without data. That still returns true, so the
        // caller can check its deadline or report nothing yet.
        if (*received > 0) BIO_write(in_, raw_.data(), static_cast<int>(*received));
        return true;
    }

    // Moves what the engine produced into cipher_, for SendCipher.
    void TakeCipherLocked() {
        // Sized to exactly what is pending; when that is nothing, SendCipher has nothing to do and
        // succeeds.
        cipher_.resize(BIO_ctrl_pending(out_));
        if (!cipher_.empty()) BIO_read(out_, cipher_.data(), static_cast<int>(cipher_.size()));
    }

    // Sends cipher_; a client that takes none of it for the write time-out ends the
    // connection.
    bool SendCipher() {
        ConstBytes rest(cipher_);
        const auto limit = Clock::now() + writeTimeout_;
        while (!rest.empty()) {
            const ConstBytes parts[] = {rest};
            const auto sent = socket_.SendSome(parts);
            if (!sent) return false;
            rest = rest.subspan(*sent);
            if (rest.empty()) break;
            if (Clock::now() >= limit) return false;
            // The wait is kept short so that the loop returns to the limit check.
            socket_.Wait(true, std::chrono::milliseconds(100));
        }
        return true;
    }

    SSL* ssl_;
    BIO* in_ = nullptr;   // owned by ssl_
    BIO* out_ = nullptr;  // owned by ssl_
    BlockingSocket& socket_;
    const std::chrono::milliseconds writeTimeout_;
    std::array<std::uint8_t, 17 * 1024> raw_{};
    std::vector<std::uint8_t> staged_;  // the sender's, under the session's send lock
    std::vector<std::uint8_t> cipher_;  // likewise
    std::mutex mutex_;
};

}  // namespace

struct TlsServer::Impl {
    SSL_CTX* context = nullptr;
    std::string identity;
    std::vector<unsigned char> key;
    bool sharedCa = false;
    std::chrono::milliseconds writeTimeout{};

    ~Impl() {
        // Accepts null, as when the constructor throws because no context could be made.
        SSL_CTX_free(context);
        // Overwrites the key before the vector releases its memory.
        OPENSSL_cleanse(key.data(), key.size());
    }

    // OpenSSL calls this during the handshake with the identity the client sent. The returned
    // value is the key length; 0 means no key, and the handshake fails. The size test keeps the
    // copy within the psk buffer.
    static unsigned int FindPsk(SSL* ssl, const char* identity, unsigned char* psk,
                                unsigned int maxPsk) {
        const auto* self = static_cast<const Impl*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
        // The identity is compared as the controller's route does: letter case aside.
        if (self == nullptr || identity == nullptr || Upper(identity) != Upper(self->identity) ||
            self->key.size() > maxPsk) {
            return 0;
        }
        std::copy(self->key.begin(), self->key.end(), psk);
        return static_cast<unsigned int>(self->key.size());
    }

    void UsePsk(const ControllerConfig& config) {
        identity = config.pskIdentity;
        // A hex key takes precedence over the password when both are set.
        key = config.pskKeyHex.empty() ? KeyFromPassword(config.pskIdentity, config.pskPassword)
                                       : KeyFromHex(config.pskKeyHex);
        // Limits the context to pre-shared-key suites. This list does not govern TLS 1.3 suites,
        // but the constructor caps the version at 1.2.
        SSL_CTX_set_cipher_list(context, "PSK");
        SSL_CTX_set_psk_server_callback(context, FindPsk);
    }

    void UseCertificate(const ControllerConfig& config) {
        // The certificate is loaded first, then the key, and the last call confirms that the two
        // belong together.
        if (SSL_CTX_use_certificate_chain_file(context, config.certFile.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(context, config.keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_check_private_key(context) != 1) {
            throw std::runtime_error("cannot use the certificate '" + config.certFile +
                                     "' with the key '" + config.keyFile + "'");
        }
        sharedCa = !config.caFile.empty();
        // On a server, SSL_VERIFY_PEER alone would let a client without a certificate through; the
        // second flag makes that a failure.
        const int mode = SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT;
        if (sharedCa) {
            if (SSL_CTX_load_verify_locations(context, config.caFile.c_str(), nullptr) != 1) {
                throw std::runtime_error("cannot read the CA file '" + config.caFile + "'");
            }
            // With no callback, OpenSSL's own chain verdict stands, and a client certificate that
            // does not lead to the CA ends the handshake.
            SSL_CTX_set_verify(context, mode, nullptr);
        } else {
            SSL_CTX_set_verify(context, mode, AcceptAnyClientCertificate);
        }
    }
};

TlsServer::TlsServer(const ControllerConfig& config) : impl_(std::make_unique<Impl>()) {
    impl_->context = SSL_CTX_new(TLS_server_method());
    if (impl_->context == nullptr) throw std::runtime_error("OpenSSL could not make a context");
    SSL_CTX_set_min_proto_version(impl_->context, TLS1_2_VERSION);
    SSL_CTX_set_max_proto_version(impl_->context, TLS1_2_VERSION);
    // Without renegotiation, reads and writes after Accept do not turn into a new handshake.
    SSL_CTX_set_options(impl_->context, SSL_OP_NO_RENEGOTIATION | SSL_OP_NO_TICKET);
    // FindPsk is a plain function and finds its Impl through this pointer. The Impl is on the heap
    // behind impl_, so its address stays fixed.
    SSL_CTX_set_app_data(impl_->context, impl_.get());
    impl_->writeTimeout = config.writeTimeout;
    // A non-empty identity selects the pre-shared key, and the certificate settings are then not
    // read.
    if (!config.pskIdentity.empty()) {
        impl_->UsePsk(config);
    } else {
        impl_->UseCertificate(config);
    }
}

TlsServer::~TlsServer() = default;

bool TlsServer::SharedCa() const {
    // Stays false in pre-shared-key mode, because only UseCertificate sets it.
    return impl_->sharedCa;
}

std::unique_ptr<TlsStream> TlsServer::Accept(BlockingSocket& socket,
                                             Clock::time_point deadline) const {
    SSL* ssl = SSL_new(impl_->context);
    if (ssl == nullptr) return nullptr;
    // The stream owns ssl from here on, so a failed handshake frees it on return.
    auto stream = std::make_unique<OpenSslStream>(ssl, socket, impl_->writeTimeout);
    if (!stream->Handshake(deadline)) return nullptr;
    return stream;
}

}  // namespace Orvane::Sim
