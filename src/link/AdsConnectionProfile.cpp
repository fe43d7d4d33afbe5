#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "ads/SymbolAccess.h"
#include "link/AdsConnection.h"
#include "link/AdsException.h"
#include "link/ControllerFeatures.h"
#include "link/ProfileVariables.h"
#include "wire/ProfileRecords.h"

namespace {

constexpr const char* kArgumentOutOfRange = "Exception : argument out of range";

// The data list's name goes out zero-padded in a buffer of this size.
constexpr std::size_t kListNameBufferSize = 100;
// No ADS read can carry more than this in one answer.
constexpr std::size_t kMaxFlatReadLength = 8u * 1024u * 1024u - 64u;

[[noreturn]] void ThrowOutOfRange() {
    throw std::runtime_error(kArgumentOutOfRange);
}

// Spreads one point over the five parallel columns at the same index. The caller keeps `i` below
// kPointsPerPacket.
void SetColumns(Orvane::Motion::ProfileData& data, std::size_t i, const std::array<double, 5>& v) {
    data.column1[i] = v[0];
    data.column2[i] = v[1];
    data.column3[i] = v[2];
    data.column4[i] = v[3];
    data.column5[i] = v[4];
}

}  // namespace

bool AdsConnection::UsesPerUnitProfileFormat(const ProfileVariables& variables) const {
    return variables.flatListName == nullptr || Has(*this, ControllerFeature::IoAndAdjustment);
}

// In the flat format `unit` is neither used nor checked. In the per-unit format the headers of all
// units arrive in one array, from which one element is decoded.
AdsConnection::ProfileHeader AdsConnection::ReadProfileHeaderLocked(
    const ProfileVariables& variables, std::uint64_t unit, DataRead& how) {
    const std::span<const char> name{variables.headerName, std::strlen(variables.headerName) + 1};
    if (!UsesPerUnitProfileFormat(variables)) {
        std::array<std::uint8_t, kFlatProfileHeaderSize> bytes{};
        ReadDataLocked(name, bytes, how);
        return DecodeFlatProfileHeader(bytes);
    }

    const std::uint16_t arrayLength = systemInfo_.*variables.headerArrayLength;
    // Checked before anything is sent; unit 0 would also wrap around in the subtraction below.
    // Unit 3 is decoded from offset 2 * kUnitProfileHeaderSize.
    if (unit == 0 || unit > arrayLength) ThrowOutOfRange();
    std::vector<std::uint8_t> bytes(std::size_t{arrayLength} * kUnitProfileHeaderSize);
    ReadDataLocked(name, bytes, how);
    return DecodeUnitProfileHeader(std::span<const std::uint8_t>(bytes).subspan(
        static_cast<std::size_t>(unit - 1) * kUnitProfileHeaderSize, kUnitProfileHeaderSize));
}

std::uint32_t AdsConnection::CountProfilePackets(std::uint32_t totalPoints) const {
    return PacketsForPoints(totalPoints, unitCounts_.profilePacketSize);
}

// Transfers the header only and derives the count from its total. Null variables are refused as
// out of range before the mutex is taken.
std::uint32_t AdsConnection::ProfilePacketCount(const ProfileVariables* variables,
                                                std::uint64_t unit) {
    if (variables == nullptr) ThrowOutOfRange();
    std::lock_guard lock(linkMutex_);
    DataRead how = DataRead::ByHandle;
    return CountProfilePackets(ReadProfileHeaderLocked(*variables, unit, how).totalPoints);
}

std::size_t AdsConnection::ReadDataLocked(std::span<const char> name, std::span<std::uint8_t> value,
                                          DataRead& how) {
    if (how == DataRead::ByHandle) return exchange_.ReadLocked(name, value);
    // The name and its NUL, without the padding a handle request sends.
    std::size_t delivered = 0;
    const long result = exchange_.ReadByNameLocked(name, value, delivered);
    if (result == kAdsErrServiceNotSupported || result == kAdsErrInvalidIndexGroup) {
        how = DataRead::ByHandle;
        return exchange_.ReadLocked(name, value);
    }
    if (result != 0) throw AdsException(kAdsErrorMessage, static_cast<std::int32_t>(result));
    return delivered;
}

