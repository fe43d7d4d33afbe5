#pragma once

// The controller information record and its decoder, bounded by the bytes given.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Value of "Main.machine.systemInfo", 102 bytes on the wire.
//   0 u16 (unused)   2 u16 axisCount   4 u16 alignmentCount   6 u16 powerMeterCount
//   8 u16 profileCount   10 char[82] version   92 u16 angleAdjustmentCount
//   94 u16 digitalInputCount   96 u16 digitalOutputCount   98 u16 analogInputCount
//   100 u16 analogOutputCount
struct SystemInfo {
    // The variable that holds it.
    static constexpr char kSymbol[] = "Main.machine.systemInfo";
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

SystemInfo DecodeSystemInfo(std::span<const std::uint8_t> bytes);

// The version text of `info`: only the field's 82 bytes, whether or not the controller put
// a NUL in them.
std::string VersionTextOf(const SystemInfo& info);
