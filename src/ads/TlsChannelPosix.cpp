// OpenSSL from the system; the Windows build has none (TlsChannelWindows.cpp).

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <mutex>
#include <string>
#include <vector>

#include "ads/SecretFile.h"
#include "ads/SocketWait.h"
#include "ads/TlsChannel.h"
#include "ads/TlsConnectInfo.h"
#include "ads/TlsContext.h"

namespace Orvane::Motion::Ads {

namespace {

using Clock = std::chrono::steady_clock;

// Frames up to this size are encrypted as one record with their head.
constexpr std::size_t kJoinedSize = 512;
// A TLS record and its overhead.
constexpr std::size_t kCipherChunk = 17 * 1024;

// TLS alerts that mean the controller refused our pre-shared key.
bool PskAlert(int alert) {
    // A wrong key behind a known identity shows as a failed MAC or a failed decrypt check; an
    // unknown identity has an alert of its own.
    constexpr int kBadRecordMac = 20;
    constexpr int kDecryptError = 51;
    constexpr int kUnknownPskIdentity = 115;
    return alert == kBadRecordMac || alert == kDecryptError || alert == kUnknownPskIdentity;
}

// The last byte of the array stays zero, so a truncated name is still terminated. The cut to 32
// bytes matters because EncodeTlsConnectInfo rejects a longer host name. An empty result is
// accepted there.
std::string ThisHostName() {
    std::array<char, 256> name{};
    if (::gethostname(name.data(), name.size() - 1) != 0) return "";
    std::string text(name.data());
    return text.substr(0, kTlsConnectInfoHostSize);
}

// Joins the TLS engine to the socket through two memory buffers: bytes received go into in_ and
// come out of SSL_read as plain text, while SSL_write leaves its records in out_ for SendAll.
// Start must have returned 0 before Write or Receive is called. The socket is borrowed and is not
// closed here.
class OpenSslChannel final : public TlsChannel {
  public:
    OpenSslChannel(SocketHandle socket, const SecureRoute& route, SecureProbe* probe)
        : socket_(socket), route_(route), probe_(probe) {}

    // Also frees in_ and out_ once the session owns them. SSL_free accepts null, so a channel
    // whose Start failed early can be destroyed too.
    ~OpenSslChannel() override { SSL_free(ssl_); }

    // 0, or the failure's code (with the probe's detail set).
    long Start(const NetId& localNetId, Clock::time_point deadline) {
        std::string problem;
        long code = 0;
        context_ = MakeClientContext(route_, psk_, code, problem);
        if (!context_) return Fail("tls", code, problem);
        if (!MakeSession()) return Fail("tls", kSecureErrHandshake, "OpenSSL could not start");
        code = Handshake(deadline, problem);
        // Only the handshake needs the key. Wiping it before the code is checked covers a failed
        // handshake as well.
        psk_.key.Wipe();
        if (code != 0) return Fail("tls", code, problem);
        // Comes before CheckPeer so that the probe shows the certificate even when the peer is
        // then refused.
        Describe();
        // Must precede the connect message, which may carry the route password: a peer that fails
        // this check never receives it.
        code = CheckPeer(ssl_, route_, problem);
        if (code != 0) return Fail("tls", code, problem);
        code = ExchangeConnectInfo(localNetId, deadline, problem);
        if (code != 0) return Fail("connect-info", code, problem);
        return 0;
    }

    TlsWrite Write(std::span<const std::uint8_t> head, std::span<const std::uint8_t> data,
                   Clock::time_point deadline) override {
        // Checked before encrypting because a record, once made, has used its place in the TLS
        // sequence and cannot be dropped. Up to here the stream is untouched and the connection
        // stays usable.
        if (Clock::now() >= deadline) return TlsWrite::NotStarted;
        {
            std::lock_guard lock(mutex_);
            bool encrypted = true;
            // One record costs less overhead than two, at the price of a small copy. A head of 40
            // bytes with 472 of data makes exactly 512 and is still joined; one byte more goes out
            // as separate records.
            if (head.size() + data.size() <= kJoinedSize) {
                std::array<std::uint8_t, kJoinedSize> joined;
                std::copy(head.begin(), head.end(), joined.begin());
                std::copy(data.begin(), data.end(),
                          joined.begin() + static_cast<std::ptrdiff_t>(head.size()));
                encrypted = EncryptLocked({joined.data(), head.size() + data.size()});
            } else {
                encrypted = EncryptLocked(head) && EncryptLocked(data);
            }
            if (!encrypted) return TlsWrite::Failed;
            // Moves the records out while the lock is held, so that the sending below, which may
            // wait, leaves the engine free for the reader. outgoing_ itself needs no lock, since
            // there is one writer at a time.
            TakeCipherLocked(outgoing_);
        }
        return SendAll(outgoing_, deadline) ? TlsWrite::Written : TlsWrite::Failed;
    }

