#pragma once

// A station's own certificate for Secure ADS: a new P-256 key and a self-signed certificate
// made with OpenSSL, written to files that did not exist before (the key readable by its
// owner only), and the certificate's SHA-256 fingerprint to confirm on the controller.
// StationCertificatePosix.cpp; the Windows build has no OpenSSL and says so.

#include <string>

namespace OrvTool {

struct StationCertificateRequest {
    std::string commonName;  // the host name the station announces; empty: this computer's
    int days = 3650;         // validity from now
    std::string certificateFile;
    std::string keyFile;
};

struct StationCertificate {
    std::string commonName;
    std::string fingerprint;  // SHA-256, "AB:CD:..."
};

// Makes and writes both files. Raises a ToolError naming the file that exists already or
// cannot be written (nothing is left half written).
StationCertificate MakeStationCertificate(const StationCertificateRequest& request);

}  // namespace OrvTool
