#include "link/StatusSnapshot.h"

#include "ads/ByteOrder.h"
#include "ads/PerThread.h"
#include "wire/SystemInfoRecord.h"

namespace {

// Section numbers of the aggregate status (0-based), in wire order.
enum Section {
    kAxisStates,
    kPowerMeterInfos,
    kAlignmentStatuses,
    kAligningStatuses,
    kProfileStatuses,
    kEmergency,
    kAnalogInputs,
    kAngleAdjustmentStatuses,
    kAdjustingStatuses,
    kAxisComponentsCodes,
    kAxis2DCodes,
    kAxis3DCodes,
    kOpticalPowers,
};

// Bytes that bring `sum` to the next multiple of 8.
std::int32_t PaddingToEight(std::int32_t sum) {
    return (8 - sum % 8) % 8;
}

// Decodes `list.size()` elements of `elementSize` bytes from `section`, as many as it holds.
template <class T, class Decode>
void DecodeList(std::span<const std::uint8_t> section, std::size_t elementSize,
                std::vector<T>& list, Decode decode) {
    for (std::size_t i = 0; i < list.size() && (i + 1) * elementSize <= section.size(); ++i) {
        list[i] = decode(section.subspan(i * elementSize, elementSize));
    }
}

std::uint16_t DecodeU16(std::span<const std::uint8_t> bytes) {
    return Orvane::Motion::Ads::ReadLittleEndian<std::uint16_t>(bytes, 0);
}

std::uint16_t DecodeByte(std::span<const std::uint8_t> bytes) {
    return bytes[0];
}

double DecodeDouble(std::span<const std::uint8_t> bytes) {
    return Orvane::Motion::Ads::ReadLittleEndian<double>(bytes, 0);
}

PowerMeterInfo DecodePowerMeterInfo(std::span<const std::uint8_t> bytes) {
    PowerMeterInfo info;
    Orvane::Motion::Ads::CopyBounded(bytes, 0, info.bytes.data(), info.bytes.size());
    return info;
}

// One reader's cached copy of the board's snapshot.
struct CachedSnapshot {
    const SnapshotBoard* board = nullptr;
    std::uint64_t version = 0;
    std::shared_ptr<const StatusSnapshot> snapshot;
};

thread_local CachedSnapshot* cachedSlot = nullptr;

}  // namespace

StatusLayout ComputeStatusLayout(const SystemInfo& counts, bool hasCodes, bool hasOpticalPower) {
    const std::int32_t axes = counts.axisCount;
    const std::int32_t alignments = counts.alignmentCount;

    StatusLayout layout;
    auto& size = layout.sectionSizes;
    size[kAxisStates] = axes * static_cast<std::int32_t>(AxisState::kWireSize);
    size[kPowerMeterInfos] = alignments * static_cast<std::int32_t>(PowerMeterInfo::kWireSize);
    size[kAlignmentStatuses] = alignments * 2;
    size[kAligningStatuses] = alignments * 2;
    size[kProfileStatuses] = counts.profileCount * 2;
    size[kEmergency] = 1;
    std::int32_t firstPart = 0;
    for (int i = kAxisStates; i <= kEmergency; ++i) firstPart += size[i];
    layout.padding1 = PaddingToEight(firstPart);

    size[kAnalogInputs] = counts.analogInputCount * 8;
    size[kAngleAdjustmentStatuses] = counts.angleAdjustmentCount * 2;
    size[kAdjustingStatuses] = counts.angleAdjustmentCount * 2;
    size[kAxisComponentsCodes] = hasCodes ? axes : 0;
    size[kAxis2DCodes] = hasCodes ? axes : 0;
    size[kAxis3DCodes] = hasCodes ? axes : 0;
    std::int32_t secondPart = 0;
    for (int i = kAnalogInputs; i <= kAxis3DCodes; ++i) secondPart += size[i];
    // Counted in the total even when the optical power section is absent.
    layout.padding2 = PaddingToEight(secondPart);

    size[kOpticalPowers] = hasOpticalPower ? counts.powerMeterCount * 8 : 0;
    layout.totalSize =
        firstPart + layout.padding1 + secondPart + layout.padding2 + size[kOpticalPowers];
    return layout;
}

StatusSnapshot SizedSnapshot(const StatusSnapshot& previous, const SystemInfo& counts) {
    StatusSnapshot sized = previous;
    sized.axisStates.resize(counts.axisCount);
    sized.axisComponentsCodes.resize(counts.axisCount);
    sized.axis2DCodes.resize(counts.axisCount);
    sized.axis3DCodes.resize(counts.axisCount);
    sized.powerMeterInfos.resize(counts.alignmentCount);
    sized.alignmentStatuses.resize(counts.alignmentCount);
    sized.aligningStatuses.resize(counts.alignmentCount);
    sized.profileStatuses.resize(counts.profileCount);
    sized.analogInputValues.resize(counts.analogInputCount);
    sized.angleAdjustmentStatuses.resize(counts.angleAdjustmentCount);
    sized.adjustingStatuses.resize(counts.angleAdjustmentCount);
    sized.opticalPowers.resize(counts.powerMeterCount);
    return sized;
}

