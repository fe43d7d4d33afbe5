#pragma once

// Fixtures for the stage-motion tests. StaticController runs the virtual controller without
// models, so the axis state a test sets stays as set; SetAxes waits until the link's snapshot
// shows it. Records() returns the bytes of every write to a command variable since the last
// ClearJournal().

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/AdsConnection.h"
#include "sim/ControllerState.h"
#include "support/ControllerFixture.h"
#include "support/LinkProbe.h"

namespace OrvTest {

inline constexpr const char* kAxisCommand = "Main.machine.axisCompCommand";
inline constexpr const char* kGroupCommand = "Main.machine.axis2DCommand";
inline constexpr const char* kStageCommand = "Main.machine.mAxisCommand";

// Flags of one axis as a test sets them; the default is a ready axis at rest.
struct AxisSetup {
    double position = 0.0;
    bool servoOn = true;
    bool alarm = false;
    bool moving = false;
    bool origin = false;
    bool cw = false;
    bool ccw = false;
    bool stopMark = false;
    bool cwTorque = false;
    bool ccwTorque = false;
};

inline AxisSetup SensorFault(AxisSetup setup = {}) {
    setup.origin = setup.cw = setup.ccw = true;
    return setup;
}

inline void Apply(const AxisSetup& setup, Orvane::Sim::SimAxis& axis) {
    axis.position = setup.position;
    axis.servoOn = setup.servoOn;
    axis.servoAlarm = setup.alarm;
    axis.moving = setup.moving;
    axis.originSignal = setup.origin;
    axis.cwLimitSignal = setup.cw;
    axis.ccwLimitSignal = setup.ccw;
    axis.stopMark = setup.stopMark;
    axis.cwTorqueLimit = setup.cwTorque;
    axis.ccwTorqueLimit = setup.ccwTorque;
}

class MotionFixture : public ControllerFixture {
  protected:
    virtual std::string VersionText() const { return "1.3.11"; }

    void Configure(Orvane::Sim::ControllerConfig& config) override {
        ControllerFixture::Configure(config);
        config.versionText = VersionText();
    }

    // Changes the controller's state and waits until the link answers from it.
    void Change(const std::function<void(Orvane::Sim::ControllerState&)>& change) {
        Controller().Modify(change);
        ASSERT_TRUE(WaitUntil([&] { return SnapshotMatches(); }))
            << "the link's snapshot did not follow the controller";
        Controller().ClearJournal();
    }

    // Sets axes by 1-based number; the other axes keep their state.
    void SetAxes(const std::vector<std::pair<std::size_t, AxisSetup>>& axes) {
        Change([&](Orvane::Sim::ControllerState& state) {
            for (const auto& [number, setup] : axes) Apply(setup, state.axes.at(number - 1));
        });
    }

    std::vector<std::vector<std::uint8_t>> Records(const char* symbol) {
        std::vector<std::vector<std::uint8_t>> records;
        for (const auto& entry : Controller().WritesTo(symbol)) records.push_back(entry.bytes);
        return records;
    }

  private:
    // A position that is no number (a case may set one) matches its like.
    static bool SamePosition(double got, double want) {
        return got == want || (std::isnan(got) && std::isnan(want));
    }

    bool SnapshotMatches() {
        auto& link = AdsConnection::GetInstance();
        const auto state = Controller().Snapshot();
        const bool codes = link.IsVersionAtLeast({1, 3, 0});
        if (link.IsEmergencyAsserted() != state.emergency) return false;
        for (std::size_t i = 0; i < state.axes.size(); ++i) {
            const auto& want = state.axes[i];
            const AxisState got = OrvTest::AxisStateOf(i + 1);
            const bool same =
                SamePosition(got.actualPosition, want.position) &&
                (got.servoOn != 0) == want.servoOn && (got.servoAlarm != 0) == want.servoAlarm &&
                (got.moving != 0) == want.moving && (got.originSignal != 0) == want.originSignal &&
                (got.cwLimitSignal != 0) == want.cwLimitSignal &&
                (got.ccwLimitSignal != 0) == want.ccwLimitSignal &&
                (got.stopMark != 0) == want.stopMark &&
                (got.cwTorqueLimit != 0) == want.cwTorqueLimit &&
                (got.ccwTorqueLimit != 0) == want.ccwTorqueLimit &&
                (got.originReturnSucceeded != 0) == want.originReturnSucceeded;
            if (!same) return false;
            if (codes &&
                (OrvTest::AxisCodeOf(i + 1) != want.axisCodeOverride.value_or(want.axisCode) ||
                 OrvTest::GroupCodeOf(i + 1) != want.axis2DCodeOverride.value_or(want.axis2DCode) ||
                 OrvTest::StageCodeOf(i + 1) !=
                     want.axis3DCodeOverride.value_or(want.axis3DCode))) {
                return false;
            }
        }
        return true;
    }
};

// The controller keeps the state a test sets: no models run.
class StaticController : public MotionFixture {
  protected:
    bool WithModels() const override { return false; }
};

class StaticLegacyController : public StaticController {
  protected:
    std::string VersionText() const override { return "1.2.9"; }
};

}  // namespace OrvTest
