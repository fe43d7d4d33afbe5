#pragma once

// Decoders of the records the link reads: one per record, each bounded by the bytes given.

#include <cstdint>
#include <span>
#include <string>

#include "link/LinkTypes.h"

// "Main.machine.systemInfo", 102 bytes (layout in LinkTypes.h).
SystemInfo DecodeSystemInfo(std::span<const std::uint8_t> bytes);

// The version text of `info`: only the field's 82 bytes, whether or not the controller put
// a NUL in them.
std::string VersionTextOf(const SystemInfo& info);

// One 24-byte element of the axis section of "Main.machine.aggregateStatus".
AxisState DecodeAxisState(std::span<const std::uint8_t> bytes);

// One 2-byte unit status element: byte 0 status, byte 1 error axis, both signed bytes.
template <class Entry>
Entry DecodeUnitStatus(std::span<const std::uint8_t> bytes) {
    Entry entry;
    entry.status = static_cast<std::int8_t>(bytes.size() > 0 ? bytes[0] : 0);
    entry.errorAxis = static_cast<std::int8_t>(bytes.size() > 1 ? bytes[1] : 0);
    return entry;
}
