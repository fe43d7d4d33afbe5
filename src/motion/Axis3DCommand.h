#pragma once

// The stage command record (two layouts by controller version) and the stage
// target-position array.

#include <array>
#include <cstdint>

class AdsConnection;

inline constexpr const char* kAxis3DCommandSymbol = "Main.machine.mAxisCommand";
inline constexpr const char* kAxis3DTargetSymbol = "Main.machine.mAxis3DTargetPosition";

struct Axis3DCommand {
    std::uint16_t code = 0;
    std::uint16_t fixedWord = 0;
    std::uint32_t stageIndex = 0;
    std::array<std::uint32_t, 3> axes{};
    std::array<double, 3> values{};
    std::uint16_t motionParam1 = 0;
    std::int16_t motionParam2 = 0;
    std::int16_t motionParam3 = 0;
};

using Axis3DRecord = std::array<std::uint8_t, 42>;
using Axis3DLegacyRecord = std::array<std::uint8_t, 40>;

// From controller version 1.3.2. Offsets: 0 u16 code, 2 u16 fixed word, 4 u16 stage index,
// 6/8/10 u16 X/Y/Z axis (numbers as their low 16 bits), 12 i16 motion parameter 2,
// 14 i16 motion parameter 3, 16/24/32 f64 values, 40 u16 motion parameter 1.
Axis3DRecord EncodeAxis3DCommand(const Axis3DCommand& command);
// Before 1.3.2: offsets 0..11 as above, 12..15 zero, 16/24/32 f64 values; no motion parameters.
Axis3DLegacyRecord EncodeAxis3DLegacyCommand(const Axis3DCommand& command);

// Writes the layout of the connected controller's version; never raises, reports nothing.
void SendAxis3DCommand(AdsConnection& link, const Axis3DCommand& command);

// X, Y, Z targets of stage `stageIndex` (1-based) from the controller's array of
// systemInfo.axisCount triples. Raises std::runtime_error("Exception : argument out of range")
// before any traffic for an index outside the array, AdsException when the read fails.
std::array<double, 3> ReadAxis3DTargetPosition(AdsConnection& link, std::uint64_t stageIndex);
