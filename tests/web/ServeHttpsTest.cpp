// `orvmotion serve` over HTTPS with a certificate made at test time by openssl: pages and
// controls through a verifying client and through openssl s_client, nothing answered in plain
// HTTP on its port, the hostile-client bounds inside TLS, and unusable key files refused with
// their reason.

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>

#include "ServeTls.h"
#include "ToolError.h"
#include "secure/SecureFixture.h"
#include "support/TestSocket.h"
#include "web/ServeFixture.h"

namespace OrvTest {
namespace {

using namespace std::chrono_literals;
using OrvTool::Serve::TlsCredentials;

constexpr std::size_t kMiB = 1024 * 1024;

// A TLS client of our own that can misbehave: it verifies the server as a browser would and
// then sends whatever a test gives it.
class TlsTestClient {
  public:
    TlsTestClient(int port, const std::string& caFile) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        timeval wait{10, 0};  // no read here waits longer
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        context_ = SSL_CTX_new(TLS_client_method());
        SSL_CTX_load_verify_locations(context_, caFile.c_str(), nullptr);
        SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
        ssl_ = SSL_new(context_);
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), "127.0.0.1");
        SSL_set_fd(ssl_, socket_);
    }
    ~TlsTestClient() {
        SSL_free(ssl_);
        SSL_CTX_free(context_);
        ::close(socket_);
    }
    TlsTestClient(const TlsTestClient&) = delete;
    TlsTestClient& operator=(const TlsTestClient&) = delete;

    bool Handshake() { return connected_ && SSL_connect(ssl_) == 1; }
    bool Send(const std::string& text) {
        return SSL_write(ssl_, text.data(), static_cast<int>(text.size())) ==
               static_cast<int>(text.size());
    }
    // What the server sends until it closes (or 10 s pass without a byte: Closed() tells).
    std::string ReadToEnd() {
        std::string text;
        char buffer[4096];
        int got = 0;
        errno = 0;
        while ((got = SSL_read(ssl_, buffer, sizeof buffer)) > 0) text.append(buffer, got);
        const bool timedOut = errno == EAGAIN || errno == EWOULDBLOCK;
        closed_ = !timedOut && SSL_get_error(ssl_, got) != SSL_ERROR_WANT_READ;
        return text;
    }
    bool Closed() const { return closed_; }

  private:
    int socket_ = -1;
    bool connected_ = false;
    SSL_CTX* context_ = nullptr;
    SSL* ssl_ = nullptr;
    bool closed_ = false;
};

class ServeHttpsTest : public ServeTest {
  protected:
    void SetUp() override {
        ::signal(SIGPIPE, SIG_IGN);  // the test's own client writes to closed connections
        ServeTest::SetUp();
        pki_.SelfSigned("serve", "127.0.0.1", "IP:127.0.0.1");
        tls_ = std::make_shared<const TlsCredentials>(pki_.Certificate("serve"), pki_.Key("serve"));
    }

    // Verifies the server as a browser does.
    std::unique_ptr<httplib::SSLClient> HttpsClient() {
        auto client = std::make_unique<httplib::SSLClient>(host_, port_);
        client->set_ca_cert_path(pki_.Certificate("serve").c_str());
        client->enable_server_certificate_verification(true);
        client->set_connection_timeout(5s);
        client->set_read_timeout(10s);
        return client;
    }

    std::string Head(const std::string& requestLine) const {
        return requestLine + "\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\n";
    }

    Pki pki_;
};

TEST_F(ServeHttpsTest, PagesAndControlsComeOverHttpsAndPlainHttpGetsNoPage) {
    StartServer("127.0.0.1");
    auto client = HttpsClient();
    auto info = client->Get("/api/info");
    ASSERT_TRUE(info) << httplib::to_string(info.error());
    EXPECT_EQ(info->status, 200);
    EXPECT_NE(info->body.find("\"version\""), std::string::npos);
    auto page = client->Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);

    // The page's origin is https:// now: the plain one is another site.
    Controller().ClearJournal();
    const std::string origin = "//127.0.0.1:" + std::to_string(port_);
    auto stop = client->Post("/api/control/stop-all", {{"Origin", "https:" + origin}}, "{}",
                             "application/json");
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->status, 200) << stop->body;
    EXPECT_GE(Writes(), 1u);
    auto crossed = client->Post("/api/control/stop-all", {{"Origin", "http:" + origin}}, "{}",
                                "application/json");
    ASSERT_TRUE(crossed);
    EXPECT_EQ(crossed->status, 403);
    EXPECT_NE(crossed->body.find("CrossOrigin"), std::string::npos);

    TestSocket plain(static_cast<std::uint16_t>(port_));
    const std::string request = Head("GET /api/info HTTP/1.1") + "\r\n";
    ASSERT_TRUE(
        plain.SendAll(reinterpret_cast<const std::uint8_t*>(request.data()), request.size()));
    std::string answer(4096, '\0');
    const long got =
        plain.Receive(reinterpret_cast<std::uint8_t*>(answer.data()), answer.size(), 5000ms);
    answer.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    EXPECT_EQ(answer.find("HTTP/"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("version"), std::string::npos) << answer;
}

