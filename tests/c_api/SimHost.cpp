/*
 * Hosts a simulated controller inside the test process and lets C code drive and inspect it
 * through plain functions. sim_start builds one instance and publishes it in a global pointer, the
 * calls that need it look it up there, and sim_stop destroys it. Tests change its state directly,
 * or read back the writes, positions and recordings it holds. The lock covers the pointer only, so
 * a test must not stop or restart the controller while another call is using it.
 */
#include "SimHost.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "sim/StandardModels.h"
#include "sim/VirtualController.h"
#include "sim/alignment/OpticalSetup.h"

namespace {

using Orvane::Sim::ControllerState;
using Orvane::Sim::RecordingKind;

std::mutex hostMutex;
std::unique_ptr<Orvane::Sim::VirtualController> controller;

// The lock is released on return, so the reference holds only until sim_stop or the next
// sim_start. Terminating ends the test at once, where a C caller could not handle an exception.
Orvane::Sim::VirtualController& Controller() {
    std::lock_guard lock(hostMutex);
    if (!controller) std::terminate();  // a test that forgot sim_start
    return *controller;
}

}  // namespace

extern "C" {

int32_t sim_start(const char* version, int32_t with_models) {
    // Exceptions must not pass into the C callers, so a failed start becomes the result 1.
    try {
        Orvane::Sim::ControllerConfig config;
        config.strictNames = true;
        config.udpEnabled = true;
        config.routePassword = SIM_ROUTE_PASSWORD;
        // A null version keeps the default of the configuration.
        if (version != nullptr) config.versionText = version;
        auto started = std::make_unique<Orvane::Sim::VirtualController>(config);
        if (with_models != 0) {
            for (auto& model : Orvane::Sim::MakeStandardModels()) {
                started->AddModel(std::move(model));
            }
        }
        started->Start();
        // Published only after the models are added and Start has succeeded, so a failed start
        // leaves the previous pointer as it was.
        std::lock_guard lock(hostMutex);
        controller = std::move(started);
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

void sim_stop(void) {
    std::unique_ptr<Orvane::Sim::VirtualController> stopped;
    {
        // The pointer is moved out under the lock and destroyed after its release, so teardown
        // never runs with the mutex held. A second stop finds null and does nothing.
        std::lock_guard lock(hostMutex);
        stopped = std::move(controller);
    }
    // Gone before the exit, while the models' registries still stand.
    stopped.reset();
}

uint16_t sim_port(void) {
    return Controller().Port();
}

uint16_t sim_udp_port(void) {
    return Controller().UdpPort();
}

void sim_net_id(uint8_t* net_id) {
    const auto& id = Controller().Config().netId;
    // The caller provides room for the whole id; the C tests pass six bytes.
    std::copy(id.begin(), id.end(), net_id);
}

void sim_go_offline(void) {
    Controller().GoOffline();
}

// Sets the flags in the controller's state, so a test needs no servo command through the library.
void sim_servo_on_all(void) {
    Controller().Modify([](ControllerState& state) {
        for (auto& axis : state.axes) axis.servoOn = true;
    });
}

void sim_set_optimum(double x, double y, double z) {
    Controller().Modify([&](ControllerState& state) {
        // A fresh setup is built on each call, so everything except the optimum returns to its
        // default.
        Orvane::Sim::OpticalSetup setup;
        setup.optimum = {x, y, z};
        Orvane::Sim::SetOpticalSetup(state, setup);
    });
}

double sim_axis_position(uint32_t axis) {
    // Axes count from 1, so axis 1 reads element 0. Axis 0 wraps to a huge index, which at()
    // rejects.
    return Controller().Snapshot().axes.at(axis - 1).position;
}

void sim_sleep_ms(int32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

size_t sim_request_count(void) {
    return Controller().Journal().size();
}

size_t sim_write_count(const char* name) {
    return Controller().WritesTo(name).size();
}

// Copies at most the capacity but returns the full length, so a result above the capacity means a
// shortened copy. With no write it returns 0 and leaves the buffer untouched.
size_t sim_last_write(const char* name, uint8_t* bytes, size_t capacity) {
    const auto writes = Controller().WritesTo(name);
    if (writes.empty()) return 0;
    const auto& last = writes.back().bytes;
    std::memcpy(bytes, last.data(), std::min(capacity, last.size()));
    return last.size();
}

size_t sim_recording_points(int32_t kind) {
    size_t points = 0;
    Controller().WithContext([&](Orvane::Sim::SimContext& context) {
        points = context.GetRecording(static_cast<RecordingKind>(kind), 1).points.size();
    });
    return points;
}

int32_t sim_recording_point(int32_t kind, size_t index, double* values) {
    // Stays 1 unless the point exists; an index past the end returns early and leaves the values
    // unwritten.
    int32_t result = 1;
    Controller().WithContext([&](Orvane::Sim::SimContext& context) {
        const auto recording = context.GetRecording(static_cast<RecordingKind>(kind), 1);
        if (index >= recording.points.size()) return;
        std::copy(recording.points[index].begin(), recording.points[index].end(), values);
        result = 0;
    });
    return result;
}

void sim_set_recording(int32_t kind, size_t points) {
    Orvane::Sim::Recording recording;
    recording.headerValues = {1, 2, 3, 4, 5};
    for (size_t i = 0; i < points; ++i) {
        std::array<double, 5> point{};
        // Each value encodes its place: point 2 holds 20, 21, 22, 23 and 24, so a swapped or
        // skipped value shows up in a comparison.
        for (size_t j = 0; j < 5; ++j) point[j] = static_cast<double>(i * 10 + j);
        recording.points.push_back(point);
    }
    Controller().SetRecording(static_cast<RecordingKind>(kind), 1, std::move(recording));
}

}  // extern "C"
