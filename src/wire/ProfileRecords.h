#pragma once

// The records of a recorded profile as the link reads them: the header in each format, the
// packet count it implies, and the points of a data read. Pure functions, each bounded by
// the bytes it is given; a point the bytes do not hold whole is never decoded.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

struct ProfileHeader {
    std::array<std::int16_t, 5> values{};
    std::uint32_t totalPoints = 0;
};

// Per-unit header element, 16 bytes: i16 values at 0, 2, 4, 6, 8; 2 unused; u32 total at 12.
inline constexpr std::size_t kUnitProfileHeaderSize = 16;
// Header below 1.3.0, 20 bytes: i16 values at 0, 2, 4; 6 unused; i16 at 12, 14; u32 total at 16.
inline constexpr std::size_t kFlatProfileHeaderSize = 20;
// A point of a per-unit packet: five f64. A point of the flat list: eight f64, of which
// values 0, 1, 2, 6 and 7 are the columns.
inline constexpr std::size_t kPacketPointSize = 5 * 8;
inline constexpr std::size_t kFlatPointSize = 8 * 8;

ProfileHeader DecodeFlatProfileHeader(std::span<const std::uint8_t> bytes);
ProfileHeader DecodeUnitProfileHeader(std::span<const std::uint8_t> element);

// Packets of `packetSize` points needed for `totalPoints`; 0 for none (or a packet size 0).
std::uint32_t PacketsForPoints(std::uint32_t totalPoints, std::uint32_t packetSize);

// A point's five column values.
using ProfilePoint = std::array<double, 5>;

// Up to `points.size()` points of a per-unit packet, from the start of `image`, into
// `points`; returns how many `image` holds whole (the rest of `points` is left as it is).
std::size_t DecodePacketPoints(std::span<const std::uint8_t> image, std::span<ProfilePoint> points);
// The bytes of `points` as a per-unit packet's image, so that a packet can be read straight
// into them; empty where a point in memory is not its five f64 in the wire's order.
std::span<std::uint8_t> PacketImageOf(std::span<ProfilePoint> points);
// After `delivered` bytes of a packet were read into PacketImageOf(points): zeroes the point
// they hold only in part, as DecodePacketPoints decodes whole points only.
void ClearPointHeldInPart(std::span<ProfilePoint> points, std::size_t delivered);
// Points `firstPoint` onwards of the flat list read from its start, up to `points.size()`
// of them; stops at the first point `image` does not hold whole and returns how many it
// decoded.
std::size_t DecodeFlatPoints(std::span<const std::uint8_t> image, std::uint64_t firstPoint,
                             std::span<ProfilePoint> points);
