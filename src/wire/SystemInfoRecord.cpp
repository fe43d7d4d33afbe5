/*
 * Decodes the controller's information record field by field at fixed wire offsets, and cuts the
 * version text out of its fixed-size field.
 */
#include "wire/SystemInfoRecord.h"

#include <algorithm>

#include "ads/ByteOrder.h"

using Orvane::Motion::Ads::CopyBounded;
using Orvane::Motion::Ads::ReadLittleEndian;

SystemInfo DecodeSystemInfo(std::span<const std::uint8_t> bytes) {
    SystemInfo info;
    info.reserved = ReadLittleEndian<std::uint16_t>(bytes, 0);
    info.axisCount = ReadLittleEndian<std::uint16_t>(bytes, 2);
    info.alignmentCount = ReadLittleEndian<std::uint16_t>(bytes, 4);
    info.powerMeterCount = ReadLittleEndian<std::uint16_t>(bytes, 6);
    info.profileCount = ReadLittleEndian<std::uint16_t>(bytes, 8);
    // Copied as raw bytes, NUL or not; the 82 bytes from 10 end at 92, where the next count
    // starts.
    CopyBounded(bytes, 10, info.version.data(), info.version.size());
    info.angleAdjustmentCount = ReadLittleEndian<std::uint16_t>(bytes, 92);
    info.digitalInputCount = ReadLittleEndian<std::uint16_t>(bytes, 94);
    info.digitalOutputCount = ReadLittleEndian<std::uint16_t>(bytes, 96);
    info.analogInputCount = ReadLittleEndian<std::uint16_t>(bytes, 98);
    info.analogOutputCount = ReadLittleEndian<std::uint16_t>(bytes, 100);
    return info;
}

std::string VersionTextOf(const SystemInfo& info) {
    // Without a NUL, find returns the array's end and the text is all 82 characters; a NUL in the
    // first byte gives an empty text.
    const auto end = std::find(info.version.begin(), info.version.end(), '\0');
    return std::string(info.version.begin(), end);
}