    IoResult Receive(std::span<std::uint8_t> buffer, bool wait) override {
        // The engine is asked first: an earlier read may have brought more than the caller's
        // buffer could hold, and waiting on the socket would then stall with data at hand.
        IoResult decrypted = Decrypt(buffer);
        if (decrypted.status != IoStatus::WouldBlock) return decrypted;
        const IoResult received = ReceiveSome(socket_, incoming_, wait);
        if (received.status != IoStatus::Done) return received;
        {
            std::lock_guard lock(mutex_);
            BIO_write(in_, incoming_.data(), static_cast<int>(received.bytes));
        }
        // Still WouldBlock when the bytes received end in the middle of a record, even with `wait`
        // set; the caller then calls again.
        return Decrypt(buffer);
    }

    bool HasBuffered() override {
        std::lock_guard lock(mutex_);
        // The first count is plain text already decrypted, the second is ciphertext not yet read
        // by the engine. The second may be just part of a record, so true does not promise that
        // Receive returns data.
        return SSL_pending(ssl_) > 0 || BIO_ctrl_pending(in_) > 0;
    }

    // The probe belongs to Open's caller and may be gone while the channel lives on.
    void ForgetProbe() { probe_ = nullptr; }

  private:
    long Fail(const char* step, long code, const std::string& problem) {
        if (probe_ != nullptr) {
            probe_->failedStep = step;
            probe_->detail = problem;
        }
        return code;
    }

    bool MakeSession() {
        ssl_ = SSL_new(context_.get());
        if (ssl_ == nullptr) return false;
        in_ = BIO_new(BIO_s_mem());
        out_ = BIO_new(BIO_s_mem());
        // Until SSL_set_bio hands them over, the buffers belong to this function. BIO_free accepts
        // null, so one call for each covers either allocation failing.
        if (in_ == nullptr || out_ == nullptr) {
            BIO_free(in_);
            BIO_free(out_);
            return false;
        }
        // An empty input buffer means "more to come", not the end of the stream.
        BIO_set_mem_eof_return(in_, -1);
        SSL_set_bio(ssl_, in_, out_);
        // The session keeps plain pointers to psk_ and alert_, so this object must stay at one
        // address for as long as ssl_ exists.
        SSL_set_app_data(ssl_, &psk_);
        SSL_set_info_callback(ssl_, NoteAlert);
        SSL_set_ex_data(ssl_, AlertSlot(), &alert_);
        PrepareSession(ssl_, route_);
        SSL_set_connect_state(ssl_);
        return true;
    }

    // The index is reserved once for the whole process, on first use, and shared by all channels;
    // each session stores its own pointer under it.
    static int AlertSlot() {
        static const int slot = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
        return slot;
    }

    static void NoteAlert(const SSL* ssl, int where, int value) {
        if ((where & SSL_CB_READ_ALERT) == 0) return;
        // OpenSSL passes the alert's level in the high byte and its description in the low one:
        // 0x0233 is a fatal alert 51. The callback is static, so it finds the channel's alert_
        // through the session.
        if (auto* alert = static_cast<int*>(SSL_get_ex_data(ssl, AlertSlot()))) {
            *alert = value & 0xFF;
        }
    }

    // Each round lets the engine take one step, sends what it produced, then waits for more input.
    // It ends on success, on an engine error, on a broken connection or at the deadline.
    long Handshake(Clock::time_point deadline, std::string& problem) {
        for (;;) {
            int result = 0;
            int error = 0;
            {
                std::lock_guard lock(mutex_);
                result = SSL_do_handshake(ssl_);
                // Has to follow the handshake call directly on the same thread, since it also
                // looks at that thread's error queue.
                error = SSL_get_error(ssl_, result);
                TakeCipherLocked(outgoing_);
            }
            // Sent before the result is judged: the step that completes the handshake may also
            // produce our last message, and a failing step may leave an alert for the controller.
            if (!SendAll(outgoing_, deadline)) return Timeout(deadline, problem, "handshake");
            if (result == 1) return 0;
            // Output goes to a growing memory buffer, so missing input is the one reason to try
            // again.
            if (error != SSL_ERROR_WANT_READ) return HandshakeFailure(problem);
            const IoStatus filled = Fill(deadline);
            if (filled == IoStatus::WouldBlock) return Timeout(deadline, problem, "handshake");
            if (filled != IoStatus::Done) {
                problem = "the controller closed the connection during the TLS handshake";
                // No alert explains such an ending; with a pre-shared key it is reported as a
                // refused key.
                return route_.auth == SecureAuth::PresharedKey ? kSecureErrPskRejected
                                                               : kSecureErrHandshake;
            }
        }
    }

