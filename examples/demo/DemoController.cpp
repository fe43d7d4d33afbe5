/*
 * Starts a virtual controller inside this process and points the library's transport at it. The
 * constructor starts the controller before it adds a route, because the route takes the port the
 * running controller reports. A secure run also makes a key, given to the controller directly and
 * to the route as a file, which the destructor deletes after the stop.
 */
#include "DemoController.h"

#include <orvmotion/AdsRoute.h>
#include <orvmotion/AdsSecure.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

namespace Demo {

namespace {

// 32 random bytes as 64 hex digits: the pre-shared key of this run only.
std::string RandomKey() {
    std::random_device random;
    std::string hex;
    for (int i = 0; i < 32; ++i) {
        char pair[3];
        // The leading zero keeps two digits per byte: 10 gives "0a", never "a".
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(random() & 0xFF));
        hex += pair;
    }
    return hex;
}

// The key in a file only its owner may read, as the library requires of secret files.
void WriteKeyFile(const std::filesystem::path& path, const std::string& key) {
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::remove(path);
    { std::ofstream(path, std::ios::binary); }
    // Narrowed while the file is still empty; reopening it below to write the key keeps this mode.
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::ofstream(path, std::ios::binary) << key;
}

}  // namespace

DemoController::DemoController(bool secure, const std::filesystem::path& keyFolder)
    : secure_(secure) {
    Orvane::Sim::ControllerConfig config;  // 127.0.0.1, a free port, version 1.3.11
    std::string key;
    if (secure_) {
        key = RandomKey();
        config.secureEnabled = true;
        config.pskIdentity = "demo-station";
        config.pskKeyHex = key;
    }
    controller_ = std::make_unique<Orvane::Sim::VirtualController>(config);
    for (auto& model : Orvane::Sim::MakeStandardModels()) controller_->AddModel(std::move(model));
    controller_->Start();
    for (std::size_t i = 0; i < netId_.size(); ++i) netId_[i] = config.netId[i];
    // keyFile_ stays empty on this path, which tells the destructor there is nothing to delete.
    if (!secure_) {
        Orvane::Motion::Ads::AddRoute(netId_.data(), config.listenHost, controller_->Port());
        return;
    }
    keyFile_ = keyFolder / "demo-psk.hex";
    WriteKeyFile(keyFile_, key);
    Orvane::Motion::Ads::SecureRoute route;
    route.host = config.secureHost;
    route.tcpPort = controller_->SecurePort();
    route.pskIdentity = config.pskIdentity;
    route.pskKeyFile = keyFile_.string();
    Orvane::Motion::Ads::AddSecureRoute(netId_.data(), route);
}

DemoController::~DemoController() {
    controller_->Stop();
    if (!keyFile_.empty()) {
        // The error_code overload does not throw; an exception leaving a destructor would end the
        // process.
        std::error_code ignored;
        std::filesystem::remove(keyFile_, ignored);
    }
}

}  // namespace Demo
