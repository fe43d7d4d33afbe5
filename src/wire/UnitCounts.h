#pragma once

// The controller's counts as the link bounds unit, axis, channel and port numbers by them.

#include <cstdint>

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
