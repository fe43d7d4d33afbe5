#pragma once

// The three motion command records as the controller reads them (little-endian). Short
// writes decode what arrived; missing fields read as zero.

#include <array>
#include <cstdint>
#include <span>

namespace Orvane::Sim {

// "Main.machine.axisCompCommand", 16 bytes: 0 u16 code, 2 u16 axis, 8 f64 value.
struct AxisCommandRecord {
    std::uint16_t code = 0;
    std::uint16_t axis = 0;  // 1-based
    double value = 0.0;
};

// "Main.machine.axis2DCommand", 24 bytes: 0 u16 code, 2 u16 group, 4 u16 main axis,
// 6 u16 sub axis, 8 f64 first, 16 f64 second.
struct GroupCommandRecord {
    std::uint16_t code = 0;
    std::uint16_t group = 0;  // 1-based
    std::uint16_t mainAxis = 0;
    std::uint16_t subAxis = 0;
    double first = 0.0;
    double second = 0.0;
};

// "Main.machine.mAxisCommand": 0 u16 code, 2 u16 fixed word, 4 u16 stage, 6/8/10 u16 axes,
// 16/24/32 f64 values; 42-byte layout (from 1.3.2) adds 12 i16 param2, 14 i16 param3,
// 40 u16 param1.
struct StageCommandRecord {
    std::uint16_t code = 0;
    std::uint16_t fixedWord = 0;
    std::uint16_t stage = 0;  // 1-based
    std::array<std::uint16_t, 3> axes{};
    std::array<double, 3> values{};
    std::uint16_t motionParam1 = 0;
    std::int16_t motionParam2 = 0;
    std::int16_t motionParam3 = 0;
};

AxisCommandRecord DecodeAxisCommand(std::span<const std::uint8_t> bytes);
GroupCommandRecord DecodeGroupCommand(std::span<const std::uint8_t> bytes);
StageCommandRecord DecodeStageCommand(std::span<const std::uint8_t> bytes);

}  // namespace Orvane::Sim
