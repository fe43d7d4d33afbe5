// Secure ADS against plain ADS, in one run: the read triple (handle by name, read 440 bytes by
// handle, release) to two virtual controllers in this process, one plain and one behind TLS
// with a pre-shared key, in interleaved rounds (median ratio and its spread); the connect time
// of a secure route (TCP, handshake and connect message) with a pre-shared key and with
// certificates, beside a plain TCP connect; and the memory the controller holds while 200
// clients are stuck in their handshake (silent ones, and ones that sent their hello and went
// quiet), with how many it kept and whether a well-behaved client still gets in.
//   bench/ads/secure_ads_bench [rounds] [triples per round]
// (it runs itself with --stuck silent|hello for each crowd)

#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsApi.h"
#include "orvmotion/AdsRoute.h"
#include "orvmotion/AdsSecure.h"
#include "sim/VirtualController.h"

namespace {

namespace fs = std::filesystem;
namespace Ads = Orvane::Motion::Ads;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kSymbol = "Main.machine.aggregateStatus";
constexpr unsigned long kNameLength = 29;  // with its NUL
constexpr unsigned long kReadLength = 440;
constexpr const char* kKeyHex = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Micros(Clock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

std::size_t StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) return std::stoul(line.substr(std::strlen(field)));
    }
    return 0;
}

