#pragma once

// The axis command record and the axis target-position array.

#include <array>
#include <cstdint>

class AdsConnection;

inline constexpr const char* kAxisComponentsCommandSymbol = "Main.machine.axisCompCommand";
inline constexpr const char* kAxisComponentsTargetSymbol =
    "Main.machine.axisComponentsTargetPosition";

using AxisComponentsRecord = std::array<std::uint8_t, 16>;

// Offsets: 0 u16 code, 2 u16 axis number (low 16 bits), 4..7 left unwritten (zero),
// 8 f64 value.
AxisComponentsRecord EncodeAxisComponentsCommand(std::uint16_t code, std::uint32_t axisNumber,
                                                 double value);

// Writes the record to the controller; never raises, reports nothing.
void SendAxisComponentsCommand(AdsConnection& link, std::uint16_t code, std::uint32_t axisNumber,
                               double value);

// The commanded target of `axisNumber` (1-based) from the controller's array of
// systemInfo.axisCount doubles. Raises std::runtime_error("Exception : argument out of range")
// before any traffic for a number outside the array, AdsException when the read fails.
double ReadAxisComponentsTargetPosition(AdsConnection& link, std::uint64_t axisNumber);
