/*
 * Starts a controller on a port the system picks and connects a client to the port the controller
 * reports, which is why Port() is asked only after Start(). StartController() has to run before
 * the accessors and NewClient(), since they dereference what it creates. The byte helpers serve
 * tests that build or read raw data.
 */
#pragma once

// A virtual controller on a free loopback port and a raw client connected to it.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "sim/AmsTestClient.h"
#include "sim/VirtualController.h"

namespace OrvTest {

class SimFixture : public ::testing::Test {
  protected:
    void StartController(Orvane::Sim::ControllerConfig config = {}) {
        config.listenHost = "127.0.0.1";
        config.listenPort = 0;
        controller_ = std::make_unique<Orvane::Sim::VirtualController>(config);
        controller_->Start();
        client_ = std::make_unique<AmsTestClient>(controller_->Port());
        client_->targetNetId = config.netId;
    }
    void TearDown() override {
        // The client goes first. The controller is stopped but not destroyed, and a test that
        // never started one passes through.
        client_.reset();
        if (controller_) controller_->Stop();
    }
    // Destroys the controller, which closes its record file (Windows removes no open file).
    void EndController() {
        client_.reset();
        controller_.reset();
    }
    Orvane::Sim::VirtualController& Controller() { return *controller_; }
    AmsTestClient& Client() { return *client_; }
    std::unique_ptr<AmsTestClient> NewClient() {
        auto client = std::make_unique<AmsTestClient>(controller_->Port());
        client->targetNetId = controller_->Config().netId;
        return client;
    }

  private:
    std::unique_ptr<Orvane::Sim::VirtualController> controller_;
    std::unique_ptr<AmsTestClient> client_;
};

// Reads in host byte order and gives zero when the value would reach past the end: four bytes at
// offset 8 need a vector of at least 12.
template <class T>
T ValueAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    T value{};
    if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

inline std::vector<std::uint8_t> BytesOf(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (const int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

}  // namespace OrvTest
