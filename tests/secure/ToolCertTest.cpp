// `orvmotion cert` makes a station's certificate that the virtual controller, told its
// fingerprint, lets in over Secure ADS (and refuses untold), with the key private to its
// owner and no file ever written over.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "secure/SecureFixture.h"
#include "tool/ToolRunner.h"

namespace OrvTest {
namespace {

using Orvane::Sim::ControllerConfig;
using Orvane::Sim::VirtualController;

// Runs the orvmotion program as a separate process to make station certificates, then tries them
// on a VirtualController. MakeCertificate writes to the paths Pki gives for a name, so Pki can
// look up the certificate, key and fingerprint by that name afterwards, and SecureStatus connects
// with such a pair. One test follows a certificate from its making to being let in or refused; the
// other checks that an existing file or link stops the making. Mode returns the nine permission
// bits, or 0 if stat fails.
unsigned Mode(const fs::path& path) {
    struct stat facts {};
    return ::stat(path.c_str(), &facts) == 0 ? facts.st_mode & 0777 : 0;
}

ToolResult MakeCertificate(const Pki& pki, const std::string& name) {
    return RunProgram(ORVMOTION_TOOL_PATH,
                      {"--json", "cert", "--cert-out", pki.Certificate(name), "--key-out",
                       pki.Key(name), "--common-name", name, "--days", "30"});
}

// `status` over Secure ADS with the station's certificate, the controller's pinned.
ToolResult SecureStatus(const Pki& pki, const std::string& station, const ControllerConfig& config,
                        std::uint16_t port, const char* timeoutMs) {
    // Joins the bytes with dots, so 127, 0, 0, 1, 1, 1 becomes "127.0.0.1.1.1"; the dot is left
    // out while the text is still empty.
    std::string netId;
    for (const auto byte : config.netId) netId += (netId.empty() ? "" : ".") + std::to_string(byte);
    // Pins the certificate called "plc", so the caller must have made it in the same Pki first.
    return RunProgram(ORVMOTION_TOOL_PATH,
                      {"--net-id", netId, "--route", "127.0.0.1:" + std::to_string(port),
                       "--secure", "--cert", pki.Certificate(station), "--key", pki.Key(station),
                       "--fingerprint", pki.Fingerprint("plc"), "--timeout", timeoutMs, "status"});
}

TEST(ToolCert, TheControllerLetsInTheStationWhoseFingerprintItWasTold) {
    Pki pki;
    pki.SelfSigned("plc", "plc-1");
    const ToolResult made = MakeCertificate(pki, "station-7");
    // Stops here on failure, as the JSON parse below would throw on output that isn't a document.
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const auto document = nlohmann::json::parse(made.out);
    const std::string fingerprint = document.at("fingerprint");
    EXPECT_EQ(fingerprint, pki.Fingerprint("station-7")) << "not the file's SHA-256";
    EXPECT_EQ(Mode(pki.Key("station-7")), 0600u);
    EXPECT_EQ(Mode(pki.Certificate("station-7")), 0644u);
    const std::string subject =
        RunOpenSsl(pki.Folder(), {"x509", "-in", "station-7.pem", "-noout", "-subject", "-ext",
                                  "basicConstraints,extendedKeyUsage"});
    EXPECT_NE(subject.find("CN = station-7"), std::string::npos) << subject;
    EXPECT_NE(subject.find("CA:FALSE"), std::string::npos) << subject;
    EXPECT_NE(subject.find("TLS Web Client Authentication"), std::string::npos) << subject;
    // Made the same way as station-7 but never added to trustedFingerprints, so the refusal
    // further down can only come from the missing fingerprint.
    ASSERT_EQ(MakeCertificate(pki, "station-8").exitCode, 0);

    ControllerConfig config;
    config.secureEnabled = true;
    config.certFile = pki.Certificate("plc");
    config.keyFile = pki.Key("plc");
    config.trustedFingerprints = {fingerprint};
    VirtualController controller(config);
    controller.Start();
    const ToolResult status =
        SecureStatus(pki, "station-7", config, controller.SecurePort(), "5000");
    EXPECT_EQ(status.exitCode, 0) << status.err;
    EXPECT_FALSE(controller.Journal().empty()) << "no AMS request reached the controller";

    // Drops the requests station-7 left behind; without this the empty-journal check after the
    // refusal would fail.
    controller.ClearJournal();
    const ToolResult untold =
        SecureStatus(pki, "station-8", config, controller.SecurePort(), "1000");
    EXPECT_NE(untold.exitCode, 0);
    EXPECT_NE(untold.err.find("SecureUnknownCertificate"), std::string::npos) << untold.err;
    EXPECT_TRUE(controller.Journal().empty());
    controller.Stop();
}

TEST(ToolCert, NoFileIsWrittenOverNorALinkFollowed) {
    Pki pki;
    // Only the key exists beforehand, so the tool has to refuse although the certificate's path is
    // free.
    const std::string kept = pki.Secret("station.key", "the key to keep\n");
    ToolResult made = MakeCertificate(pki, "station");
    EXPECT_EQ(made.exitCode, 2);
    EXPECT_NE(made.err.find("exists already"), std::string::npos) << made.err;
    std::ifstream key(kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(key), {}), "the key to keep\n");
    // A refusal must leave no half of the pair behind: no certificate without its key.
    EXPECT_FALSE(fs::exists(pki.Certificate("station"))) << "the certificate was left alone";

    // A link to a file not there yet is not followed to make it.
    fs::create_symlink(pki.Folder() / "elsewhere.key", pki.Key("linked"));
    made = MakeCertificate(pki, "linked");
    EXPECT_EQ(made.exitCode, 2);
    // fs::exists follows links, so it would become true here if the tool had written the key
    // through the link.
    EXPECT_FALSE(fs::exists(pki.Folder() / "elsewhere.key"));
    EXPECT_FALSE(fs::exists(pki.Certificate("linked")));
}

}  // namespace
}  // namespace OrvTest
