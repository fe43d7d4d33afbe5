// Secure ADS between the transport and the virtual controller over real loopback TLS: each
// way to authenticate carries AMS, and each refusal is a failed attempt with its own code,
// after which the controller has received no AMS request.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "orvmotion/AdsRoute.h"
#include "orvmotion/AdsSecure.h"
#include "orvmotion/Diagnostics.h"
#include "secure/SecureFixture.h"
#include "support/TestSocket.h"

namespace OrvTest {
namespace {

namespace Ads = Orvane::Motion::Ads;
namespace Diag = Orvane::Motion::Diagnostics;
using Orvane::Sim::ControllerConfig;
using Orvane::Sim::JournalEntry;
using Orvane::Sim::VirtualController;

// Drives the client's secure routes against a VirtualController on 127.0.0.1. A Case pairs a
// function that sets up the controller with one that sets up the route; RunCase applies both,
// reads the system information, probes the route and reports whether the journal holds anything.
// Two table tests feed it, one expecting 0 and the other a particular error code per row. Two more
// tests stand apart: one expects AddSecureRoute to throw on unusable routes with no controller
// running, the other occupies the handshake slots with silent connections before a real client
// arrives.
constexpr const char* kSystemInfo = "Main.machine.systemInfo";

// The certificates every case may use: a CA, the controller's and a station's signed by it,
// a station's signed by another CA, the controller's expired, and self-signed ones.
class Certificates : public Pki {
  public:
    // Signed names its CA by the name given to SelfSigned, so both CAs are made first. The four
    // controller certificates share the common name "plc-1": when one is refused, the cause is its
    // signer, its expiry or its fingerprint, not its name.
    Certificates() {
        SelfSigned("ca", "Test CA");
        SelfSigned("other-ca", "Other CA");
        Signed("plc", "plc-1", "ca");
        Signed("station", "station-7", "ca");
        Signed("plc-other", "plc-1", "other-ca");
        Signed("plc-expired", "plc-1", "ca", true);
        SelfSigned("plc-self", "plc-1");
        SelfSigned("station-self", "station-7");
        Secret("key.hex", kKeyHex);
        // The file ends in a newline while PasswordController uses "Secret-1" without one, so the
        // password case that expects 0 also needs the line end kept out of the key. The same holds
        // for "route-pw" below.
        Secret("password", "Secret-1\n");
        Secret("route-password", "route-pw\n");
    }
};

// RunCase calls the controller function before the controller is built and the route function once
// its port is known. A variant calls one of the shared setups below and then changes only what it
// is about.
struct Case {
    const char* what;
    std::function<void(ControllerConfig&, const Certificates&)> controller;
    std::function<void(Ads::SecureRoute&, const Certificates&)> route;
    // The refusal test compares this with the read's result and with the probe's, so both must
    // report the same code.
    long expected;
};

void PskController(ControllerConfig& config, const Certificates&) {
    config.pskIdentity = "station";
    // The controller gets the key as text and PskRoute gets it as a file; both come from kKeyHex,
    // so they agree unless a case changes one.
    config.pskKeyHex = kKeyHex;
}
void PskRoute(Ads::SecureRoute& route, const Certificates& pki) {
    route.pskIdentity = "station";
    route.pskKeyFile = pki.Folder() / "key.hex";
}
// The key from the password "Secret-1"; the route's identity is "Station".
auto PasswordController(const char* identity) {
    // Captures only the pointer, which stays valid because the callers pass string literals.
    return [identity](ControllerConfig& config, const Certificates&) {
        config.pskIdentity = identity;
        config.pskPassword = "Secret-1";
    };
}
auto PasswordRoute(bool caseSensitive) {
    return [caseSensitive](Ads::SecureRoute& route, const Certificates& pki) {
        route.pskIdentity = "Station";
        route.pskPasswordFile = pki.Folder() / "password";
        // Decides whether "Station" is used as written. With false it works against a controller
        // set to "STATION"; with true it is rejected even by one set to "station".
        route.pskIdentityCaseSensitive = caseSensitive;
    };
}
void CaController(ControllerConfig& config, const Certificates& pki) {
    config.certFile = pki.Certificate("plc");
    config.keyFile = pki.Key("plc");
    config.caFile = pki.Certificate("ca");
}
void CaRoute(Ads::SecureRoute& route, const Certificates& pki) {
    route.auth = Ads::SecureAuth::SharedCa;
    route.certificateFile = pki.Certificate("station");
    route.keyFile = pki.Key("station");
    route.caFile = pki.Certificate("ca");
    // The name expected in the controller's certificate. hostName below is this side's own name,
    // which the controller compares with the station's certificate; a mismatch in either has its
    // own error code.
    route.commonName = "plc-1";
    route.hostName = "station-7";
}
void SelfSignedController(ControllerConfig& config, const Certificates& pki) {
    config.certFile = pki.Certificate("plc-self");
    config.keyFile = pki.Key("plc-self");
    // Pinning goes both ways: the controller lists the station's fingerprint and SelfSignedRoute
    // carries the controller's, as no CA vouches for either.
    config.trustedFingerprints = {pki.Fingerprint("station-self")};
}
void SelfSignedRoute(Ads::SecureRoute& route, const Certificates& pki) {
    route.auth = Ads::SecureAuth::SelfSigned;
    route.certificateFile = pki.Certificate("station-self");
    route.keyFile = pki.Key("station-self");
    route.fingerprint = pki.Fingerprint("plc-self");
}

// Runs one case against a fresh controller: the result of reading the system information,
// and whether the controller received any AMS request.
long RunCase(const Case& c, const Certificates& pki, bool& amsReceived, Ads::SecureProbe& probe) {
    ControllerConfig config;
    config.secureEnabled = true;
    // The configuration has to be complete here, since the controller is built from it on the next
    // line.
    c.controller(config, pki);
    VirtualController controller(config);
    controller.Start();
    Ads::SecureRoute route;
    route.host = "127.0.0.1";
    route.tcpPort = controller.SecurePort();
    c.route(route, pki);
    // No case changes netId, so every run registers its route under the same default one and
    // relies on it taking over from the route of the case before.
    Ads::AddSecureRoute(config.netId.data(), route);
    Ads::SetTimeouts(2000ms, 2000ms);
    const long result = Diag::ReadSystemInfo(config.netId.data()).result;
    probe = Ads::ProbeSecureRoute(config.netId.data(), 2000ms);
    // Read after both the read and the probe, so an AMS request from either one counts, and before
    // the controller is stopped.
    amsReceived = !controller.Journal().empty();
    controller.Stop();
    return result;
}

TEST(SecureTransport, EachWayToAuthenticateCarriesAms) {
    const Certificates pki;
    const Case cases[] = {
        {"PSK with a key", PskController, PskRoute, 0},
        {"PSK from a password, identity in another case", PasswordController("STATION"),
         PasswordRoute(false), 0},
        {"self-signed, fingerprint pinned", SelfSignedController, SelfSignedRoute, 0},
        {"shared CA, common names checked", CaController, CaRoute, 0},
        {"shared CA, no common-name check", CaController,
         [](Ads::SecureRoute& route, const Certificates& p) {
             CaRoute(route, p);
             // With the check off, a hostName that differs from the certificate's "station-7" is
             // accepted too. The refusal table has the opposite: "station-8" with the check left
             // on.
             route.checkCommonName = false;
             route.commonName = "";  // "127.0.0.1" would not match "plc-1"
             route.hostName = "another-name";
         },
         0},
        {"add remote under strict routes",
         [](ControllerConfig& config, const Certificates& p) {
             PskController(config, p);
             // Strict routes alone would refuse this client, as the refusal table shows; it gets
             // in because addRemote registers a route with the user and a password matching
             // routePassword.
             config.strictRoutes = true;
             config.routePassword = "route-pw";
         },
         [](Ads::SecureRoute& route, const Certificates& p) {
             PskRoute(route, p);
             route.addRemote = true;
             route.routeUser = "Administrator";
             route.routePasswordFile = p.Folder() / "route-password";
         },
         0},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so the check below can pass only if RunCase
        // set it.
        bool ams = false;
        Ads::SecureProbe probe;
        // RunCase has finished before the message is put together, so probe.detail is already
        // filled in when a failure prints it.
        EXPECT_EQ(RunCase(c, pki, ams, probe), 0) << c.what << ": " << probe.detail;
        EXPECT_TRUE(ams) << c.what;
        EXPECT_EQ(probe.result, 0) << c.what;
        EXPECT_EQ(probe.protocol, "TLSv1.2") << c.what;
        EXPECT_NE(probe.answerFlags & 0x02u, 0u) << c.what;
    }
}

TEST(SecureTransport, EachRefusalIsAFailedAttemptWithItsOwnCodeAndNoAms) {
    const Certificates pki;
    const auto wrongKey = [](Ads::SecureRoute& route, const Certificates& p) {
        PskRoute(route, p);
        // 64 hex digits make a well-formed key of 32 bytes, so the refusal comes from the key not
        // matching rather than from a file that can't be parsed.
        route.pskKeyFile = p.Secret("wrong.hex", std::string(64, 'f'));
    };
    const Case cases[] = {
        {"wrong PSK", PskController, wrongKey, Ads::kSecureErrPskRejected},
        {"PSK identity kept case-sensitive", PasswordController("station"), PasswordRoute(true),
         Ads::kSecureErrPskRejected},
        {"wrong fingerprint", SelfSignedController,
         [](Ads::SecureRoute& route, const Certificates& p) {
             SelfSignedRoute(route, p);
             // A real fingerprint, but of the station's own certificate, so it has the right form
             // and still can't match the controller's.
             route.fingerprint = p.Fingerprint("station-self");
         },
         Ads::kSecureErrFingerprintMismatch},
        {"controller certificate of another CA",
         [](ControllerConfig& config, const Certificates& p) {
             CaController(config, p);
             // Same common name as "plc" but signed by "other-ca", while the route still trusts
             // only "ca".
             config.certFile = p.Certificate("plc-other");
             config.keyFile = p.Key("plc-other");
         },
         CaRoute, Ads::kSecureErrCertificateUntrusted},
        {"expired controller certificate",
         [](ControllerConfig& config, const Certificates& p) {
             CaController(config, p);
             config.certFile = p.Certificate("plc-expired");
             config.keyFile = p.Key("plc-expired");
         },
         CaRoute, Ads::kSecureErrCertificateExpired},
        {"controller common name", CaController,
         [](Ads::SecureRoute& route, const Certificates& p) {
             CaRoute(route, p);
             route.commonName = "plc-2";
         },
         Ads::kSecureErrCommonNameMismatch},
        {"our common name (answer error 2)", CaController,
         [](Ads::SecureRoute& route, const Certificates& p) {
             CaRoute(route, p);
             route.hostName = "station-8";
         },
         Ads::kSecureErrOurCommonName},
        {"unknown certificate (answer error 3)",
         [](ControllerConfig& config, const Certificates& p) {
             SelfSignedController(config, p);
             // The route is the one that succeeds in the other test; only the controller's empty
             // list makes the station unknown.
             config.trustedFingerprints.clear();
         },
         SelfSignedRoute, Ads::kSecureErrUnknownCertificate},
        {"unknown route user (answer error 4)",
         [](ControllerConfig& config, const Certificates& p) {
             PskController(config, p);
             // The route sends "route-pw", so the password differs. strictRoutes isn't set here: a
             // failed registration is refused even so.
             config.routePassword = "another";
         },
         [](Ads::SecureRoute& route, const Certificates& p) {
             PskRoute(route, p);
             route.addRemote = true;
             route.routeUser = "Administrator";
             route.routePasswordFile = p.Folder() / "route-password";
         },
         Ads::kSecureErrUnknownUser},
        {"no route under strict routes (no AMS allowed)",
         [](ControllerConfig& config, const Certificates& p) {
             PskController(config, p);
             // PskRoute doesn't set addRemote, so the key is accepted but no route exists for the
             // client and AMS stays closed to it.
             config.strictRoutes = true;
         },
         PskRoute, Ads::kSecureErrAmsNotAllowed},
        {"key file readable by others", PskController,
         [](Ads::SecureRoute& route, const Certificates& p) {
             PskRoute(route, p);
             // The right key in a file of its own, so only the 0644 mode set next can cause the
             // refusal, and "key.hex" stays usable for the other cases.
             const std::string open = p.Secret("open.hex", kKeyHex);
             ::chmod(open.c_str(), 0644);
             route.pskKeyFile = open;
         },
         Ads::kSecureErrSecretFile},
        {"key file is a symbolic link", PskController,
         [](Ads::SecureRoute& route, const Certificates& p) {
             PskRoute(route, p);
             const fs::path link = p.Folder() / "link.hex";
             // The link leads to the good key file, which works when named directly, so the link
             // itself is what gets refused.
             fs::create_symlink(p.Folder() / "key.hex", link);
             route.pskKeyFile = link;
         },
         Ads::kSecureErrSecretFile},
    };
    for (const Case& c : cases) {
        // Starts true so that EXPECT_FALSE can't pass unless RunCase wrote the flag.
        bool ams = true;
        Ads::SecureProbe probe;
        EXPECT_EQ(RunCase(c, pki, ams, probe), c.expected) << c.what << ": " << probe.detail;
        EXPECT_FALSE(ams) << c.what;
        EXPECT_EQ(probe.result, c.expected) << c.what;
        EXPECT_FALSE(probe.detail.empty()) << c.what;
        // The detail is meant for people to read, so neither the password nor the key may show up
        // in it, whatever the failure.
        EXPECT_EQ(probe.detail.find("Secret-1"), std::string::npos) << c.what;
        EXPECT_EQ(probe.detail.find(kKeyHex), std::string::npos) << c.what;
        EXPECT_FALSE(Diag::AdsErrorName(c.expected).empty()) << c.what;
    }
}

TEST(SecureTransport, RouteThatCannotWorkIsRefusedWhenGiven) {
    const unsigned char netId[6] = {127, 0, 0, 1, 1, 1};
    struct Bad {
        const char* what;
        std::function<void(Ads::SecureRoute&)> spoil;
    } cases[] = {
        {"no host", [](Ads::SecureRoute& r) { r.host.clear(); }},
        {"port in host", [](Ads::SecureRoute& r) { r.host = "127.0.0.1:8016"; }},
        {"no identity", [](Ads::SecureRoute& r) { r.pskIdentity.clear(); }},
        {"key and password file", [](Ads::SecureRoute& r) { r.pskPasswordFile = "p"; }},
        {"host name over 32 bytes", [](Ads::SecureRoute& r) { r.hostName = std::string(33, 'h'); }},
        {"add remote without user", [](Ads::SecureRoute& r) { r.addRemote = true; }},
        {"short fingerprint",
         [](Ads::SecureRoute& r) {
             r.auth = Ads::SecureAuth::SelfSigned;
             r.certificateFile = r.keyFile = "x";
             // Two bytes, where a SHA-256 fingerprint has 32.
             r.fingerprint = "AB:CD";
         }},
        {"CA route without CA file",
         [](Ads::SecureRoute& r) {
             r.auth = Ads::SecureAuth::SharedCa;
             r.certificateFile = r.keyFile = "x";
         }},
    };
    for (const Bad& c : cases) {
        // A fresh PSK route for each row; spoil then breaks it, so no row inherits damage from the
        // one before.
        Ads::SecureRoute route;
        route.host = "127.0.0.1";
        route.pskIdentity = "station";
        route.pskKeyFile = "key.hex";
        c.spoil(route);
        EXPECT_THROW(Ads::AddSecureRoute(netId, route), std::invalid_argument) << c.what;
    }
}

// Connections of the crowd the controller still holds (each waits up to 20 ms to tell).
std::size_t StillOpen(const std::vector<std::unique_ptr<TestSocket>>& crowd) {
    std::size_t open = 0;
    for (const auto& socket : crowd) {
        std::uint8_t byte = 0;
        // A negative result is taken as nothing received within 20 ms, so the connection still
        // stands; anything else counts as closed.
        if (socket->Receive(&byte, 1, 20ms) < 0) ++open;
    }
    return open;
}

TEST(SecureTransport, StalledHandshakesCannotKeepAClientOut) {
    const Certificates pki;
    ControllerConfig config;
    config.secureEnabled = true;
    config.maxHandshakes = 4;
    PskController(config, pki);
    VirtualController controller(config);
    controller.Start();
    // Three times the cap of connections that never start their handshake.
    std::vector<std::unique_ptr<TestSocket>> crowd;
    for (int i = 0; i < 12; ++i)
        crowd.push_back(std::make_unique<TestSocket>(controller.SecurePort()));
    std::size_t open = crowd.size();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Needs no sleep of its own: each connection still open costs up to 20 ms inside StillOpen, at
    // most 240 ms a round for 12. It stops at 4 or fewer, or after 5 s, when the check below
    // fails.
    while ((open = StillOpen(crowd)) > config.maxHandshakes &&
           std::chrono::steady_clock::now() < deadline) {
    }
    EXPECT_LE(open, config.maxHandshakes)
        << "more connections held in their handshake than the cap";

    Ads::SecureRoute route;
    route.host = "127.0.0.1";
    route.tcpPort = controller.SecurePort();
    PskRoute(route, pki);
    Ads::AddSecureRoute(config.netId.data(), route);
    Ads::SetTimeouts(3000ms, 3000ms);
    EXPECT_EQ(Diag::ReadSystemInfo(config.netId.data()).result, 0)
        << "the stalled crowd kept a client out";
    EXPECT_FALSE(controller.Journal().empty());
    // At most 3 of the 4 stalled connections may remain: the client needed a slot, and one of them
    // had to give way for it.
    EXPECT_LE(StillOpen(crowd), config.maxHandshakes - 1);
    controller.Stop();
}

}  // namespace
}  // namespace OrvTest