    // SendAll returns the same false for a passed deadline and a broken connection, so the clock
    // tells them apart.
    long Timeout(Clock::time_point deadline, std::string& problem, const char* what) {
        problem = Clock::now() >= deadline
                      ? std::string("no complete ") + what + " within the connect timeout"
                      : std::string("the connection broke during the ") + what;
        return Clock::now() >= deadline ? kSecureErrTimeout : kSecureErrHandshake;
    }

    long HandshakeFailure(std::string& problem) {
        const long verify = SSL_get_verify_result(ssl_);
        // The newest entry is read for the text, then the queue is emptied so that it cannot
        // distort a later SSL_get_error on this thread.
        const unsigned long error = ERR_peek_last_error();
        std::array<char, 256> text{};
        ERR_error_string_n(error, text.data(), text.size());
        ERR_clear_error();
        // The certificate verdict is judged before the alert and the general text because it names
        // the actual cause. An expired certificate thus gets its own code even if an alert was
        // noted too.
        if (route_.auth == SecureAuth::SharedCa && verify != X509_V_OK) {
            problem = std::string("the controller's certificate: ") +
                      X509_verify_cert_error_string(verify);
            if (verify == X509_V_ERR_CERT_HAS_EXPIRED || verify == X509_V_ERR_CERT_NOT_YET_VALID) {
                return kSecureErrCertificateExpired;
            }
            if (verify == X509_V_ERR_HOSTNAME_MISMATCH) return kSecureErrCommonNameMismatch;
            return kSecureErrCertificateUntrusted;
        }
        // Zero stands for no alert noted; the engine's own error text is used then.
        if (alert_ != 0) {
            problem = std::string("the controller ended the handshake: ") +
                      SSL_alert_desc_string_long(alert_);
            // With a pre-shared key, alert 51 gives kSecureErrPskRejected, while alert 40 stays a
            // plain handshake failure.
            if (route_.auth == SecureAuth::PresharedKey && PskAlert(alert_)) {
                return kSecureErrPskRejected;
            }
            return kSecureErrHandshake;
        }
        problem = std::string("TLS handshake failed: ") + text.data();
        return kSecureErrHandshake;
    }

    void Describe() {
        if (probe_ == nullptr) return;
        probe_->protocol = SSL_get_version(ssl_);
        probe_->cipher = SSL_get_cipher_name(ssl_);
        // A borrowed pointer, so it is not freed here. It is null when the peer sent no
        // certificate, as with a pre-shared key, and the two peer fields then stay as they were.
        if (X509* peer = SSL_get0_peer_certificate(ssl_)) {
            std::array<char, 512> subject{};
            X509_NAME_oneline(X509_get_subject_name(peer), subject.data(),
                              static_cast<int>(subject.size()));
            probe_->peerSubject = subject.data();
            probe_->peerFingerprint = Fingerprint(peer);
        }
    }

    long ExchangeConnectInfo(const NetId& localNetId, Clock::time_point deadline,
                             std::string& problem) {
        auto request = EncodeRequest(localNetId, problem);
        if (!request) return kSecureErrSecretFile;
        bool sent = false;
        {
            std::lock_guard lock(mutex_);
            sent = EncryptLocked(request->View());
            TakeCipherLocked(outgoing_);
        }
        // The plain message may hold the route password, so it is wiped as soon as it is
        // encrypted, before any failure can return.
        request->Wipe();
        if (!sent || !SendAll(outgoing_, deadline)) {
            return Timeout(deadline, problem, "connect message");
        }
        // The length comes first because the answer's size varies. Reading exactly the announced
        // bytes leaves AMS data that arrived right behind the answer in the engine for Receive.
        std::vector<std::uint8_t> answer(2);
        long code = ReadPlain(answer, deadline, problem);
        if (code != 0) return code;
        const auto length = TlsConnectInfoLength(answer);
        if (!length) {
            problem = "the controller's connect answer announces an impossible length";
            return kSecureErrConnectInfoMalformed;
        }
        // Keeps the two bytes already read, as the decoder wants the whole message. An announced
        // 64 leaves 62 to read.
        answer.resize(*length);
        code = ReadPlain(std::span(answer).subspan(2), deadline, problem);
        if (code != 0) return code;
        return JudgeAnswer(answer, problem);
    }

