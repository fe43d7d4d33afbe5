/*
 * Decodes both profile header formats into one ProfileHeader and both point formats into
 * ProfilePoint rows. A per-unit packet can be decoded from a buffer, or read straight into the
 * points through PacketImageOf, after which ClearPointHeldInPart must tidy the end.
 */
#include "wire/ProfileRecords.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "ads/ByteOrder.h"

using Orvane::Motion::Ads::ReadLittleEndian;

namespace {

// Not evenly spaced: bytes 6 to 11 are unused, so the fourth value starts at 12.
constexpr std::array<std::size_t, 5> kFlatHeaderValueOffsets{0, 2, 4, 12, 14};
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
        // Here the five values are adjacent, so the offset is simply 0, 2, 4, 6, 8.
        header.values[i] = ReadLittleEndian<std::int16_t>(element, 2 * i);
    }
    header.totalPoints = ReadLittleEndian<std::uint32_t>(element, 12);
    return header;
}

std::uint32_t PacketsForPoints(std::uint32_t totalPoints, std::uint32_t packetSize) {
    if (totalPoints == 0 || packetSize == 0) return 0;
    // Rounds up without adding to totalPoints, which could overflow: with packets of 1000, 1000
    // points give 999 / 1000 + 1 = 1 and 1001 give 2. The zero check above keeps totalPoints - 1
    // from wrapping.
    return (totalPoints - 1) / packetSize + 1;
}

std::size_t DecodePacketPoints(std::span<const std::uint8_t> image,
                               std::span<ProfilePoint> points) {
    const std::size_t whole = std::min(points.size(), image.size() / kPacketPointSize);
    if constexpr (std::endian::native == std::endian::little) {
        // The host shares the wire's order and a point is its five f64 back to back: one
        // copy per packet instead of 5000 loads.
        static_assert(sizeof(ProfilePoint) == kPacketPointSize);
        // Skipped for no points, as an empty span's pointer may be null, which memcpy does not
        // allow even for zero bytes.
        if (whole > 0) std::memcpy(points.data(), image.data(), whole * kPacketPointSize);
    } else {
        for (std::size_t i = 0; i < whole; ++i) {
            for (std::size_t k = 0; k < points[i].size(); ++k) {
                points[i][k] = ReadLittleEndian<double>(image, i * kPacketPointSize + 8 * k);
            }
        }
    }
    return whole;
}

std::span<std::uint8_t> PacketImageOf(std::span<ProfilePoint> points) {
    if constexpr (std::endian::native == std::endian::little) {
        static_assert(sizeof(ProfilePoint) == kPacketPointSize);
        // A view, not a copy: it is valid only as long as the storage behind `points`.
        return {reinterpret_cast<std::uint8_t*>(points.data()), points.size_bytes()};
    } else {
        return {};
    }
}

void ClearPointHeldInPart(std::span<ProfilePoint> points, std::size_t delivered) {
    const std::size_t whole = delivered / kPacketPointSize;
    // 100 delivered bytes hold two whole points and 20 bytes of a third, so points[2] is zeroed;
    // 80 bytes end on a boundary and change nothing.
    if (whole < points.size() && delivered % kPacketPointSize != 0) points[whole] = {};
}

std::size_t DecodeFlatPoints(std::span<const std::uint8_t> image, std::uint64_t firstPoint,
                             std::span<ProfilePoint> points) {
    // Compared as point counts, so that no first point, however large, wraps around.
    const std::size_t held = image.size() / kFlatPointSize;
    // Must come before the cast and the subtraction: below `held`, the number fits size_t and held
    // - first cannot wrap.
    if (firstPoint >= held) return 0;
    const std::size_t first = static_cast<std::size_t>(firstPoint);
    const std::size_t count = std::min(points.size(), held - first);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t point = first + i;
        for (std::size_t k = 0; k < points[i].size(); ++k) {
            // Point 2, column 3 is wire value 6: 2 * 64 + 8 * 6 = byte 176.
            points[i][k] =
                ReadLittleEndian<double>(image, point * kFlatPointSize + 8 * kFlatColumnValues[k]);
        }
    }
    return count;
}
