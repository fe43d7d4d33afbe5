#pragma once

// A virtual controller without models on a free loopback port (strict names), with the
// process's link connected to it: a benchmark starts one for its whole run and adds the
// recordings it fetches. Waits up to 5 s for the connection.

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>

#include "orvmotion/AdsRoute.h"
#include "orvmotion/System.h"
#include "sim/VirtualController.h"

namespace OrvBench {

inline std::unique_ptr<Orvane::Sim::VirtualController> StartController() {
    Orvane::Sim::ControllerConfig config;
    config.strictNames = true;
    auto controller = std::make_unique<Orvane::Sim::VirtualController>(config);
    controller->Start();
    return controller;
}

// Connects the process's link to `controller`.
inline void ConnectLink(const Orvane::Sim::VirtualController& controller) {
    using namespace std::chrono_literals;
    auto netId = controller.Config().netId;
    Orvane::Motion::Ads::AddRoute(netId.data(), "127.0.0.1", controller.Port());
    Orvane::Motion::System::GetInstance().SetAddress(netId.data());
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!Orvane::Motion::System::GetInstance().IsConnected() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(2ms);
    }
}

inline std::unique_ptr<Orvane::Sim::VirtualController> StartConnectedController() {
    auto controller = StartController();
    ConnectLink(*controller);
    return controller;
}

// A profile-scan recording of `points` points for `unit`, point i holding i, i+1 ... i+4.
inline void SetCountingProfile(Orvane::Sim::VirtualController& controller, std::uint16_t unit,
                               int points) {
    Orvane::Sim::Recording recording;
    for (int i = 0; i < points; ++i) {
        const double x = i;
        recording.points.push_back({x, x + 1, x + 2, x + 3, x + 4});
    }
    controller.SetRecording(Orvane::Sim::RecordingKind::Profile, unit, std::move(recording));
}

}  // namespace OrvBench