    std::optional<WipedBytes> EncodeRequest(const NetId& localNetId, std::string& problem) {
        TlsConnectInfo info;
        info.netId = localNetId;
        info.hostName = route_.hostName.empty() ? ThisHostName() : route_.hostName;
        if (route_.auth == SecureAuth::SelfSigned) info.flags |= TlsConnectFlag::SelfSigned;
        if (route_.auth == SecureAuth::SharedCa && !route_.checkCommonName) {
            info.flags |= TlsConnectFlag::IgnoreCn;
        }
        // The password file is opened only when the route asks to be added; otherwise no
        // credentials enter the message.
        if (route_.addRemote) {
            auto content = ReadSecretFile(route_.routePasswordFile, problem);
            if (!content) return std::nullopt;
            info.flags |= TlsConnectFlag::AddRemote;
            info.user = route_.routeUser;
            info.password = FirstLine(*content);
        }
        auto encoded = EncodeTlsConnectInfo(info);
        if (!encoded) problem = "the route user or password is longer than 255 bytes";
        return encoded;
    }

    long JudgeAnswer(std::span<const std::uint8_t> bytes, std::string& problem) {
        const auto answer = DecodeTlsConnectInfo(bytes);
        if (!answer || (answer->flags & TlsConnectFlag::Response) == 0) {
            problem = "the controller's connect answer is malformed";
            return kSecureErrConnectInfoMalformed;
        }
        // Filled in before the verdict, so a refused connection still shows who answered and with
        // which flags.
        if (probe_ != nullptr) {
            probe_->peerHostName = answer->hostName;
            probe_->answerFlags = answer->flags;
        }
        // Indexed by the answer's error byte, so the order must follow TlsConnectError: 4 gives
        // kSecureErrUnknownUser. A byte past the end, such as 9, falls back to
        // kSecureErrConnectInfoMalformed.
        constexpr long kByError[] = {0, kSecureErrConnectInfoVersion, kSecureErrOurCommonName,
                                     kSecureErrUnknownCertificate, kSecureErrUnknownUser};
        // Tested before AmsAllowed so that a stated reason wins over the general message about a
        // missing route.
        if (answer->error != 0) {
            problem = std::string("the controller refused: ") +
                      std::string(TlsConnectErrorText(answer->error));
            return answer->error < std::size(kByError) ? kByError[answer->error]
                                                       : kSecureErrConnectInfoMalformed;
        }
        if ((answer->flags & TlsConnectFlag::AmsAllowed) == 0) {
            problem =
                "the controller does not allow AMS for this client: it has no route for "
                "our Net ID (add one, or ask for it with add-remote)";
            return kSecureErrAmsNotAllowed;
        }
        return 0;
    }

    // Fills `out` with decrypted bytes before `deadline`.
    long ReadPlain(std::span<std::uint8_t> out, Clock::time_point deadline, std::string& problem) {
        while (!out.empty()) {
            const IoResult got = Decrypt(out);
            if (got.status == IoStatus::Done) {
                // Shrinks the span to what is still wanted: with 62 bytes asked for and 20
                // delivered, 42 remain.
                out = out.subspan(got.bytes);
                continue;
            }
            if (got.status == IoStatus::WouldBlock) {
                const IoStatus filled = Fill(deadline);
                // New input may be only part of a record, so the engine is asked again. A closed
                // or failed connection drops through to the error below.
                if (filled == IoStatus::Done) continue;
                if (filled == IoStatus::WouldBlock) {
                    return Timeout(deadline, problem, "connect answer");
                }
            }
            problem = "the controller closed the connection before its connect answer was whole";
            return kSecureErrConnectInfoMalformed;
        }
        return 0;
    }

    // What the engine has decrypted, up to the buffer's size.
    IoResult Decrypt(std::span<std::uint8_t> buffer) {
        // Taken here, so callers must not hold mutex_, which is not recursive.
        std::lock_guard lock(mutex_);
        std::size_t total = 0;
        // One SSL_read returns data from at most one record, so the loop lets several small
        // records fill the buffer. An empty buffer skips it and yields Done with 0 bytes.
        while (total < buffer.size()) {
            const int room =
                static_cast<int>(std::min<std::size_t>(buffer.size() - total, INT_MAX));
            const int got = SSL_read(ssl_, buffer.data() + total, room);
            if (got > 0) {
                total += static_cast<std::size_t>(got);
                continue;
            }
            const int error = SSL_get_error(ssl_, got);
            ERR_clear_error();
            // Bytes already copied are delivered first; the condition that stopped the loop shows
            // up again on the next call.
            if (total > 0) break;
            if (error == SSL_ERROR_WANT_READ) return {IoStatus::WouldBlock, 0};
            // ZERO_RETURN means that the peer ended the TLS stream properly with a close alert.
            return {error == SSL_ERROR_ZERO_RETURN ? IoStatus::Closed : IoStatus::Failed, 0};
        }
        // Alerts the engine answers with go out with the next frame.
        return {IoStatus::Done, total};
    }

