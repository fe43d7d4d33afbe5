#pragma once

// A virtual controller on a free loopback port with the link connected to it. Each test
// runs in its own process, so the one link of the process belongs to that test.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "orvmotion/AdsRoute.h"
#include "orvmotion/System.h"
#include "sim/VirtualController.h"

namespace OrvTest {

using namespace std::chrono_literals;

// Polls `condition` until it holds or `limit` passes; returns its last value.
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit = 5000ms) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return condition();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

class ControllerFixture : public ::testing::Test {
  protected:
    // Change the controller before it starts. Strict names pin "Main." against "MAIN.".
    virtual void Configure(Orvane::Sim::ControllerConfig& config) { config.strictNames = true; }
    // Whether the controller runs its feature models (motion, searches, I/O).
    virtual bool WithModels() const { return true; }
    // Whether SetUp connects the link (tests of the link's start-up say no).
    virtual bool ConnectOnSetUp() const { return true; }

    void SetUp() override {
        Orvane::Sim::ControllerConfig config;
        Configure(config);
        controller_ = std::make_unique<Orvane::Sim::VirtualController>(config);
        if (WithModels()) {
            for (auto& model : Orvane::Sim::MakeStandardModels()) {
                controller_->AddModel(std::move(model));
            }
        }
        controller_->Start();
        netId_ = config.netId;
        Orvane::Motion::Ads::AddRoute(netId_.data(), "127.0.0.1", controller_->Port());
        if (ConnectOnSetUp()) {
            Orvane::Motion::System::GetInstance().SetAddress(netId_.data());
            ASSERT_TRUE(WaitUntil([] {
                return Orvane::Motion::System::GetInstance().IsConnected();
            })) << "the link did not connect to the virtual controller";
        }
    }

    void TearDown() override {
        if (controller_) controller_->Stop();
    }

    Orvane::Sim::VirtualController& Controller() { return *controller_; }
    unsigned char* NetId() { return netId_.data(); }

  private:
    std::unique_ptr<Orvane::Sim::VirtualController> controller_;
    std::array<unsigned char, 6> netId_{};
};

}  // namespace OrvTest
