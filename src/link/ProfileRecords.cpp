/*
 * Decodes profile headers and points from two little-endian formats, a flat one with fields to
 * skip and a packed per-unit one, into the same five values. Points go one by one to a sink, up to
 * the count or the last whole point held.
 */
#include "link/ProfileRecords.h"

#include "ads/ByteOrder.h"

using Orvane::Motion::Ads::ReadLittleEndian;

namespace {

// Bytes 6 to 11 are skipped.
constexpr std::array<std::size_t, 5> kFlatHeaderValueOffsets{0, 2, 4, 12, 14};
// Indexes of doubles, not bytes: value 6 starts at byte 48 of its point.
constexpr std::array<std::size_t, 5> kFlatColumnValues{0, 1, 2, 6, 7};

}  // namespace

ProfileHeader DecodeFlatProfileHeader(std::span<const std::uint8_t> bytes) {
    ProfileHeader header;
    for (std::size_t i = 0; i < header.values.size(); ++i) {
        header.values[i] = ReadLittleEndian<std::int16_t>(bytes, kFlatHeaderValueOffsets[i]);
    }
    header.totalPoints = ReadLittleEndian<std::uint32_t>(bytes, 16);
    return header;
}

ProfileHeader DecodeUnitProfileHeader(std::span<const std::uint8_t> element) {
    ProfileHeader header;
    for (std::size_t i = 0; i < header.values.size(); ++i) {
        header.values[i] = ReadLittleEndian<std::int16_t>(element, 2 * i);
    }
    header.totalPoints = ReadLittleEndian<std::uint32_t>(element, 12);
    return header;
}

std::uint32_t PacketsForPoints(std::uint32_t totalPoints, std::uint32_t packetSize) {
    if (totalPoints == 0 || packetSize == 0) return 0;
    // Rounds up without a sum that could overflow: at 1000 per packet, 1000 points give 1 packet
    // and 1001 give 2.
    return (totalPoints - 1) / packetSize + 1;
}

void DecodePacketPoints(std::span<const std::uint8_t> image, std::size_t count,
                        const ProfilePointSink& store) {
    // A point cut off by the image's end is dropped.
    for (std::size_t i = 0; i < count && (i + 1) * kPacketPointSize <= image.size(); ++i) {
        std::array<double, 5> values{};
        for (std::size_t k = 0; k < values.size(); ++k) {
            values[k] = ReadLittleEndian<double>(image, i * kPacketPointSize + 8 * k);
        }
        store(i, values);
    }
}

void DecodeFlatPoints(std::span<const std::uint8_t> image, std::uint64_t firstPoint,
                      std::size_t count, const ProfilePointSink& store) {
    // Compared as point counts, so that no first point, however large, wraps around.
    const std::size_t held = image.size() / kFlatPointSize;
    if (firstPoint >= held) return;
    const std::size_t first = static_cast<std::size_t>(firstPoint);
    // With 8 points held, first point 5 and count 10, points 5 to 7 reach the sink as 0 to 2.
    for (std::size_t i = 0; i < count && i < held - first; ++i) {
        const std::size_t point = first + i;
        std::array<double, 5> values{};
        for (std::size_t k = 0; k < values.size(); ++k) {
            values[k] =
                ReadLittleEndian<double>(image, point * kFlatPointSize + 8 * kFlatColumnValues[k]);
        }
        store(i, values);
    }
}
