// The TLS layer is standard: OpenSSL's own s_server and s_client stand as the other side of
// the transport and of the virtual controller. And hostile TLS peers, scripted here: a
// handshake that stalls, garbage after the handshake, connect answers oversized, truncated or
// refusing; each is a failed attempt bounded by the connect timeout.

#include <gtest/gtest.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>

#include <array>
#include <asio.hpp>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "orvmotion/AdsRoute.h"
#include "orvmotion/AdsSecure.h"
#include "orvmotion/Diagnostics.h"
#include "secure/SecureFixture.h"
#include "support/ConnectInfoBytes.h"
#include "support/ControllerFixture.h"
#include "support/SilentServer.h"

namespace OrvTest {
namespace {

namespace Ads = Orvane::Motion::Ads;
namespace Diag = Orvane::Motion::Diagnostics;
using Bytes = std::vector<std::uint8_t>;

// The net ID under which the routes are registered and which the controller's answers carry;
// kStation is the sender in the client's connect messages.
const std::array<unsigned char, 6> kController{127, 0, 0, 1, 1, 1};
const std::array<unsigned char, 6> kStation{10, 0, 0, 7, 1, 1};

// A connect message by hand: the 64-byte head.
Bytes ConnectInfo(std::uint16_t length, std::uint16_t flags, std::uint8_t error,
                  const std::array<unsigned char, 6>& netId, const std::string& host) {
    // In the flags, 0x01 marks a response and 0x02 allows AMS, so 0x03 is a full acceptance and 0
    // a request. The length is the one the head claims and need not match the bytes built: the
    // oversized case passes 600 and then resizes the result itself.
    return ConnectInfoBytes({length, flags, error, netId, 0, 0, host, ""});
}

std::string Text(const Bytes& bytes) {
    // Built from the range, so zero bytes inside the message are kept.
    return std::string(bytes.begin(), bytes.end());
}

std::uint16_t FreePort() {
    // Port 0 lets the system choose a free port. The acceptor closes on return, which leaves the
    // port for s_server to bind.
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    return acceptor.local_endpoint().port();
}

// Writes the key file into the Pki's folder, so the Pki must outlive each use of the route. The
// identity and key are those the PSK servers in these tests expect, except where a test gives the
// server another key on purpose.
Ads::SecureRoute PskRoute(const Pki& pki, std::uint16_t port) {
    Ads::SecureRoute route;
    route.host = "127.0.0.1";
    route.tcpPort = port;
    route.pskIdentity = "station";
    route.pskKeyFile = pki.Secret("key.hex", kKeyHex);
    route.hostName = "station-7";
    return route;
}

// Probes until something listens on the port (s_server takes a moment to start).
Ads::SecureProbe ProbeWhenListening(std::chrono::milliseconds timeout) {
    Ads::SecureProbe probe;
    // A failure at the "tcp" step means nothing is listening yet; success or a failure at a later
    // step ends the wait. If the 10 seconds run out, the last failed probe is returned and the
    // caller's checks show it.
    WaitUntil(
        [&] {
            probe = Ads::ProbeSecureRoute(kController.data(), timeout);
            return probe.failedStep != "tcp";
        },
        10s);
    return probe;
}

TEST(OpenSslPeers, TransportTalksToOpenSslServerWithPsk) {
    Pki pki;
    const std::uint16_t port = FreePort();
    ChildOptions options;
    // s_server sends its standard input to the client, so the test needs a pipe to it.
    options.inputPipe = true;
    ChildProcess server(ORVMOTION_OPENSSL_PROGRAM,
                        {"s_server", "-accept", "127.0.0.1:" + std::to_string(port), "-nocert",
                         "-psk", kKeyHex, "-psk_identity", "station", "-tls1_2", "-quiet"},
                        options);
    // What s_server sends once a client is in: the controller's answer, AMS allowed.
    ASSERT_TRUE(server.WriteInput(Text(ConnectInfo(64, 0x03, 0, kController, "s_server"))));
    // Set before the probe, because the connect message checked below carries this net ID.
    Ads::SetLocalNetId(kStation.data());
    Ads::AddSecureRoute(kController.data(), PskRoute(pki, port));
    const Ads::SecureProbe probe = ProbeWhenListening(3000ms);
    EXPECT_EQ(probe.result, 0) << probe.detail;
    EXPECT_EQ(probe.protocol, "TLSv1.2");
    // The suite's name shows that the shared key, not a certificate, authenticated the session.
    EXPECT_NE(probe.cipher.find("PSK"), std::string::npos) << probe.cipher;
    EXPECT_EQ(probe.peerHostName, "s_server");
    // s_server prints what it received: our connect message, byte for byte.
    const std::string received = server.Output(1s);
    // Flags and error are 0 in a request, and the host name is the one PskRoute sets. The message
    // is searched for, so other output around it does no harm.
    EXPECT_NE(received.find(Text(ConnectInfo(64, 0, 0, kStation, "station-7"))), std::string::npos);
    server.Kill();
}

TEST(OpenSslPeers, WrongKeyAgainstOpenSslServerIsRefusedAsPsk) {
    Pki pki;
    const std::uint16_t port = FreePort();
    // The key is 64 hex digits like the right one and the identity matches, so the key's value is
    // the only difference. No answer is piped in, since the handshake fails before a connect
    // message could be sent.
    ChildProcess server(
        ORVMOTION_OPENSSL_PROGRAM,
        {"s_server", "-accept", "127.0.0.1:" + std::to_string(port), "-nocert", "-psk",
         std::string(64, '1'), "-psk_identity", "station", "-tls1_2", "-quiet"});
    Ads::AddSecureRoute(kController.data(), PskRoute(pki, port));
    const Ads::SecureProbe probe = ProbeWhenListening(3000ms);
    EXPECT_EQ(probe.result, Ads::kSecureErrPskRejected) << probe.detail;
    server.Kill();
}

TEST(OpenSslPeers, TransportPinsOpenSslServersCertificate) {
    Pki pki;
    pki.SelfSigned("plc", "plc-1");
    pki.SelfSigned("station", "station-7");
    const std::uint16_t port = FreePort();
    ChildOptions options;
    options.inputPipe = true;
    // Both sides authenticate without a common CA. -Verify demands a client certificate, -CAfile
    // makes the station's self-signed one its own trust anchor, and -verify_return_error turns a
    // failed check into a failed handshake.
    ChildProcess server(
        ORVMOTION_OPENSSL_PROGRAM,
        {"s_server", "-accept", "127.0.0.1:" + std::to_string(port), "-cert",
         pki.Certificate("plc"), "-key", pki.Key("plc"), "-Verify", "1", "-verify_return_error",
         "-CAfile", pki.Certificate("station"), "-tls1_2", "-quiet"},
        options);
    ASSERT_TRUE(server.WriteInput(Text(ConnectInfo(64, 0x03, 0, kController, "s_server"))));
    Ads::SecureRoute route;
    route.host = "127.0.0.1";
    route.tcpPort = port;
    route.auth = Ads::SecureAuth::SelfSigned;
    route.certificateFile = pki.Certificate("station");
    route.keyFile = pki.Key("station");
    // The expected fingerprint comes from the openssl program, so the transport's own computation
    // is checked against an independent one.
    route.fingerprint = pki.Fingerprint("plc");
    Ads::AddSecureRoute(kController.data(), route);
    const Ads::SecureProbe probe = ProbeWhenListening(3000ms);
    EXPECT_EQ(probe.result, 0) << probe.detail;
    EXPECT_EQ(probe.peerFingerprint, pki.Fingerprint("plc"));
    EXPECT_NE(probe.peerSubject.find("CN=plc-1"), std::string::npos) << probe.peerSubject;
    server.Kill();
}

// s_client against the controller: sends a connect message, prints the answer.
Bytes AskController(const std::vector<std::string>& credentials, std::uint16_t port,
                    const Bytes& request) {
    // -quiet keeps session details out of the output, so what is read back is the controller's
    // answer. The credentials follow as further options, which lets one helper serve both PSK and
    // certificates.
    std::vector<std::string> arguments{"s_client", "-connect", "127.0.0.1:" + std::to_string(port),
                                       "-tls1_2", "-quiet"};
    arguments.insert(arguments.end(), credentials.begin(), credentials.end());
    ChildOptions options;
    options.inputPipe = true;
    ChildProcess client(ORVMOTION_OPENSSL_PROGRAM, arguments, options);
    EXPECT_TRUE(client.WriteInput(Text(request)));
    std::string answer;
    WaitUntil(
        [&] {
            answer = client.Output(50ms);
            // Waits for the 64 bytes of a connect answer. On a timeout whatever came is returned,
            // and the caller's comparison fails on it.
            return answer.size() >= 64;
        },
        10s);
    client.Kill();
    return Bytes(answer.begin(), answer.end());
}

TEST(OpenSslPeers, ControllerAnswersOpenSslClientWithPskAndCertificates) {
    Pki pki;
    pki.SelfSigned("ca", "Test CA");
    pki.Signed("plc", "plc-1", "ca");
    pki.Signed("station", "station-7", "ca");
    const Bytes request = ConnectInfo(64, 0, 0, kStation, "station-7");
    const Bytes allowed = ConnectInfo(64, 0x03, 0, kController, "ORV-SIM");
    {
        // The inner scope ends the PSK controller before the one with certificates starts.
        Orvane::Sim::ControllerConfig config;
        config.secureEnabled = true;
        config.pskIdentity = "station";
        config.pskKeyHex = kKeyHex;
        Orvane::Sim::VirtualController controller(config);
        controller.Start();
        const Bytes answer = AskController({"-psk", kKeyHex, "-psk_identity", "station"},
                                           controller.SecurePort(), request);
        // Compares at most the first 64 bytes. The minimum keeps the range inside a short answer:
        // 10 bytes are compared as 10 and fail, with no read past the end.
        EXPECT_EQ(Bytes(answer.begin(), answer.begin() + std::min<std::size_t>(64, answer.size())),
                  allowed);
    }
    Orvane::Sim::ControllerConfig config;
    config.secureEnabled = true;
    config.certFile = pki.Certificate("plc");
    config.keyFile = pki.Key("plc");
    // The CA signed both certificates, so the controller can check the station's and s_client,
    // through -CAfile, the controller's.
    config.caFile = pki.Certificate("ca");
    Orvane::Sim::VirtualController controller(config);
    controller.Start();
    const std::vector<std::string> certificate{"-cert",
                                               pki.Certificate("station"),
                                               "-key",
                                               pki.Key("station"),
                                               "-CAfile",
                                               pki.Certificate("ca"),
                                               "-verify_return_error"};
    Bytes answer = AskController(certificate, controller.SecurePort(), request);
    EXPECT_EQ(Bytes(answer.begin(), answer.begin() + std::min<std::size_t>(64, answer.size())),
              allowed);
    // Announcing another name than the certificate's: error 2, no AMS.
    answer = AskController(certificate, controller.SecurePort(),
                           ConnectInfo(64, 0, 0, kStation, "station-8"));
    // The certificate says station-7 but the message says station-8. The TLS session still stands,
    // so the refusal arrives as an ordinary answer with the response flag alone.
    EXPECT_EQ(Bytes(answer.begin(), answer.begin() + std::min<std::size_t>(64, answer.size())),
              ConnectInfo(64, 0x01, 2, kController, "ORV-SIM"));
}

// A TLS server with the test's PSK that, after the handshake and the client's connect
// message, does what its script says with the session.
class HostileTlsServer {
  public:
    using Script = std::function<void(SSL*)>;
    // The acceptor is bound and listening once constructed, so Port() is valid and a client can
    // connect before the thread reaches accept.
    explicit HostileTlsServer(Script script)
        : acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}), script_(std::move(script)) {
        ::signal(SIGPIPE, SIG_IGN);  // this test process writes to peers that go away
        // Started last, when the acceptor, the script and the done flag that Serve uses are all in
        // place.
        thread_ = std::thread([this] { Serve(); });
    }
    ~HostileTlsServer() {
        // Must come before the join, as Serve loops until it sees the flag. Serve also waits in
        // accept for its one client, so a test has to connect before the server goes out of scope.
        done_ = true;
        thread_.join();
    }
    std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }

  private:
    static unsigned int Psk(SSL*, const char*, unsigned char* psk, unsigned int) {
        // Yields the 32 bytes that kKeyHex spells: 0x00, 0x11 and so on up to 0x11 * 15 = 0xFF,
        // then the same 16 again. Changing one means changing the other. The identity is not
        // looked at.
        for (int i = 0; i < 32; ++i) psk[i] = static_cast<unsigned char>(0x11 * (i % 16));
        return 32;
    }
    void Serve() {
        asio::ip::tcp::socket socket(io_);
        acceptor_.accept(socket);
        SSL_CTX* context = SSL_CTX_new(TLS_server_method());
        // The context has no certificate, so the suites are limited to those that work with a
        // shared key.
        SSL_CTX_set_cipher_list(context, "PSK");
        SSL_CTX_set_psk_server_callback(context, Psk);
        SSL* ssl = SSL_new(context);
        // OpenSSL borrows the descriptor and the asio socket still owns it, so the socket has to
        // live until the session is freed.
        SSL_set_fd(ssl, socket.native_handle());
        if (SSL_accept(ssl) == 1) {
            std::array<unsigned char, 64> request{};
            // The script runs after the client's connect message has arrived; a failed handshake
            // or read skips it.
            if (SSL_read(ssl, request.data(), request.size()) > 0) script_(ssl);
        }
        // Holds the connection until the test is done with it.
        while (!done_) std::this_thread::sleep_for(5ms);
        SSL_free(ssl);
        SSL_CTX_free(context);
    }

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    Script script_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

