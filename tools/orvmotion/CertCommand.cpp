/*
 * Registers the `cert` subcommand, which makes a certificate and key and reports where they went
 * together with the fingerprint. The options fill a shared request during parsing; the stored
 * action later hands that request to MakeStationCertificate and emits the result as JSON and as
 * text. No controller connection is made here.
 */
#include <fmt/format.h>

#include <memory>

#include "Commands.h"
#include "StationCertificate.h"

namespace OrvTool {

void AddCertCommand(CLI::App& app, Tool& tool, Action& action) {
    // Holds the option values from parsing until the action runs, which is after this function has
    // returned, hence the shared ownership.
    auto request = std::make_shared<StationCertificateRequest>();
    Command cert = Command(app).Subcommand(
        "cert",
        "Make this station's self-signed certificate and key for Secure ADS, and print the "
        "certificate's SHA-256 fingerprint");
    cert.Option("--cert-out", request->certificateFile, "New file for the certificate (PEM)")
        .Required();
    cert.Option("--key-out", request->keyFile,
                "New file for the private key (PEM, mode 600; never written over)")
        .Required();
    cert.Option("--common-name", request->commonName,
                "The name in the certificate: the host name this station announces (default: "
                "this computer's name)");
    // The help shows the value the request holds at this moment, so the default is set in the
    // structure and not here.
    cert.Option("--days", request->days, "Days the certificate is valid").ShowDefault();
    cert.OnChosen([&, request] {
        action = [&, request] {
            const StationCertificate made = MakeStationCertificate(*request);
            // The common name comes from the result, not the request: the option may be left out,
            // and then only the result tells which name was used. The key appears by its file name
            // alone; its contents are not printed.
            const nlohmann::json document{{"certificate", request->certificateFile},
                                          {"key", request->keyFile},
                                          {"commonName", made.commonName},
                                          {"days", request->days},
                                          {"fingerprint", made.fingerprint}};
            tool.Emit(document,
                      fmt::format("certificate {} (CN {}, valid {} days)\nkey {} (mode 600: "
                                  "keep it on this station)\nfingerprint SHA256 {}\n",
                                  request->certificateFile, made.commonName, request->days,
                                  request->keyFile, made.fingerprint));
        };
    });
}

}  // namespace OrvTool