TEST_F(ServeHttpsTest, OpenSslClientVerifiesTheServerAndReadsThePage) {
    StartServer("127.0.0.1");
    ChildOptions options;
    options.inputPipe = true;
    ChildProcess client(
        ORVMOTION_OPENSSL_PROGRAM,
        {"s_client", "-connect", "127.0.0.1:" + std::to_string(port_), "-CAfile",
         pki_.Certificate("serve"), "-verify_ip", "127.0.0.1", "-verify_return_error", "-quiet"},
        options);
    ASSERT_TRUE(client.WriteInput(Head("GET /api/info HTTP/1.1") + "Connection: close\r\n\r\n"));
    // The server closes after its answer, and s_client ends with it.
    const auto exit = client.Wait(20s);
    const std::string output = client.Output(1s);
    ASSERT_TRUE(exit) << output;
    EXPECT_EQ(output.rfind("HTTP/1.1 200 OK", 0), 0u) << output << client.Errors(1s);
    EXPECT_NE(output.find("\"version\""), std::string::npos) << output;
}

TEST_F(ServeHttpsTest, HostileClientBoundsHoldInsideTls) {
    StartServer("127.0.0.1");
    const std::string ca = pki_.Certificate("serve");
    // Held while the others run: no handshake at all, and a head that never ends.
    TestSocket silent(static_cast<std::uint16_t>(port_));
    TlsTestClient halfHead(port_, ca);
    ASSERT_TRUE(halfHead.Handshake());
    ASSERT_TRUE(halfHead.Send(Head("GET /api/info HTTP/1.1")));

    // Endless header lines: the server stops reading at the head bound.
    TlsTestClient flood(port_, ca);
    ASSERT_TRUE(flood.Handshake());
    ASSERT_TRUE(flood.Send(Head("GET /api/info HTTP/1.1")));
    const std::string line = "X-Fill: " + std::string(1000, 'a') + "\r\n";
    std::size_t sent = 0;
    while (sent < 64 * kMiB && flood.Send(line)) sent += line.size();
    EXPECT_LT(sent, 16 * kMiB) << "the server went on reading header lines";

    // A chunked body is refused before it is read.
    TlsTestClient chunked(port_, ca);
    ASSERT_TRUE(chunked.Handshake());
    ASSERT_TRUE(chunked.Send(Head("POST /api/control/stop-all HTTP/1.1") +
                             "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n"
                             "\r\n2\r\n{}\r\n0\r\n\r\n"));
    EXPECT_EQ(chunked.ReadToEnd().rfind("HTTP/1.1 411", 0), 0u);
    EXPECT_TRUE(chunked.Closed());

    // The head's deadline ends both waiting connections without an answer.
    std::uint8_t byte = 0;
    EXPECT_EQ(silent.Receive(&byte, 1, 10000ms), 0) << "the silent connection is still open";
    EXPECT_EQ(halfHead.ReadToEnd().find("200 OK"), std::string::npos);
    EXPECT_TRUE(halfHead.Closed()) << "the connection without a whole head is still open";

    auto info = HttpsClient()->Get("/api/info");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->status, 200);
}

TEST(ServeTlsCredentials, UnusableFilesAreRefusedWithTheReason) {
    Pki pki;
    pki.SelfSigned("serve", "127.0.0.1");
    pki.SelfSigned("other", "127.0.0.1");
    const fs::path folder = pki.Folder();
    fs::copy_file(pki.Key("serve"), folder / "open.key");
    fs::permissions(folder / "open.key", fs::perms::owner_read | fs::perms::owner_write |
                                             fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink(pki.Key("serve"), folder / "link.key");
    RunOpenSsl(folder, {"pkey", "-in", "serve.key", "-aes256", "-passout", "pass:secret", "-out",
                        "locked.key"});
    ::chmod((folder / "locked.key").c_str(), 0600);
    const std::string garbage = pki.Secret("garbage.key", "not a key\n");

    const std::string serve = pki.Certificate("serve");
    struct Case {
        std::string certificate;
        std::string key;
        const char* message;
    };
    const Case cases[] = {
        {serve, (folder / "open.key").string(), "chmod 600"},
        {serve, (folder / "link.key").string(), "symbolic link"},
        {serve, (folder / "missing.key").string(), "cannot open"},
        {serve, garbage, "no unencrypted private key"},
        {serve, (folder / "locked.key").string(), "no unencrypted private key"},
        {serve, pki.Key("other"), "does not belong to the certificate"},
        {(folder / "missing.pem").string(), pki.Key("serve"), "certificate file"},
        {garbage, pki.Key("serve"), "certificate file"},
    };
    for (const Case& c : cases) {
        try {
            TlsCredentials credentials(c.certificate, c.key);
            ADD_FAILURE() << c.certificate << " with " << c.key << " was taken";
        } catch (const OrvTool::ToolError& error) {
            EXPECT_EQ(error.Status(), OrvTool::kExitUsage);
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    EXPECT_NO_THROW(TlsCredentials(serve, pki.Key("serve")));
}

}  // namespace
}  // namespace OrvTest
