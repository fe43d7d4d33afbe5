#pragma once

// Fixtures for the alignment and power-meter tests: a controller of a chosen version whose
// state the test sets by hand (no models), and helpers to read the records it received.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "orvmotion/Alignment.h"
#include "support/ControllerFixture.h"

namespace AlignTest {

inline constexpr const char* kAlignmentSymbol = "Main.machine.alignmentCommand";
inline constexpr const char* kPowerMeterSymbol = "MAIN.machine.mPowerMeterControlCommand";
inline constexpr const char* kDeviceControlSymbol = "MAIN.machine.mDeviceControlCommand";

template <class T>
T Field(const Orvane::Sim::JournalEntry& entry, std::size_t offset) {
    T value{};
    if (offset + sizeof(T) <= entry.bytes.size()) {
        std::memcpy(&value, entry.bytes.data() + offset, sizeof(T));
    }
    return value;
}

inline std::uint16_t CommandCode(const Orvane::Sim::JournalEntry& entry) {
    return Field<std::uint16_t>(entry, 0);
}

// True when `call` returns true; false while it raises (e.g. before the snapshot shows a
// channel number the test has set).
template <class Call>
bool Holds(Call call) {
    try {
        return call();
    } catch (const std::exception&) {
        return false;
    }
}

class StateFixture : public OrvTest::ControllerFixture {
  protected:
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        OrvTest::ControllerFixture::Configure(config);
        config.versionText = Version();
    }
    bool WithModels() const override { return false; }
    virtual std::string Version() const { return "1.3.11"; }

    std::vector<Orvane::Sim::JournalEntry> Writes(const char* symbol) {
        return Controller().WritesTo(symbol);
    }

    // Servo on for every axis, as the motion model would report it.
    void ServoOnAll() {
        Controller().Modify([](Orvane::Sim::ControllerState& state) {
            for (auto& axis : state.axes) axis.servoOn = true;
        });
    }
};

template <const char* Text>
class VersionFixture : public StateFixture {
  protected:
    std::string Version() const override { return Text; }
};

inline constexpr char kVersion129[] = "1.2.9";
inline constexpr char kVersion130[] = "1.3.0";
inline constexpr char kVersion132[] = "1.3.2";
inline constexpr char kVersion133[] = "1.3.3";
inline constexpr char kVersion1310[] = "1.3.10";

inline Orvane::Motion::Alignment::FlatParameter ValidFlat() {
    Orvane::Motion::Alignment::FlatParameter p;
    p.xAxisID = 1;
    p.yAxisID = 2;
    return p;
}

inline Orvane::Motion::Alignment::FocusParameter ValidFocus() {
    Orvane::Motion::Alignment::FocusParameter p;
    p.xAxisID = 1;
    p.yAxisID = 2;
    p.zAxisID = 3;
    return p;
}

}  // namespace AlignTest
