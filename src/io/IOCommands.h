/*
 * Declares the 16-byte command records for analog and digital outputs and the functions that build
 * and send them. The encoders only fill bytes and touch no link, while each sender encodes its
 * record and writes it to the symbol for its kind of output. Port state and pulse commands share
 * one symbol, and the code in the record tells them apart.
 */
#pragma once

// The analog output and digital output command records and their writers.

#include <array>
#include <cstdint>

#include "link/AdsConnection.h"

inline constexpr const char* kAnalogOutputCommandSymbol =
    "MAIN.machine.mAnalogOutputControlCommand";
inline constexpr const char* kDigitalOutputCommandSymbol = "MAIN.machine.mDOutControlCommand";
inline constexpr std::size_t kIOCommandSize = 16;

// Codes are counted per symbol: 1 sets a value on the analog symbol and a port's state on the
// digital one.
inline constexpr std::uint16_t kSetAnalogOutput = 1;
inline constexpr std::uint16_t kSetPortState = 1;
inline constexpr std::uint16_t kStartPulseOutput = 2;

using IOCommandRecord = std::array<std::uint8_t, kIOCommandSize>;

// Channels and ports travel as their low 16 bits.
IOCommandRecord EncodeAnalogOutputCommand(std::uint16_t code, std::uint32_t channel, double value);
IOCommandRecord EncodeDigitalOutputCommand(std::uint16_t code, std::uint32_t port, double value);
// The three parameters and the signed repetition count take two bytes each, filling the 8 bytes
// that hold `value` in the other records.
IOCommandRecord EncodePulseOutputCommand(std::uint16_t code, std::uint32_t port,
                                         std::uint16_t pulseParam1, std::uint16_t pulseParam2,
                                         std::uint16_t pulseParam3, std::int16_t repetitionCount);

// Write through the command channel; report nothing.
void SendAnalogOutputCommand(AdsConnection& link, std::uint16_t code, std::uint32_t channel,
                             double value);
void SendDigitalOutputCommand(AdsConnection& link, std::uint16_t code, std::uint32_t port,
                              double value);
void SendPulseOutputCommand(AdsConnection& link, std::uint16_t code, std::uint32_t port,
                            std::uint16_t pulseParam1, std::uint16_t pulseParam2,
                            std::uint16_t pulseParam3, std::int16_t repetitionCount);