// A folder for the bench's key files and certificates, removed at the end.
class Scratch {
  public:
    Scratch() {
        std::random_device random;
        path_ = fs::temp_directory_path() / ("orvmotion-secure-bench-" + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::string File(const std::string& name, const std::string& content) const {
        const fs::path file = path_ / name;
        std::ofstream(file) << content;
        ::chmod(file.c_str(), 0600);
        return file.string();
    }
    // A key and a certificate signed by the CA `ca` (self-signed when `ca` is empty).
    bool Certificate(const std::string& name, const std::string& ca) const {
        const std::string in = "cd '" + path_.string() + "' && openssl ";
        const std::string key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " +
                                name + ".key -subj /CN=" + name;
        const std::string command = ca.empty()
                                        ? in + "req -x509 " + key + " -out " + name + ".pem -days 2"
                                        : in + "req -new " + key + " -out " + name +
                                              ".csr && openssl x509 -req -in " + name +
                                              ".csr -CA " + ca + ".pem -CAkey " + ca +
                                              ".key -CAcreateserial -days 2 -out " + name + ".pem";
        const bool made = std::system(("(" + command + ") >/dev/null 2>&1").c_str()) == 0;
        ::chmod((path_ / (name + ".key")).c_str(), 0600);
        return made;
    }
    std::string Path(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

struct Target {
    AmsAddr address{};
};

Target TargetOf(const Orvane::Sim::ControllerConfig& config) {
    Target target;
    std::memcpy(target.address.netId.b, config.netId.data(), 6);
    target.address.port = 851;
    return target;
}

// Microseconds per read triple over `triples` of them; negative when one failed.
double TripleMicros(long port, Target& target, int triples) {
    char name[kNameLength];
    std::memcpy(name, kSymbol, kNameLength);
    std::array<std::uint8_t, kReadLength> value{};
    long failures = 0;
    const auto began = Clock::now();
    for (int i = 0; i < triples; ++i) {
        std::uint32_t handle = 0;
        unsigned long read = 0;
        failures += AdsSyncReadWriteReqEx2(port, &target.address, ADSIGRP_SYM_HNDBYNAME, 0, 4,
                                           &handle, kNameLength, name, &read) != 0;
        failures += AdsSyncReadReqEx2(port, &target.address, ADSIGRP_SYM_VALBYHND, handle,
                                      kReadLength, value.data(), &read) != 0;
        failures +=
            AdsSyncWriteReqEx(port, &target.address, ADSIGRP_SYM_RELEASEHND, 0, 4, &handle) != 0;
    }
    const double micros = Micros(Clock::now() - began) / triples;
    return failures == 0 ? micros : -1.0;
}

Orvane::Sim::ControllerConfig PlainConfig() {
    Orvane::Sim::ControllerConfig config;
    config.netId = {10, 0, 0, 1, 1, 1};
    return config;
}

Orvane::Sim::ControllerConfig PskConfig() {
    Orvane::Sim::ControllerConfig config;
    config.netId = {10, 0, 0, 2, 1, 1};
    config.secureEnabled = true;
    config.pskIdentity = "bench";
    config.pskKeyHex = kKeyHex;
    return config;
}

Ads::SecureRoute PskRoute(const Scratch& scratch, std::uint16_t port) {
    Ads::SecureRoute route;
    route.host = "127.0.0.1";
    route.tcpPort = port;
    route.pskIdentity = "bench";
    route.pskKeyFile = scratch.File("key.hex", kKeyHex);
    return route;
}

void CompareTriples(const Scratch& scratch, int rounds, int triples) {
    Orvane::Sim::ControllerConfig plainConfig = PlainConfig();
    Orvane::Sim::VirtualController plain(plainConfig);
    plain.Start();
    Orvane::Sim::ControllerConfig secureConfig = PskConfig();
    Orvane::Sim::VirtualController secure(secureConfig);
    secure.Start();
    Ads::AddRoute(plainConfig.netId.data(), "127.0.0.1", plain.Port());
    Ads::AddSecureRoute(secureConfig.netId.data(), PskRoute(scratch, secure.SecurePort()));
    Target plainTarget = TargetOf(plainConfig);
    Target secureTarget = TargetOf(secureConfig);
    const long port = AdsPortOpenEx();
    // Connects both and warms them up.
    TripleMicros(port, plainTarget, 200);
    TripleMicros(port, secureTarget, 200);

    std::vector<double> plainTimes, secureTimes, ratios;
    for (int round = 0; round < rounds; ++round) {
        double plainMicros = 0, secureMicros = 0;
        if (round % 2 == 0) {
            plainMicros = TripleMicros(port, plainTarget, triples);
            secureMicros = TripleMicros(port, secureTarget, triples);
        } else {
            secureMicros = TripleMicros(port, secureTarget, triples);
            plainMicros = TripleMicros(port, plainTarget, triples);
        }
        if (plainMicros < 0 || secureMicros < 0) {
            std::printf("read triple: a request failed in round %d\n", round);
            break;
        }
        plainTimes.push_back(plainMicros);
        secureTimes.push_back(secureMicros);
        ratios.push_back(secureMicros / plainMicros);
    }
    AdsPortCloseEx(port);
    if (!ratios.empty()) {
        std::printf(
            "read triple    plain %7.1f us   secure (PSK) %7.1f us   ratio %.3f (min %.3f, max "
            "%.3f; target <= 1.3)\n",
            Median(plainTimes), Median(secureTimes), Median(ratios),
            *std::min_element(ratios.begin(), ratios.end()),
            *std::max_element(ratios.begin(), ratios.end()));
    }
    secure.Stop();
    plain.Stop();
}

int ConnectTcp(std::uint16_t port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

// Median microseconds of `count` probes (a fresh connection each: TCP, handshake, connect
// message), negative when one failed; the cipher they agreed on.
double ProbeMicros(const unsigned char* netId, int count, std::string& cipher) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const auto began = Clock::now();
        const Ads::SecureProbe probe = Ads::ProbeSecureRoute(netId, 5000ms);
        if (probe.result != 0) {
            std::printf("connect: probe failed: %s\n", probe.detail.c_str());
            return -1.0;
        }
        times.push_back(Micros(Clock::now() - began));
        cipher = probe.cipher;
    }
    return Median(times);
}

void MeasureConnects(const Scratch& scratch, int count) {
    Orvane::Sim::ControllerConfig pskConfig = PskConfig();
    Orvane::Sim::VirtualController psk(pskConfig);
    psk.Start();
    Ads::AddSecureRoute(pskConfig.netId.data(), PskRoute(scratch, psk.SecurePort()));

    std::vector<double> tcpTimes;
    for (int i = 0; i < count; ++i) {
        const auto began = Clock::now();
        const int socket = ConnectTcp(psk.Port());
        tcpTimes.push_back(Micros(Clock::now() - began));
        if (socket >= 0) ::close(socket);
    }
    std::string pskCipher, caCipher;
    const double pskMicros = ProbeMicros(pskConfig.netId.data(), count, pskCipher);

    double caMicros = -1.0;
    if (scratch.Certificate("ca", "") && scratch.Certificate("plc", "ca") &&
        scratch.Certificate("station", "ca")) {
        Orvane::Sim::ControllerConfig caConfig;
        caConfig.netId = {10, 0, 0, 3, 1, 1};
        caConfig.secureEnabled = true;
        caConfig.certFile = scratch.Path("plc.pem");
        caConfig.keyFile = scratch.Path("plc.key");
        caConfig.caFile = scratch.Path("ca.pem");
        Orvane::Sim::VirtualController ca(caConfig);
        ca.Start();
        Ads::SecureRoute route;
        route.host = "127.0.0.1";
        route.tcpPort = ca.SecurePort();
        route.auth = Ads::SecureAuth::SharedCa;
        route.certificateFile = scratch.Path("station.pem");
        route.keyFile = scratch.Path("station.key");
        route.caFile = scratch.Path("ca.pem");
        route.commonName = "plc";
        route.hostName = "station";
        Ads::AddSecureRoute(caConfig.netId.data(), route);
        caMicros = ProbeMicros(caConfig.netId.data(), count, caCipher);
        ca.Stop();
    }
    std::printf(
        "connect        TCP alone %.1f us   secure PSK %.1f us (%s)   secure CA, P-256 %.1f "
        "us (%s)   (medians of %d)\n",
        Median(tcpTimes), pskMicros, pskCipher.c_str(), caMicros, caCipher.c_str(), count);
    psk.Stop();
}

// The first flight of a TLS 1.2 client with a pre-shared key, made once: stuck clients all
// send it and then say nothing more.
std::string ClientHello() {
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_max_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_set_cipher_list(context, "PSK");
    SSL_CTX_set_psk_client_callback(context,
                                    [](SSL*, const char*, char* identity, unsigned int maxIdentity,
                                       unsigned char* key, unsigned int maxKey) -> unsigned int {
                                        if (maxIdentity < 6 || maxKey < 32) return 0;
                                        std::strcpy(identity, "bench");
                                        std::memset(key, 0x11, 32);
                                        return 32;
                                    });
    SSL* ssl = SSL_new(context);
    BIO* in = BIO_new(BIO_s_mem());
    BIO* out = BIO_new(BIO_s_mem());
    SSL_set_bio(ssl, in, out);
    SSL_connect(ssl);
    std::string hello(BIO_ctrl_pending(out), '\0');
    BIO_read(out, hello.data(), static_cast<int>(hello.size()));
    SSL_free(ssl);
    SSL_CTX_free(context);
    return hello;
}

// Opens `count` connections to `port`, each sending `first` (nothing when empty); returns
// them once the controller had time to act on them.
std::vector<int> StuckCrowd(std::uint16_t port, int count, const std::string& first) {
    std::vector<int> sockets;
    for (int i = 0; i < count; ++i) {
        const int socket = ConnectTcp(port);
        if (socket < 0) continue;
        if (!first.empty()) ::send(socket, first.data(), first.size(), MSG_NOSIGNAL);
        sockets.push_back(socket);
    }
    std::this_thread::sleep_for(500ms);
    return sockets;
}

// Connections the controller still holds open: what it sent is read, and no end of stream
// follows.
int StillOpen(const std::vector<int>& sockets) {
    int open = 0;
    for (int socket : sockets) {
        std::array<char, 4096> bytes{};
        ssize_t got = 0;
        while ((got = ::recv(socket, bytes.data(), bytes.size(), MSG_DONTWAIT)) > 0) {
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) ++open;
    }
    return open;
}

// One crowd against a fresh controller, in a process of its own (what an earlier crowd left
// on the heap would hide what this one takes).
void MeasureStuckHandshakes(const Scratch& scratch, bool sendHello) {
    const std::string hello = sendHello ? ClientHello() : "";
    Orvane::Sim::ControllerConfig config = PskConfig();
    Orvane::Sim::VirtualController controller(config);
    controller.Start();
    Ads::AddSecureRoute(config.netId.data(), PskRoute(scratch, controller.SecurePort()));
    std::this_thread::sleep_for(200ms);
    const std::size_t before = StatusKiB("VmRSS:");
    const std::size_t threadsBefore = StatusKiB("Threads:");
    std::vector<int> crowd = StuckCrowd(controller.SecurePort(), 200, hello);
    const std::size_t during = StatusKiB("VmRSS:");
    const std::size_t threads = StatusKiB("Threads:");
    const int held = StillOpen(crowd);
    const Ads::SecureProbe probe = Ads::ProbeSecureRoute(config.netId.data(), 2000ms);
    std::printf(
        "200 stuck %-12s controller holds %3d, RSS +%6zu KiB, threads +%zu, a good "
        "client meanwhile: %s\n",
        sendHello ? "after hello" : "silent", held, during - before, threads - threadsBefore,
        probe.result == 0 ? "connects" : "refused");
    std::fflush(stdout);
    for (int socket : crowd) ::close(socket);
    controller.Stop();
}

}  // namespace

int main(int argc, char** argv) {
    const Scratch scratch;
    if (argc > 2 && std::string(argv[1]) == "--stuck") {
        MeasureStuckHandshakes(scratch, std::string(argv[2]) == "hello");
        return 0;
    }
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
    const int triples = argc > 2 ? std::atoi(argv[2]) : 2000;
    CompareTriples(scratch, rounds, triples);
    MeasureConnects(scratch, 50);
    std::fflush(stdout);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    for (const char* crowd : {"silent", "hello"}) {
        if (std::system(("'" + self + "' --stuck " + crowd).c_str()) != 0) return 1;
    }
    return 0;
}
