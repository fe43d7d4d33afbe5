#pragma once

// One axis of the status snapshot and its decoder, bounded by the bytes given.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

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

// One 24-byte element of the axis section of "Main.machine.aggregateStatus".
AxisState DecodeAxisState(std::span<const std::uint8_t> bytes);
