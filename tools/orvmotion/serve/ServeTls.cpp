/*
 * Runs server-side TLS through OpenSSL on two memory buffers instead of a socket. TlsCredentials
 * loads the key and certificate into one context, and each connection gets a session made from it.
 * A session feeds received bytes into the input buffer, lets OpenSSL work, and sends whatever
 * appears in the output buffer, so every step pairs an engine call with a flush. The thread's
 * OpenSSL error queue is emptied after failures, because SSL_get_error consults it and a leftover
 * entry would distort a later result.
 */
#include "ServeTls.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "ToolError.h"
#include "sim/SecretFile.h"

namespace OrvTool::Serve {

namespace {

// An encrypted key would make OpenSSL ask for its passphrase on the terminal.
int NoPassphrase(char*, int, int, void*) {
    // The result is the length of the passphrase, so 0 hands over none.
    return 0;
}

// Takes the oldest queued error, usually the root cause, and drops the rest. The text starts with
// a blank so that it can be appended to a message: "no start line" becomes " (no start line)", and
// no error gives "".
std::string OpenSslReason() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "";
    const char* reason = ERR_reason_error_string(code);
    return reason ? std::string(" (") + reason + ")" : "";
}

// The caller owns the returned key and must free it with EVP_PKEY_free.
EVP_PKEY* ReadPrivateKey(const std::string& path) {
    std::string pem;
    try {
        pem = Orvane::Sim::ReadSecretFile(path, "key file");
    } catch (const Orvane::Sim::SecretFileError& error) {
        throw UsageError(error.what());
    }
    // The buffer reads `pem` in place without copying it, so it has to be freed before the text is
    // wiped. The wipe comes before the null check so that it also happens when parsing fails.
    BIO* memory = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    EVP_PKEY* key =
        memory ? PEM_read_bio_PrivateKey(memory, nullptr, NoPassphrase, nullptr) : nullptr;
    BIO_free(memory);
    Orvane::Sim::WipeSecretText(pem);
    if (key == nullptr) {
        ERR_clear_error();
        throw UsageError("key file '" + path +
                         "' holds no unencrypted private key in PEM form (an encrypted key needs "
                         "`openssl pkey -in KEY -out KEY.plain` first)");
    }
    return key;
}

class MemoryTlsSession final : public TlsSession {
  public:
    explicit MemoryTlsSession(SSL* ssl) : ssl_(ssl) {
        in_ = BIO_new(BIO_s_mem());
        out_ = BIO_new(BIO_s_mem());
        // An empty input buffer must mean "more may come", which SSL_get_error reports as
        // SSL_ERROR_WANT_READ; a 0 would look like the end of the connection.
        BIO_set_mem_eof_return(in_, -1);
        // Hands both buffers to the SSL object, whose SSL_free also frees them; they must not be
        // freed separately.
        SSL_set_bio(ssl_, in_, out_);
        SSL_set_accept_state(ssl_);
    }
    ~MemoryTlsSession() override { SSL_free(ssl_); }
    MemoryTlsSession(const MemoryTlsSession&) = delete;
    MemoryTlsSession& operator=(const MemoryTlsSession&) = delete;

    // Typically the first pass finds no input and fetches the client's hello, the second sends the
    // server's answer and waits, and a later one completes. The error is read right after the
    // engine call, before other OpenSSL calls can disturb it. Success is tested only after the
    // flush, since the last step can itself produce bytes to send.
    bool Handshake(const TlsWire& wire) override {
        for (;;) {
            const int result = SSL_do_handshake(ssl_);
            const int error = SSL_get_error(ssl_, result);
            ERR_clear_error();
            // Our flight, or the alert that says why we stop.
            if (!Flush(wire)) return false;
            if (result == 1) return true;
            if (error != SSL_ERROR_WANT_READ || !Fill(wire)) return false;
        }
    }

    ssize_t Read(char* into, std::size_t size, const TlsWire& wire) override {
        const int room = static_cast<int>(std::min<std::size_t>(size, INT_MAX));
        for (;;) {
            const int got = SSL_read(ssl_, into, room);
            if (got > 0) return got;
            const int error = SSL_get_error(ssl_, got);
            ERR_clear_error();
            // Reading can produce output too, such as an alert, and the client must get it before
            // we wait for more.
            if (!Flush(wire)) return -1;
            if (error == SSL_ERROR_ZERO_RETURN) return 0;
            if (error != SSL_ERROR_WANT_READ) return -1;
            const ssize_t received = Receive(wire);
            if (received <= 0) return received;
        }
    }