void AdsConnection::ReadPointsLocked(const ProfileVariables& variables, std::uint64_t unit,
                                     std::uint64_t packet, std::uint64_t firstPoint,
                                     std::span<ProfilePoint> points, DataRead& how) {
    const bool perUnit = UsesPerUnitProfileFormat(variables);
    const std::string listName =
        perUnit ? variables.listName + std::to_string(unit) + "][" + std::to_string(packet) + "]"
                : variables.flatListName;
    std::array<char, kListNameBufferSize> nameBuffer{};
    std::memcpy(nameBuffer.data(), listName.data(),
                std::min(listName.size(), nameBuffer.size() - 1));

    // The read's buffer is not cleared first: only the bytes delivered are decoded.
    if (perUnit) {
        const std::size_t length = std::size_t{unitCounts_.profilePacketSize} * kPacketPointSize;
        // A packet that fills `points` goes straight into them where their memory is its
        // image; a shorter one (the last) needs a buffer of the length read.
        if (const auto image = PacketImageOf(points); image.size() == length) {
            ClearPointHeldInPart(points, ReadDataLocked(nameBuffer, image, how));
            return;
        }
        const auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(length);
        const std::size_t delivered = ReadDataLocked(nameBuffer, {bytes.get(), length}, how);
        DecodePacketPoints({bytes.get(), delivered}, points);
        return;
    }
    // Only up to the end of these points: the total comes from the controller and must not
    // decide how much is allocated (a shorter read succeeds on the list's first bytes).
    // Computed in 64 bits: up to 2^32 points of 64 bytes overflow a 32-bit size_t.
    const std::uint64_t length = (firstPoint + points.size()) * std::uint64_t{kFlatPointSize};
    if (length > kMaxFlatReadLength) {
        throw AdsException(
            kAdsErrorMessage,
            static_cast<std::int32_t>(exchange_.StoreResult(kAdsErrClientInvalidParameter)));
    }
    const auto size = static_cast<std::size_t>(length);
    const auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    const std::size_t delivered = ReadDataLocked(nameBuffer, {bytes.get(), size}, how);
    DecodeFlatPoints({bytes.get(), delivered}, firstPoint, points);
}

// Returns a complete recording or throws; points already read are lost when a later packet fails.
// `afterPacket` may be empty. It runs on the calling thread without linkMutex_, so it can use the
// link itself, and an exception from it ends the fetch.
AdsConnection::Recording AdsConnection::FetchRecording(const ProfileVariables* variables,
                                                       std::uint64_t unit,
                                                       const PacketProgress& afterPacket) {
    if (variables == nullptr) ThrowOutOfRange();
    Recording recording;
    bool perUnit = false;
    std::uint64_t packetSize = 0;
    // The header and each packet in one request instead of three.
    DataRead how = DataRead::ByName;
    {
        std::lock_guard lock(linkMutex_);
        recording.header = ReadProfileHeaderLocked(*variables, unit, how);
        // Taken with the header, so that the packets below split the points it announced
        // the same way, whatever changes between them.
        perUnit = UsesPerUnitProfileFormat(*variables);
        packetSize = unitCounts_.profilePacketSize;
        recording.packets = CountProfilePackets(recording.header.totalPoints);
    }
    const std::uint32_t total = recording.header.totalPoints;
    // The total comes from the controller, so it is bounded before it sizes the vector.
    if (total > kMaxRecordingPoints) {
        throw std::length_error("the recording has more points than one fetch accepts");
    }
    recording.points.resize(total);
    const std::span<ProfilePoint> points(recording.points);
    // The flat list arrives in a single read, so progress is reported once, as complete: a
    // recording of 5 packets gives afterPacket(5, 5). An empty one sends no request for points.
    if (!perUnit) {
        {
            std::lock_guard lock(linkMutex_);
            if (total > 0) ReadPointsLocked(*variables, unit, 1, 0, points, how);
        }
        if (afterPacket && recording.packets > 0) afterPacket(recording.packets, recording.packets);
        return recording;
    }
    // One exchange per packet: other threads' exchanges go on in between.
    for (std::uint32_t packet = 1; packet <= recording.packets; ++packet) {
        // packetSize is 64 bits wide, so the product is too. With 250 points and packets of 100,
        // packet 3 starts at 200 and takes the smallest of 50, 100 and kPointsPerPacket.
        const std::uint64_t first = (packet - 1) * packetSize;
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(
            {total - first, packetSize, Orvane::Motion::ProfileData::kPointsPerPacket}));
        {
            std::lock_guard lock(linkMutex_);
            ReadPointsLocked(*variables, unit, packet, first,
                             points.subspan(static_cast<std::size_t>(first), count), how);
        }
        if (afterPacket) afterPacket(packet, recording.packets);
    }
    return recording;
}

