// Feeds arbitrary bytes to the link's decoders of controller records, as the link chains
// them: byte 0 picks the status layout (bit 0: per-axis code sections, bit 1: optical
// powers), the next 102 bytes are "Main.machine.systemInfo" (fewer when the input is short)
// and the rest is the status image, a profile header and a data read at once.
// Checks, beyond what the sanitizers catch: the layout adds up for any counts; counts the
// link accepts give a record within its bound and lists of exactly their counts; the packet
// count covers the total; no point is decoded that the bytes do not hold whole.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "link/StatusSnapshot.h"
#include "orvmotion/ProfileData.h"
#include "wire/ControllerVersion.h"
#include "wire/ProfileRecords.h"
#include "wire/SystemInfoRecord.h"
#include "wire/UnitCountBound.h"

namespace {

// The status record of kMaxUnitCount units of every kind, with every section present.
constexpr std::int32_t kLargestAcceptedRecord = 17608;
constexpr std::uint32_t kPacketSize = 1000;

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void CheckLayout(const StatusLayout& layout) {
    std::int64_t sum = std::int64_t{layout.padding1} + layout.padding2;
    for (const std::int32_t size : layout.sectionSizes) {
        Require(size >= 0, "a section of negative size");
        sum += size;
    }
    Require(layout.padding1 >= 0 && layout.padding1 < 8, "padding 1 outside 0 to 7");
    Require(layout.padding2 >= 0 && layout.padding2 < 8, "padding 2 outside 0 to 7");
    Require(sum == layout.totalSize, "sections and paddings do not add up to the total");
}

void CheckSizes(const StatusSnapshot& snapshot, const SystemInfo& counts) {
    Require(snapshot.axisStates.size() == counts.axisCount &&
                snapshot.axisComponentsCodes.size() == counts.axisCount &&
                snapshot.axis2DCodes.size() == counts.axisCount &&
                snapshot.axis3DCodes.size() == counts.axisCount,
            "an axis list of another length than the axis count");
    Require(snapshot.powerMeterInfos.size() == counts.alignmentCount &&
                snapshot.alignmentStatuses.size() == counts.alignmentCount &&
                snapshot.aligningStatuses.size() == counts.alignmentCount,
            "an alignment list of another length than its count");
    Require(snapshot.profileStatuses.size() == counts.profileCount &&
                snapshot.analogInputValues.size() == counts.analogInputCount &&
                snapshot.angleAdjustmentStatuses.size() == counts.angleAdjustmentCount &&
                snapshot.adjustingStatuses.size() == counts.angleAdjustmentCount &&
                snapshot.opticalPowers.size() == counts.powerMeterCount,
            "a unit list of another length than its count");
}

void DecodeStatus(const SystemInfo& info, bool hasCodes, bool hasOpticalPower,
                  std::span<const std::uint8_t> image) {
    const StatusLayout layout = ComputeStatusLayout(info, hasCodes, hasOpticalPower);
    CheckLayout(layout);
    if (!CountAboveBound(info).empty()) return;  // the link refuses these before any sizing
    Require(layout.totalSize <= kLargestAcceptedRecord, "an accepted record above the bound");
    StatusSnapshot snapshot = SizedSnapshot({}, info);
    CheckSizes(snapshot, info);
    DecodeStatusImage(layout, image, snapshot);
    CheckSizes(snapshot, info);
}

void DecodePoints(std::span<const std::uint8_t> image, std::uint64_t firstPoint,
                  std::size_t count) {
    // Points past what was decoded keep this pattern: a decoder that writes beyond the bytes
    // it was given overwrites them.
    constexpr double kUntouched = -7.25;
    std::vector<ProfilePoint> points(
        count, ProfilePoint{kUntouched, kUntouched, kUntouched, kUntouched, kUntouched});
    const std::size_t packet = DecodePacketPoints(image, points);
    Require(packet <= count, "packet points beyond the count");
    Require(packet * kPacketPointSize <= image.size(), "a packet point beyond the bytes");
    for (std::size_t i = packet; i < count; ++i) {
        Require(points[i][0] == kUntouched, "a packet point written beyond the bytes");
    }
    std::fill(points.begin(), points.end(),
              ProfilePoint{kUntouched, kUntouched, kUntouched, kUntouched, kUntouched});
    const std::size_t flat = DecodeFlatPoints(image, firstPoint, points);
    Require(flat <= count, "flat points beyond the count");
    Require(flat == 0 || firstPoint + flat <= image.size() / kFlatPointSize,
            "a flat point beyond the bytes");
    for (std::size_t i = flat; i < count; ++i) {
        Require(points[i][4] == kUntouched, "a flat point written beyond the bytes");
    }
}

void DecodeProfile(std::span<const std::uint8_t> bytes) {
    for (const ProfileHeader& header :
         {DecodeFlatProfileHeader(bytes),
          DecodeUnitProfileHeader(bytes.first(std::min(bytes.size(), kUnitProfileHeaderSize)))}) {
        const std::uint32_t total = header.totalPoints;
        const std::uint64_t packets = PacketsForPoints(total, kPacketSize);
        Require(packets * kPacketSize >= total, "packets that do not hold the total");
        Require(packets == 0 || (packets - 1) * kPacketSize < total, "a packet too many");
        // The packet the link would fetch for the header's first value, and arbitrary counts.
        if (packets > 0) {
            const std::uint64_t packet = static_cast<std::uint16_t>(header.values[0]) % packets + 1;
            const std::uint64_t first = (packet - 1) * kPacketSize;
            const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(
                {total - first, kPacketSize, Orvane::Motion::ProfileData::kPointsPerPacket}));
            DecodePoints(bytes, first, count);
        }
        DecodePoints(bytes, total, static_cast<std::uint16_t>(header.values[1]));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> input(data, size);
    const std::uint8_t layoutBits = input[0];
    const auto infoBytes = input.subspan(1, std::min(size - 1, SystemInfo::kWireSize));
    const auto rest = input.subspan(1 + infoBytes.size());

    const SystemInfo info = DecodeSystemInfo(infoBytes);
    const std::string text = VersionTextOf(info);
    Require(text.size() <= SystemInfo::kVersionSize, "a version text longer than its field");
    const std::vector<std::uint16_t> version = ParseControllerVersion(text);
    Require(version.empty() || version.size() >= 2, "a version of one component");
    Require(version.size() <= text.size(), "more version components than characters");

    DecodeStatus(info, (layoutBits & 1) != 0, (layoutBits & 2) != 0, rest);
    DecodeProfile(rest);
    return 0;
}