    bool Write(const char* data, std::size_t size, const TlsWire& wire) override {
        // Pieces of at most 16 KiB, the largest plaintext of one TLS record: 40000 bytes go out as
        // 16384, 16384 and 7232. Flushing after each keeps the output buffer from growing to the
        // size of the whole answer.
        while (size > 0) {
            const int piece = static_cast<int>(std::min<std::size_t>(size, 16 * 1024));
            // A memory buffer takes every byte: no partial write, no retry.
            if (SSL_write(ssl_, data, piece) != piece) {
                ERR_clear_error();
                return false;
            }
            data += piece;
            size -= static_cast<std::size_t>(piece);
            if (!Flush(wire)) return false;
        }
        return true;
    }

    // One receive can bring several records. After the first is read, the rest lie in the input
    // buffer while the socket itself looks idle.
    bool HasBuffered() const override { return SSL_pending(ssl_) > 0 || BIO_ctrl_pending(in_) > 0; }

    void Close(const TlsWire& wire) override {
        // OpenSSL rejects a shutdown in the middle of a handshake, so the closing notice is sent
        // only after a finished one.
        if (SSL_is_init_finished(ssl_) == 1) SSL_shutdown(ssl_);
        ERR_clear_error();
        Flush(wire);
    }

  private:
    // Received bytes into the engine; what the wire's receive gave.
    ssize_t Receive(const TlsWire& wire) {
        const ssize_t got = wire.receive(raw_.data(), raw_.size());
        if (got > 0) BIO_write(in_, raw_.data(), static_cast<int>(got));
        return got;
    }

    bool Fill(const TlsWire& wire) { return Receive(wire) > 0; }

    // Sends what the engine produced.
    bool Flush(const TlsWire& wire) {
        const std::size_t pending = BIO_ctrl_pending(out_);
        if (pending == 0) return true;
        cipher_.resize(pending);
        BIO_read(out_, cipher_.data(), static_cast<int>(pending));
        return wire.send(cipher_.data(), cipher_.size());
    }

    SSL* ssl_;
    BIO* in_ = nullptr;   // owned by ssl_
    BIO* out_ = nullptr;  // owned by ssl_
    std::array<char, 17 * 1024> raw_{};
    std::vector<char> cipher_;
};

}  // namespace

struct TlsCredentials::Context {
    SSL_CTX* ssl = nullptr;
    ~Context() { SSL_CTX_free(ssl); }
};

// From here on `context_` frees the SSL context even when the constructor throws, but `key` is a
// raw pointer and has to be freed on every path out.
TlsCredentials::TlsCredentials(const std::string& certificateFile, const std::string& keyFile)
    : context_(std::make_unique<Context>()) {
    EVP_PKEY* key = ReadPrivateKey(keyFile);
    context_->ssl = SSL_CTX_new(TLS_server_method());
    if (context_->ssl == nullptr) {
        EVP_PKEY_free(key);
        throw ToolError(kExitUsage, "TlsUnavailable", "OpenSSL could not make a server context");
    }
    SSL_CTX* ssl = context_->ssl;
    SSL_CTX_set_min_proto_version(ssl, TLS1_2_VERSION);
    SSL_CTX_set_options(ssl, SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE);
    // Browsers open a connection per request: resuming saves handshakes, and the cache stays
    // small whatever clients do.
    SSL_CTX_sess_set_cache_size(ssl, 256);
    SSL_CTX_set_default_passwd_cb(ssl, NoPassphrase);
    if (SSL_CTX_use_certificate_chain_file(ssl, certificateFile.c_str()) != 1) {
        EVP_PKEY_free(key);
        throw UsageError("certificate file '" + certificateFile +
                         "' cannot be used: it must hold the server's certificate in PEM form" +
                         OpenSslReason());
    }
    // The context takes its own reference to the key, so ours is released whether or not this
    // succeeded. The certificate is loaded first so that a key that does not match it is found
    // here.
    const bool usable = SSL_CTX_use_PrivateKey(ssl, key) == 1;
    EVP_PKEY_free(key);
    if (!usable || SSL_CTX_check_private_key(ssl) != 1) {
        ERR_clear_error();
        throw UsageError("key file '" + keyFile + "' does not belong to the certificate '" +
                         certificateFile + "'");
    }
}

// Defined here because the unique_ptr needs the complete Context type to delete it.
TlsCredentials::~TlsCredentials() = default;

// Returns nullptr when OpenSSL cannot make a session, so callers must check. The SSL object holds
// its own reference to the context.
std::unique_ptr<TlsSession> TlsCredentials::NewSession() const {
    SSL* ssl = SSL_new(context_->ssl);
    if (ssl == nullptr) return nullptr;
    return std::make_unique<MemoryTlsSession>(ssl);
}

}  // namespace OrvTool::Serve
