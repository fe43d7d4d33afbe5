#pragma once

// The status of one alignment or angle-adjustment unit in the status snapshot, and its
// decoder, bounded by the bytes given.

#include <cstdint>
#include <span>

// 2 bytes on the wire: status and error axis, each a signed byte.
struct AlignmentStatusEntry {
    std::int16_t status = 0;
    std::int32_t errorAxis = 0;
};

struct AngleAdjustmentStatusEntry {
    std::int16_t status = 0;
    std::int32_t errorAxis = 0;
};

// One 2-byte unit status element: byte 0 status, byte 1 error axis, both signed bytes.
template <class Entry>
Entry DecodeUnitStatus(std::span<const std::uint8_t> bytes) {
    Entry entry;
    entry.status = static_cast<std::int8_t>(bytes.size() > 0 ? bytes[0] : 0);
    entry.errorAxis = static_cast<std::int8_t>(bytes.size() > 1 ? bytes[1] : 0);
    return entry;
}