// Header and points are read in one hold of linkMutex_, so no other exchange under that mutex
// comes between them.
Orvane::Motion::ProfileData AdsConnection::RequestProfilePacket(const ProfileVariables* variables,
                                                                std::uint64_t unit,
                                                                std::uint64_t packet) {
    // packetIndex has 32 bits: without this check packet 4294967296 would be reported as 0.
    if (variables == nullptr || packet > std::numeric_limits<std::uint32_t>::max()) {
        ThrowOutOfRange();
    }
    Orvane::Motion::ProfileData data;
    data.packetIndex = static_cast<std::uint32_t>(packet);

    std::lock_guard lock(linkMutex_);
    DataRead how = DataRead::ByHandle;
    const ProfileHeader header = ReadProfileHeaderLocked(*variables, unit, how);
    data.headerValue1 = header.values[0];
    data.headerValue2 = header.values[1];
    data.headerValue3 = header.values[2];
    data.headerValue4 = header.values[3];
    data.headerValue5 = header.values[4];
    // For a header-only answer dataCount stays the total of the recording. Once the packet is
    // known to exist, it is replaced by the number of points in that packet.
    data.dataCount = header.totalPoints;
    // Packet 0 does not exist either: header only, like a packet past the last.
    if (packet == 0 || packet > CountProfilePackets(header.totalPoints)) return data;

    const std::uint64_t packetSize = unitCounts_.profilePacketSize;
    // Depends on the check above: packet 0 would wrap around here, and a packet past the last
    // would make the subtraction from the total wrap.
    const std::uint64_t firstPoint = (packet - 1) * packetSize;
    const std::size_t count = static_cast<std::size_t>(
        std::min({header.totalPoints - firstPoint, packetSize,
                  std::uint64_t{Orvane::Motion::ProfileData::kPointsPerPacket}}));
    data.dataCount = static_cast<std::uint32_t>(count);

    std::vector<ProfilePoint> points(count);
    ReadPointsLocked(*variables, unit, packet, firstPoint, points, how);
    for (std::size_t i = 0; i < count; ++i) SetColumns(data, i, points[i]);
    return data;
}

// The looked-up pointer is passed on unchecked, because RequestProfilePacket turns null into the
// out-of-range error.
Orvane::Motion::ProfileData AdsConnection::RequestAlignmentProfileData(std::uint64_t unit,
                                                                       std::uint64_t kind,
                                                                       std::uint64_t packet) {
    return RequestProfilePacket(AlignmentProfileVariables(kind), unit, packet);
}

std::uint32_t AdsConnection::GetAlignmentProfilePacketSumIndex(std::uint64_t unit,
                                                               std::uint64_t kind) {
    return ProfilePacketCount(AlignmentProfileVariables(kind), unit);
}

// Here too, a null lookup result for `kind` is left to RequestProfilePacket to refuse.
Orvane::Motion::ProfileData AdsConnection::RequestAngleAdjustmentProfileData(std::uint64_t unit,
                                                                             std::uint64_t kind,
                                                                             std::uint64_t packet) {
    return RequestProfilePacket(AngleAdjustmentProfileVariables(kind), unit, packet);
}

std::uint32_t AdsConnection::GetAngleAdjustmentProfilePacketSumIndex(std::uint64_t unit,
                                                                     std::uint64_t kind) {
    return ProfilePacketCount(AngleAdjustmentProfileVariables(kind), unit);
}

// The scan has one fixed set of variables, so the null check further down cannot trigger.
Orvane::Motion::ProfileData AdsConnection::RequestProfileData(std::uint64_t unit,
                                                              std::uint64_t packet) {
    return RequestProfilePacket(&ProfileScanVariables(), unit, packet);
}

std::uint32_t AdsConnection::GetProfilePacketSumIndex(std::uint64_t unit) {
    return ProfilePacketCount(&ProfileScanVariables(), unit);
}

// A null lookup result for `kind` throws before any exchange and before `afterPacket` is called.
AdsConnection::Recording AdsConnection::FetchAlignmentRecording(std::uint64_t unit,
                                                                std::uint64_t kind,
                                                                const PacketProgress& afterPacket) {
    return FetchRecording(AlignmentProfileVariables(kind), unit, afterPacket);
}

AdsConnection::Recording AdsConnection::FetchAngleAdjustmentRecording(
    std::uint64_t unit, std::uint64_t kind, const PacketProgress& afterPacket) {
    return FetchRecording(AngleAdjustmentProfileVariables(kind), unit, afterPacket);
}

// Takes the same path as the two fetches above, with the fixed scan variables in place of a lookup
// by kind.
AdsConnection::Recording AdsConnection::FetchProfileRecording(std::uint64_t unit,
                                                              const PacketProgress& afterPacket) {
    return FetchRecording(&ProfileScanVariables(), unit, afterPacket);
}
