#pragma once

// One power-meter channel of the status snapshot.

#include <array>
#include <cstddef>
#include <cstdint>

// Stored as received; its meaning depends on the controller version (read by Alignment).
struct PowerMeterInfo {
    static constexpr std::size_t kWireSize = 16;
    std::array<std::uint8_t, kWireSize> bytes{};
};
