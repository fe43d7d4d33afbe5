/*
 * Makes no key or certificate: a call ends in a ToolError that points to the manual openssl
 * commands.
 */
#include "StationCertificate.h"
#include "ToolError.h"

namespace OrvTool {

StationCertificate MakeStationCertificate(const StationCertificateRequest&) {
    throw ToolError(kExitUsage, "NotBuilt",
                    "cert is not part of this build: it was built without OpenSSL (the openssl "
                    "commands in docs/secure-ads.md make the same files)");
}

}  // namespace OrvTool
