/*
 * Declares the Secure ADS options and turns the parsed values into the library's route.
 * AddSecureOptions binds each option to a member of SecureOptions, which must therefore outlive
 * the parse, and MakeSecureRoute reads them afterwards. ChooseAuth settles on one way to
 * authenticate or raises a usage error. Passwords, keys and certificates are handled here as file
 * paths; their contents are not read.
 */
#include "SecureOptions.h"

#include <fmt/format.h>

#include <stdexcept>

#include "ToolError.h"

namespace OrvTool {

namespace Ads = Orvane::Motion::Ads;

void AddSecureOptions(CLI::App& app, SecureOptions& options) {
    const char* group = "Secure ADS (TLS on port 8016; docs/secure-ads.md)";
    app.add_flag("--secure", options.enabled,
                 "Reach the controller over Secure ADS; --route's port defaults to 8016")
        ->group(group);
    app.add_option("--psk-identity", options.pskIdentity, "Pre-shared key: the identity")
        ->group(group);
    app.add_option("--psk-password-file", options.pskPasswordFile,
                   "Pre-shared key: file with the password it is derived from (mode 600)")
        ->group(group);
    app.add_option("--psk-key-file", options.pskKeyFile,
                   "Pre-shared key: file with the key as 64 hex digits (mode 600)")
        ->group(group);
    app.add_option("--cert", options.certificateFile, "This station's certificate (PEM)")
        ->group(group);
    app.add_option("--key", options.keyFile, "Its private key (PEM, mode 600)")->group(group);
    app.add_option("--ca", options.caFile, "Shared CA: the CA certificate (PEM)")->group(group);
    app.add_option("--fingerprint", options.fingerprint,
                   "Self-signed: the controller's certificate's SHA-256 fingerprint")
        ->group(group);
    app.add_option("--common-name", options.commonName,
                   "Shared CA: the controller's expected common name (default: the host)")
        ->group(group);
    app.add_flag("--no-cn-check", options.noCommonNameCheck,
                 "Shared CA: check no common name, neither the controller's nor ours")
        ->group(group);
    app.add_option("--host-name", options.hostName,
                   "Secure: the host name this station announces (default: its name)")
        ->group(group);
}

namespace {

// An option counts as given when its string is not empty or its flag is set. A new option must be
// added here as well, or it would be silently ignored without --secure.
bool AnyGiven(const SecureOptions& o) {
    return !o.pskIdentity.empty() || !o.pskPasswordFile.empty() || !o.pskKeyFile.empty() ||
           !o.certificateFile.empty() || !o.keyFile.empty() || !o.caFile.empty() ||
           !o.fingerprint.empty() || !o.commonName.empty() || o.noCommonNameCheck ||
           !o.hostName.empty();
}

// The identity alone marks the pre-shared key way, while either --cert or --key marks the
// certificate way.
Ads::SecureAuth ChooseAuth(const SecureOptions& o) {
    const bool psk = !o.pskIdentity.empty();
    const bool certificate = !o.certificateFile.empty() || !o.keyFile.empty();
    // Equality catches both mistakes at once: neither way chosen (false, false) and both chosen
    // (true, true). A --psk-password-file without an identity counts as neither.
    if (psk == certificate) {
        throw UsageError(
            "--secure needs one way to authenticate: --psk-identity with --psk-password-file "
            "(or --psk-key-file), or --cert and --key with --fingerprint or --ca");
    }
    if (psk) return Ads::SecureAuth::PresharedKey;
    // The same test again: exactly one of fingerprint and CA may be given, since each stands for a
    // different kind of trust.
    if (o.fingerprint.empty() == o.caFile.empty()) {
        throw UsageError("--cert and --key need --fingerprint (self-signed) or --ca (shared CA)");
    }
    // Exactly one of the two is set by now, so an empty fingerprint means a CA file was given.
    return o.fingerprint.empty() ? Ads::SecureAuth::SharedCa : Ads::SecureAuth::SelfSigned;
}

}  // namespace

std::string SecureAuthName(Ads::SecureAuth auth) {
    switch (auth) {
        case Ads::SecureAuth::PresharedKey:
            return "pre-shared key";
        case Ads::SecureAuth::SelfSigned:
            return "self-signed certificate, pinned fingerprint";
        case Ads::SecureAuth::SharedCa:
            return "certificate of a shared CA";
    }
    // Reached just for a value that none of the cases names.
    return "";
}

Ads::SecureRoute MakeSecureRoute(const SecureOptions& options, const Route& route) {
    if (!options.enabled) {
        if (AnyGiven(options)) throw UsageError("the Secure ADS options need --secure");
        // Without --secure the result is a default-constructed route, and the host and port are
        // not copied into it.
        return {};
    }
    Ads::SecureRoute secure;
    secure.host = route.host;
    // Taken as it stands, so a default port must already have been filled in by whoever made
    // `route`.
    secure.tcpPort = route.port;
    // Raises the usage error for a missing or doubled method before the route is handed out. The
    // members of the methods not chosen are still copied below, so `auth` is what tells them
    // apart.
    secure.auth = ChooseAuth(options);
    secure.pskIdentity = options.pskIdentity;
    secure.pskPasswordFile = options.pskPasswordFile;
    secure.pskKeyFile = options.pskKeyFile;
    secure.certificateFile = options.certificateFile;
    secure.keyFile = options.keyFile;
    secure.caFile = options.caFile;
    secure.fingerprint = options.fingerprint;
    secure.commonName = options.commonName;
    // The option is worded as a negative and the route's member as a positive: --no-cn-check gives
    // false, its absence true.
    secure.checkCommonName = !options.noCommonNameCheck;
    secure.hostName = options.hostName;
    return secure;
}

}  // namespace OrvTool
