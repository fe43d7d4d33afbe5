#pragma once

// Records the link reads from the controller and the lists of the status snapshot. Each is
// decoded from little-endian bytes by bounded copies, never by casting over a buffer.

#include <array>
#include <cstdint>

// Value of "Main.machine.systemInfo", 102 bytes on the wire.
//   0 u16 (unused)   2 u16 axisCount   4 u16 alignmentCount   6 u16 powerMeterCount
//   8 u16 profileCount   10 char[82] version   92 u16 angleAdjustmentCount
//   94 u16 digitalInputCount   96 u16 digitalOutputCount   98 u16 analogInputCount
//   100 u16 analogOutputCount
struct SystemInfo {
    static constexpr std::size_t kWireSize = 102;
    static constexpr std::size_t kVersionSize = 82;

    std::uint16_t reserved = 0;
    std::uint16_t axisCount = 0;
    std::uint16_t alignmentCount = 0;
    std::uint16_t powerMeterCount = 0;
    std::uint16_t profileCount = 0;
    std::array<char, kVersionSize> version{};
    std::uint16_t angleAdjustmentCount = 0;
    std::uint16_t digitalInputCount = 0;
    std::uint16_t digitalOutputCount = 0;
    std::uint16_t analogInputCount = 0;
    std::uint16_t analogOutputCount = 0;
};

// Counts that bound unit, axis, channel and port numbers; the defaults hold until the
// first connection.
struct UnitCounts {
    std::uint16_t axisCount = 12;
    std::uint16_t analogInputCount = 4;
    std::uint16_t profileCount = 1;
    std::uint16_t alignmentCount = 2;
    std::uint16_t angleAdjustmentCount = 1;
    std::uint16_t digitalInputCount = 2;
    std::uint16_t digitalOutputCount = 2;
    std::uint32_t profilePacketSize = 1000;
    std::uint16_t analogOutputCount = 4;
    std::uint16_t powerMeterCount = 4;
};

// One axis of the status, 24 bytes on the wire: f64 actualPosition, ten byte flags at
// 8..17, six reserved bytes.
struct AxisState {
    static constexpr std::size_t kWireSize = 24;

    double actualPosition = 0.0;
    std::uint8_t servoOn = 0;
    std::uint8_t servoAlarm = 0;
    std::uint8_t moving = 0;
    std::uint8_t originSignal = 0;
    std::uint8_t cwLimitSignal = 0;
    std::uint8_t ccwLimitSignal = 0;
    std::uint8_t stopMark = 0;
    std::uint8_t cwTorqueLimit = 0;
    std::uint8_t ccwTorqueLimit = 0;
    std::uint8_t originReturnSucceeded = 0;
    std::array<std::uint8_t, 6> reserved{};
};

// Stored as received; its meaning depends on the controller version (read by Alignment).
struct PowerMeterInfo {
    static constexpr std::size_t kWireSize = 16;
    std::array<std::uint8_t, kWireSize> bytes{};
};

// 2 bytes on the wire: status and error axis, each a signed byte.
struct AlignmentStatusEntry {
    std::int16_t status = 0;
    std::int32_t errorAxis = 0;
};

struct AngleAdjustmentStatusEntry {
    std::int16_t status = 0;
    std::int32_t errorAxis = 0;
};

// Layout of "Main.machine.aggregateStatus" for the connected controller.
struct StatusLayout {
    std::int32_t totalSize = 0;
    std::array<std::int32_t, 13> sectionSizes{};
    std::int32_t padding1 = 0;
    std::int32_t padding2 = 0;
};
