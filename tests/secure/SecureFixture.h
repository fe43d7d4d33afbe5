#pragma once

// What the Secure ADS tests share: certificates and keys made at test time with the openssl
// program into a temporary folder (none is committed), secret files of mode 600, and a
// virtual controller serving Secure ADS on a free loopback port.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "orvmotion/AdsSecure.h"
#include "sim/VirtualController.h"
#include "support/ChildProcess.h"

namespace OrvTest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs openssl in `folder`; its output, or a test failure when it does not succeed.
inline std::string RunOpenSsl(const fs::path& folder, const std::vector<std::string>& arguments) {
    ChildOptions options;
    options.workingDirectory = folder;
    ChildProcess openssl(ORVMOTION_OPENSSL_PROGRAM, arguments, options);
    const auto exit = openssl.Wait(60s);
    const std::string output = openssl.Output(1s);
    EXPECT_TRUE(exit && exit->normal && exit->code == 0)
        << "openssl " << arguments.front() << ": " << openssl.Errors(1s);
    return output;
}

class Pki {
  public:
    Pki() {
        std::random_device random;
        folder_ = fs::temp_directory_path() / ("orvmotion-pki-" + std::to_string(random()));
        fs::create_directories(folder_);
    }
    ~Pki() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    Pki(const Pki&) = delete;
    Pki& operator=(const Pki&) = delete;

    const fs::path& Folder() const { return folder_; }
    std::string Certificate(const std::string& name) const { return Path(name + ".pem"); }
    std::string Key(const std::string& name) const { return Path(name + ".key"); }

    // A key and a self-signed certificate (a CA's, too) with common name `cn`, and the
    // subject's alternative name when given ("IP:127.0.0.1").
    void SelfSigned(const std::string& name, const std::string& cn,
                    const std::string& altName = "") {
        std::vector<std::string> arguments{
            "req",       "-x509",       "-newkey",
            "ec",        "-pkeyopt",    "ec_paramgen_curve:prime256v1",
            "-nodes",    "-keyout",     name + ".key",
            "-out",      name + ".pem", "-subj",
            "/CN=" + cn, "-days",       "2"};
        if (!altName.empty()) {
            arguments.insert(arguments.end(), {"-addext", "subjectAltName=" + altName});
        }
        RunOpenSsl(folder_, arguments);
        Protect(name + ".key");
    }
    // A key and a certificate signed by the CA `ca`; `expired` puts its validity in 2020.
    void Signed(const std::string& name, const std::string& cn, const std::string& ca,
                bool expired = false) {
        RunOpenSsl(folder_, {"req", "-new", "-newkey", "ec", "-pkeyopt",
                             "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", name + ".key",
                             "-out", name + ".csr", "-subj", "/CN=" + cn});
        Protect(name + ".key");
        if (!expired) {
            RunOpenSsl(folder_,
                       {"x509", "-req", "-in", name + ".csr", "-CA", ca + ".pem", "-CAkey",
                        ca + ".key", "-CAcreateserial", "-out", name + ".pem", "-days", "2"});
            return;
        }
        std::ofstream(folder_ / "ca.cnf") << "[ca]\ndefault_ca=d\n[d]\ndatabase=index.txt\n"
                                             "new_certs_dir=.\nserial=serial\ndefault_md=sha256\n"
                                             "policy=p\nunique_subject=no\n[p]\ncommonName="
                                             "supplied\n";
        std::ofstream(folder_ / "index.txt");
        std::ofstream(folder_ / "serial") << "01\n";
        RunOpenSsl(folder_, {"ca", "-batch", "-config", "ca.cnf", "-cert", ca + ".pem", "-keyfile",
                             ca + ".key", "-in", name + ".csr", "-out", name + ".pem", "-notext",
                             "-startdate", "20200101000000Z", "-enddate", "20200102000000Z"});
    }
    // SHA-256 of the certificate, "AB:CD:...".
    std::string Fingerprint(const std::string& name) const {
        const std::string output = RunOpenSsl(
            folder_, {"x509", "-in", name + ".pem", "-noout", "-fingerprint", "-sha256"});
        const auto equals = output.find('=');
        std::string text = equals == std::string::npos ? "" : output.substr(equals + 1);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text;
    }
    // A file of mode 600 with `content`.
    std::string Secret(const std::string& name, const std::string& content) const {
        std::ofstream(folder_ / name, std::ios::binary) << content;
        Protect(name);
        return Path(name);
    }

  private:
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    void Protect(const std::string& name) const {
        ::chmod((folder_ / name).c_str(), S_IRUSR | S_IWUSR);
    }

    fs::path folder_;
};

inline constexpr const char* kKeyHex =
    "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

}  // namespace OrvTest