void Send(SSL* ssl, const Bytes& bytes) {
    // A failed write is not reported here; the tests judge by what the client returns.
    SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size()));
}

TEST(HostilePeers, EachIsAFailedAttemptWithinTheConnectTimeout) {
    Pki pki;
    const Bytes allowed = ConnectInfo(64, 0x03, 0, kController, "plc");
    Bytes oversized = ConnectInfo(600, 0x03, 0, kController, "plc");
    // The message really is as long as its head claims, so its size is what gets it refused, not
    // missing bytes.
    oversized.resize(600);
    // Each script plays one wrong answer, and expected is the probe's result for it. Some scripts
    // capture the messages above by reference, so those must outlive the servers made in the loop.
    struct Case {
        const char* what;
        HostileTlsServer::Script script;
        long expected;
    } cases[] = {
        {"garbage instead of the answer", [](SSL* s) { Send(s, Bytes(64, 0xEE)); },
         Ads::kSecureErrConnectInfoMalformed},
        {"oversized answer", [&](SSL* s) { Send(s, oversized); },
         Ads::kSecureErrConnectInfoMalformed},
        {"truncated answer, then closed",
         [&](SSL* s) {
             // Sends 40 of the 64 bytes. The shutdown then tells the client that no more will
             // come, so the answer is malformed at once; the next case leaves the session open and
             // ends by timeout.
             Send(s, Bytes(allowed.begin(), allowed.begin() + 40));
             SSL_shutdown(s);
         },
         Ads::kSecureErrConnectInfoMalformed},
        {"truncated answer, then nothing",
         [&](SSL* s) { Send(s, Bytes(allowed.begin(), allowed.begin() + 40)); },
         Ads::kSecureErrTimeout},
        {"answer without the response flag",
         [](SSL* s) { Send(s, ConnectInfo(64, 0x02, 0, kController, "plc")); },
         Ads::kSecureErrConnectInfoMalformed},
        {"answer with error 1",
         [](SSL* s) { Send(s, ConnectInfo(64, 0x01, 1, kController, "plc")); },
         Ads::kSecureErrConnectInfoVersion},
        {"answer with an unknown error",
         [](SSL* s) { Send(s, ConnectInfo(64, 0x03, 9, kController, "plc")); },
         Ads::kSecureErrConnectInfoMalformed},
    };
    for (const Case& c : cases) {
        HostileTlsServer server(c.script);
        // Each case has its own server on a new port, so the route for the same net ID is set
        // again every time.
        Ads::AddSecureRoute(kController.data(), PskRoute(pki, server.Port()));
        const auto begin = std::chrono::steady_clock::now();
        const Ads::SecureProbe probe = Ads::ProbeSecureRoute(kController.data(), 500ms);
        // Looser than the 500 ms given to the probe, which leaves room for a slow machine but
        // still catches a probe that hangs.
        EXPECT_LT(std::chrono::steady_clock::now() - begin, 3s) << c.what;
        EXPECT_EQ(probe.result, c.expected) << c.what << ": " << probe.detail;
        // TLS succeeds in each case, so the failure must be placed at the step after it.
        EXPECT_EQ(probe.failedStep, "connect-info") << c.what;
    }
}

