#pragma once

// The global options of a Secure ADS route (--secure and what goes with it), and the library
// route they make.

#include <CLI/CLI.hpp>
#include <string>

#include "Address.h"
#include "orvmotion/AdsSecure.h"

namespace OrvTool {

struct SecureOptions {
    bool enabled = false;
    std::string pskIdentity;
    std::string pskPasswordFile;
    std::string pskKeyFile;
    std::string certificateFile;
    std::string keyFile;
    std::string caFile;
    std::string fingerprint;
    std::string commonName;
    bool noCommonNameCheck = false;
    std::string hostName;
};

void AddSecureOptions(CLI::App& app, SecureOptions& options);

// The route for `route`'s host and port; raises a usage error for options that do not make
// one way to authenticate (or that are given without --secure).
Orvane::Motion::Ads::SecureRoute MakeSecureRoute(const SecureOptions& options, const Route& route);

// What a secure connection's way to authenticate is, for messages.
std::string SecureAuthName(Orvane::Motion::Ads::SecureAuth auth);

}  // namespace OrvTool