    // Waits for and feeds the engine what the socket brings. WouldBlock: the deadline passed.
    IoStatus Fill(Clock::time_point deadline) {
        const auto ready = WaitSocket(socket_, SocketWaitFor::Read, deadline);
        if (ready == SocketWaitResult::Timeout) return IoStatus::WouldBlock;
        if (ready == SocketWaitResult::Error) return IoStatus::Failed;
        const IoResult received = ReceiveSome(socket_, incoming_, false);
        // The socket looked ready but had nothing. This must not be passed on as WouldBlock, which
        // callers take for the deadline; Done makes them try again and come back to the wait.
        if (received.status == IoStatus::WouldBlock) return IoStatus::Done;
        if (received.status != IoStatus::Done) return received.status;
        // Locked only now, so that the wait above does not hold up a writer.
        std::lock_guard lock(mutex_);
        BIO_write(in_, incoming_.data(), static_cast<int>(received.bytes));
        return IoStatus::Done;
    }

    // The caller holds mutex_. Empty input succeeds without a record, which lets Write pass empty
    // data. After false, part of the input may already be encrypted, so the stream cannot go on.
    bool EncryptLocked(std::span<const std::uint8_t> plain) {
        while (!plain.empty()) {
            const int part = static_cast<int>(std::min<std::size_t>(plain.size(), INT_MAX));
            const int wrote = SSL_write(ssl_, plain.data(), part);
            if (wrote <= 0) {
                ERR_clear_error();
                return false;
            }
            plain = plain.subspan(static_cast<std::size_t>(wrote));
        }
        return true;
    }

    // The caller holds mutex_. Replaces the old contents of `into`, leaving it empty when the
    // engine produced nothing; SendAll then succeeds at once.
    void TakeCipherLocked(std::vector<std::uint8_t>& into) {
        into.resize(BIO_ctrl_pending(out_));
        if (!into.empty()) BIO_read(out_, into.data(), static_cast<int>(into.size()));
    }

    // Called without mutex_, as it may wait. The deadline counts only when the socket takes no
    // more: bytes it accepts at once go out even after that time. False may leave a record half
    // sent.
    bool SendAll(std::span<const std::uint8_t> bytes, Clock::time_point deadline) {
        while (!bytes.empty()) {
            const IoResult sent = SendSome(socket_, bytes, {});
            if (sent.status == IoStatus::WouldBlock) {
                if (WaitSocket(socket_, SocketWaitFor::Write, deadline) !=
                    SocketWaitResult::Ready) {
                    return false;
                }
                continue;
            }
            if (sent.status != IoStatus::Done) return false;
            // The socket may accept less than offered: 600 of 1000 bytes leaves 400 for the next
            // round.
            bytes = bytes.subspan(sent.bytes);
        }
        return true;
    }

    const SocketHandle socket_;
    // A copy, so the caller's route need not outlive the channel.
    const SecureRoute route_;
    SecureProbe* probe_;  // only while Start runs
    TlsContextPtr context_;
    PskSecret psk_;
    // Written by NoteAlert from inside the engine's calls; 0 until an alert is noted.
    int alert_ = 0;

    std::mutex mutex_;  // guards ssl_ and its two buffers
    SSL* ssl_ = nullptr;
    BIO* in_ = nullptr;                                  // owned by ssl_
    BIO* out_ = nullptr;                                 // owned by ssl_
    std::vector<std::uint8_t> outgoing_;                 // the writer's
    std::array<std::uint8_t, kCipherChunk> incoming_{};  // the reader's
};

}  // namespace

bool TlsAvailable() {
    return true;
}

std::unique_ptr<TlsChannel> TlsChannel::Open(SocketHandle socket, const SecureRoute& route,
                                             const NetId& localNetId, Clock::time_point deadline,
                                             long& code, SecureProbe* probe) {
    auto channel = std::make_unique<OpenSslChannel>(socket, route, probe);
    code = channel->Start(localNetId, deadline);
    channel->ForgetProbe();
    // Destroys the channel and its session, but the socket stays open for the caller to close.
    if (code != 0) return nullptr;
    return channel;
}

}  // namespace Orvane::Motion::Ads