TEST(HostilePeers, StalledHandshakeEndsAtTheConnectTimeout) {
    Pki pki;
    SilentServer server;
    Ads::AddSecureRoute(kController.data(), PskRoute(pki, server.Port()));
    const auto begin = std::chrono::steady_clock::now();
    const Ads::SecureProbe probe = Ads::ProbeSecureRoute(kController.data(), 300ms);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 3s);
    EXPECT_EQ(probe.result, Ads::kSecureErrTimeout) << probe.detail;
    // The step shows that the TCP connection was made and the time ran out inside the handshake.
    EXPECT_EQ(probe.failedStep, "tls");
}

TEST(HostilePeers, GarbageAfterAnAllowedAnswerBreaksTheRequestNotTheProcess) {
    Pki pki;
    const Bytes allowed = ConnectInfo(64, 0x03, 0, kController, "plc");
    HostileTlsServer server([&](SSL* s) {
        Send(s, allowed);
        std::array<unsigned char, 64> frame{};
        // Waits for the client's request first, so the garbage arrives where the reply to it is
        // expected and not together with the connect answer.
        SSL_read(s, frame.data(), frame.size());
        Send(s, Bytes(4096, 0xA5));
    });
    Ads::AddSecureRoute(kController.data(), PskRoute(pki, server.Port()));
    // Bounds the request, so a client that cannot make sense of the garbage still returns.
    Ads::SetTimeouts(1000ms, 1000ms);
    const long result = Diag::ReadDeviceInfo(kController.data()).result;
    // Either of the two codes passes; reaching this line at all shows that the process survived
    // the garbage.
    EXPECT_TRUE(result == 0x754 || result == 0x1A) << std::hex << result;
}

}  // namespace
}  // namespace OrvTest