// "Main.machine.aggregateStatus", with A axes, N alignment units, M profile units, K analog
// inputs, J angle-adjustment units and L power meters (all from systemInfo); sections follow
// each other without gaps except the two paddings:
//    A x 24  AxisState: f64 position at 0, ten byte flags at 8..17, 6 reserved bytes
//    N x 16  power-meter information, kept as received
//    N x 2   alignment status: i8 status, i8 error axis
//    N x 2   u16 aligning status
//    M x 2   u16 profile status
//    1       emergency, non-zero = asserted
//    pad 1   to the next multiple of 8 of everything above
//    K x 8   f64 analog inputs
//    J x 2   angle-adjustment status: i8 status, i8 error axis
//    J x 2   u16 adjusting status
//    A x 1   u8 axis codes          } from 1.3.0, else absent
//    A x 1   u8 two-axis codes      }
//    A x 1   u8 stage codes         }
//    pad 2   to the next multiple of 8 of the sections since pad 1 (counted even when the
//            optical powers are absent)
//    L x 8   f64 optical powers (from 1.3.3, else absent)
// Example: A 12, N 2, M 1, K 4, J 1, L 4 at 1.3.3: 331 + 5 + 72 + 0 + 32 = 440 bytes.
void DecodeStatusImage(const StatusLayout& layout, std::span<const std::uint8_t> image,
                       StatusSnapshot& into) {
    std::size_t offset = 0;
    const auto next = [&](int section) {
        const std::size_t size = static_cast<std::size_t>(layout.sectionSizes[section]);
        const std::size_t begin = offset < image.size() ? offset : image.size();
        const std::size_t length = size < image.size() - begin ? size : image.size() - begin;
        offset += size;
        return image.subspan(begin, length);
    };

    DecodeList(next(kAxisStates), AxisState::kWireSize, into.axisStates, DecodeAxisState);
    DecodeList(next(kPowerMeterInfos), PowerMeterInfo::kWireSize, into.powerMeterInfos,
               DecodePowerMeterInfo);
    DecodeList(next(kAlignmentStatuses), 2, into.alignmentStatuses,
               DecodeUnitStatus<AlignmentStatusEntry>);
    DecodeList(next(kAligningStatuses), 2, into.aligningStatuses, DecodeU16);
    DecodeList(next(kProfileStatuses), 2, into.profileStatuses, DecodeU16);
    const auto emergency = next(kEmergency);
    if (!emergency.empty()) into.emergencyAsserted = emergency[0] != 0;
    offset += static_cast<std::size_t>(layout.padding1);

    DecodeList(next(kAnalogInputs), 8, into.analogInputValues, DecodeDouble);
    DecodeList(next(kAngleAdjustmentStatuses), 2, into.angleAdjustmentStatuses,
               DecodeUnitStatus<AngleAdjustmentStatusEntry>);
    DecodeList(next(kAdjustingStatuses), 2, into.adjustingStatuses, DecodeU16);
    // Below 1.3.0 these sections and below 1.3.3 the optical powers have size 0.
    DecodeList(next(kAxisComponentsCodes), 1, into.axisComponentsCodes, DecodeByte);
    DecodeList(next(kAxis2DCodes), 1, into.axis2DCodes, DecodeByte);
    DecodeList(next(kAxis3DCodes), 1, into.axis3DCodes, DecodeByte);
    offset += static_cast<std::size_t>(layout.padding2);
    DecodeList(next(kOpticalPowers), 8, into.opticalPowers, DecodeDouble);
}

SnapshotBoard::SnapshotBoard() : current_(std::make_shared<const StatusSnapshot>()) {}

const StatusSnapshot& SnapshotBoard::Current() const {
    const std::uint64_t version = version_.load(std::memory_order_acquire);
    CachedSnapshot& cached = Orvane::Motion::Ads::PerThread(cachedSlot);
    if (cached.board != this || cached.version != version) {
        std::lock_guard lock(mutex_);
        cached = {this, version_.load(std::memory_order_relaxed), current_};
    }
    return *cached.snapshot;
}

std::shared_ptr<const StatusSnapshot> SnapshotBoard::Share() const {
    std::lock_guard lock(mutex_);
    return current_;
}

void SnapshotBoard::Publish(std::shared_ptr<const StatusSnapshot> snapshot) {
    std::lock_guard lock(mutex_);
    current_ = std::move(snapshot);
    version_.fetch_add(1, std::memory_order_release);
}
