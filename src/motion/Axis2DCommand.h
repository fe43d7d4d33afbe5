#pragma once

// The two-axis command record and the group target-position array.

#include <array>
#include <cstdint>

class AdsConnection;

inline constexpr const char* kAxis2DCommandSymbol = "Main.machine.axis2DCommand";
inline constexpr const char* kAxis2DTargetSymbol = "Main.machine.axis2DTargetPosition";

using Axis2DRecord = std::array<std::uint8_t, 24>;

// Offsets: 0 u16 code, 2 u16 group number, 4 u16 main axis, 6 u16 sub axis (numbers as their
// low 16 bits), 8 f64 first value, 16 f64 second value.
Axis2DRecord EncodeAxis2DCommand(std::uint16_t code, std::uint32_t groupNumber,
                                 std::uint32_t mainAxis, std::uint32_t subAxis, double first,
                                 double second);

// Writes the record to the controller; never raises, reports nothing.
void SendAxis2DCommand(AdsConnection& link, std::uint16_t code, std::uint32_t groupNumber,
                       std::uint32_t mainAxis, std::uint32_t subAxis, double first, double second);

// Main and sub target of group `groupNumber` (1-based) from the controller's array of
// systemInfo.axisCount pairs. Raises std::runtime_error("Exception : argument out of range")
// before any traffic for a number outside the array, AdsException when the read fails.
std::array<double, 2> ReadAxis2DTargetPosition(AdsConnection& link, std::uint64_t groupNumber);
