#include <chrono>
#include <optional>
#include <stdexcept>

#include "link/AdsConnection.h"
#include "link/AdsException.h"
#include "link/ByteImage.h"
#include "link/LinkRecords.h"

namespace {

constexpr char kAggregateStatus[] = "Main.machine.aggregateStatus";
constexpr const char* kArgumentOutOfRange = "Exception : argument out of range";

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

template <class T>
std::optional<T> ElementAt(const std::vector<T>& list, std::uint64_t number) {
    if (number == 0 || number > list.size()) return std::nullopt;
    return list[number - 1];
}

template <class T>
T CopyElement(std::mutex& mutex, const std::vector<T>& list, std::uint64_t number) {
    std::lock_guard lock(mutex);
    std::optional<T> element = ElementAt(list, number);
    if (!element) throw std::runtime_error(kArgumentOutOfRange);
    return *element;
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
    return LinkBytes::ReadLittleEndian<std::uint16_t>(bytes, 0);
}

std::uint16_t DecodeByte(std::span<const std::uint8_t> bytes) {
    return bytes[0];
}

double DecodeDouble(std::span<const std::uint8_t> bytes) {
    return LinkBytes::ReadLittleEndian<double>(bytes, 0);
}

}  // namespace

void AdsConnection::ConfigureStatusLayout() {
    std::lock_guard lock(linkMutex_);
    const std::int32_t axes = systemInfo_.axisCount;
    const std::int32_t alignments = systemInfo_.alignmentCount;
    const std::int32_t profiles = systemInfo_.profileCount;
    const std::int32_t analogInputs = systemInfo_.analogInputCount;
    const std::int32_t angleAdjustments = systemInfo_.angleAdjustmentCount;
    const std::int32_t powerMeters = systemInfo_.powerMeterCount;
    const bool hasCodes = IsVersionAtLeast({1, 3, 0});
    const bool hasOpticalPower = IsVersionAtLeast({1, 3, 3});

    StatusLayout layout;
    auto& size = layout.sectionSizes;
    size[kAxisStates] = axes * static_cast<std::int32_t>(AxisState::kWireSize);
    size[kPowerMeterInfos] = alignments * static_cast<std::int32_t>(PowerMeterInfo::kWireSize);
    size[kAlignmentStatuses] = alignments * 2;
    size[kAligningStatuses] = alignments * 2;
    size[kProfileStatuses] = profiles * 2;
    size[kEmergency] = 1;
    std::int32_t firstPart = 0;
    for (int i = kAxisStates; i <= kEmergency; ++i) firstPart += size[i];
    layout.padding1 = PaddingToEight(firstPart);

    size[kAnalogInputs] = analogInputs * 8;
    size[kAngleAdjustmentStatuses] = angleAdjustments * 2;
    size[kAdjustingStatuses] = angleAdjustments * 2;
    size[kAxisComponentsCodes] = hasCodes ? axes : 0;
    size[kAxis2DCodes] = hasCodes ? axes : 0;
    size[kAxis3DCodes] = hasCodes ? axes : 0;
    std::int32_t secondPart = 0;
    for (int i = kAnalogInputs; i <= kAxis3DCodes; ++i) secondPart += size[i];
    // Counted in the total even when the optical power section is absent.
    layout.padding2 = PaddingToEight(secondPart);

    size[kOpticalPowers] = hasOpticalPower ? powerMeters * 8 : 0;
    layout.totalSize =
        firstPart + layout.padding1 + secondPart + layout.padding2 + size[kOpticalPowers];
    {
        std::lock_guard infoLock(infoMutex_);
        statusLayout_ = layout;
        unitCounts_.axisCount = systemInfo_.axisCount;
        unitCounts_.powerMeterCount = systemInfo_.powerMeterCount;
        unitCounts_.digitalInputCount = systemInfo_.digitalInputCount;
        unitCounts_.digitalOutputCount = systemInfo_.digitalOutputCount;
        unitCounts_.analogOutputCount = systemInfo_.analogOutputCount;
        unitCounts_.analogInputCount = systemInfo_.analogInputCount;
        unitCounts_.angleAdjustmentCount = systemInfo_.angleAdjustmentCount;
    }

    // Below 1.3.0 the code lists stay zero.
    SizeSnapshotLists(systemInfo_);
}

void AdsConnection::SizeSnapshotLists(const SystemInfo& counts) {
    axisStates_.resize(counts.axisCount);
    axisComponentsCodes_.resize(counts.axisCount);
    axis2DCodes_.resize(counts.axisCount);
    axis3DCodes_.resize(counts.axisCount);
    powerMeterInfos_.resize(counts.alignmentCount);
    alignmentStatuses_.resize(counts.alignmentCount);
    aligningStatuses_.resize(counts.alignmentCount);
    profileStatuses_.resize(counts.profileCount);
    analogInputValues_.resize(counts.analogInputCount);
    angleAdjustmentStatuses_.resize(counts.angleAdjustmentCount);
    adjustingStatuses_.resize(counts.angleAdjustmentCount);
    opticalPowers_.resize(counts.powerMeterCount);
}

bool AdsConnection::RefreshStatus() {
    if (refreshClock_.elapsed() < pollPeriod_) return true;

    if (refreshing_.exchange(true)) {
        // Another caller reads; answer from the snapshot it leaves.
        std::unique_lock lock(linkMutex_);
        refreshDone_.wait(lock, [this] { return !refreshing_.load(); });
        return true;
    }

    std::unique_lock lock(linkMutex_);
    const auto finish = [this] {
        refreshing_.store(false);
        refreshDone_.notify_all();
    };
    // Fresh again (a read finished while this caller waited for the mutex), or no
    // connection configured since the link was lost or readdressed: nothing to read.
    if (!refreshClock_.isRunning() || refreshClock_.elapsed() < pollPeriod_) {
        finish();
        return true;
    }
    std::vector<std::uint8_t> image(static_cast<std::size_t>(statusLayout_.totalSize));
    const auto readSentAt = std::chrono::steady_clock::now();
    try {
        // A short answer would decode as a zero-filled snapshot (every axis in alarm): it
        // fails like any broken read, so that the loss handling below applies.
        if (ReadLocked({kAggregateStatus, sizeof kAggregateStatus}, image) != image.size()) {
            throw AdsException(kAdsErrorMessage,
                               static_cast<std::int32_t>(StoreResult(kAdsErrInvalidResponse)));
        }
    } catch (const AdsException&) {
        // The loss is marked in the same hold of the mutex as the failed read: released in
        // between, a reconnection could slip in and its fresh port be taken for the lost one.
        // No later caller reads over this connection; the snapshot keeps its values.
        refreshClock_.stop();
        connected_.store(false);
        ClosePortLocked();
        finish();
        RaiseSystemError(1);
        throw;
    }
    DecodeStatus(image);
    {
        std::lock_guard infoLock(infoMutex_);
        snapshotStamp_ = {connectionNumber_.load(), readSentAt};
    }
    refreshClock_.restart();
    finish();
    return true;
}

void AdsConnection::DecodeStatus(std::span<const std::uint8_t> image) {
    std::size_t offset = 0;
    const auto next = [&](int section) {
        const std::size_t size = static_cast<std::size_t>(statusLayout_.sectionSizes[section]);
        const std::size_t begin = offset < image.size() ? offset : image.size();
        const std::size_t length = size < image.size() - begin ? size : image.size() - begin;
        offset += size;
        return image.subspan(begin, length);
    };

    DecodeList(next(kAxisStates), AxisState::kWireSize, axisStates_, DecodeAxisState);
    DecodeList(next(kPowerMeterInfos), PowerMeterInfo::kWireSize, powerMeterInfos_,
               [](std::span<const std::uint8_t> bytes) {
                   PowerMeterInfo info;
                   LinkBytes::CopyBounded(bytes, 0, info.bytes.data(), info.bytes.size());
                   return info;
               });
    DecodeList(next(kAlignmentStatuses), 2, alignmentStatuses_,
               DecodeUnitStatus<AlignmentStatusEntry>);
    DecodeList(next(kAligningStatuses), 2, aligningStatuses_, DecodeU16);
    DecodeList(next(kProfileStatuses), 2, profileStatuses_, DecodeU16);
    const auto emergency = next(kEmergency);
    if (!emergency.empty()) emergencyAsserted_ = emergency[0] != 0;
    offset += static_cast<std::size_t>(statusLayout_.padding1);

    DecodeList(next(kAnalogInputs), 8, analogInputValues_, DecodeDouble);
    DecodeList(next(kAngleAdjustmentStatuses), 2, angleAdjustmentStatuses_,
               DecodeUnitStatus<AngleAdjustmentStatusEntry>);
    DecodeList(next(kAdjustingStatuses), 2, adjustingStatuses_, DecodeU16);
    // Below 1.3.0 these sections and below 1.3.3 the optical powers have size 0.
    DecodeList(next(kAxisComponentsCodes), 1, axisComponentsCodes_, DecodeByte);
    DecodeList(next(kAxis2DCodes), 1, axis2DCodes_, DecodeByte);
    DecodeList(next(kAxis3DCodes), 1, axis3DCodes_, DecodeByte);
    offset += static_cast<std::size_t>(statusLayout_.padding2);
    DecodeList(next(kOpticalPowers), 8, opticalPowers_, DecodeDouble);
}

bool AdsConnection::UpdateStatus() {
    try {
        RefreshStatus();
    } catch (const AdsException&) {
        // RefreshStatus has marked the link lost and closed its port.
    }
    return connected_.load();
}

template <class T>
std::optional<T> AdsConnection::FindReadElement(const std::vector<T>& list, std::uint64_t number) {
    UpdateStatus();
    std::lock_guard lock(linkMutex_);
    if (snapshotStamp_.connection == 0) return std::nullopt;
    return ElementAt(list, number);
}

std::optional<AxisState> AdsConnection::FindAxisState(std::uint64_t axisNumber) {
    return FindReadElement(axisStates_, axisNumber);
}

std::optional<std::uint16_t> AdsConnection::FindAxisComponentsCode(std::uint64_t axisNumber) {
    return FindReadElement(axisComponentsCodes_, axisNumber);
}

std::optional<std::uint16_t> AdsConnection::FindAxis2DCode(std::uint64_t groupNumber) {
    return FindReadElement(axis2DCodes_, groupNumber);
}

std::optional<std::uint16_t> AdsConnection::FindAxis3DCode(std::uint64_t stageIndex) {
    return FindReadElement(axis3DCodes_, stageIndex);
}

AxisState AdsConnection::GetAxisState(std::uint64_t axisNumber) {
    UpdateStatus();
    return CopyElement(linkMutex_, axisStates_, axisNumber);
}

std::uint16_t AdsConnection::GetAxisComponentsCode(std::uint64_t axisNumber) {
    UpdateStatus();
    return CopyElement(linkMutex_, axisComponentsCodes_, axisNumber);
}

std::uint16_t AdsConnection::GetAxis2DCode(std::uint64_t groupNumber) {
    UpdateStatus();
    return CopyElement(linkMutex_, axis2DCodes_, groupNumber);
}

std::uint16_t AdsConnection::GetAxis3DCode(std::uint64_t stageIndex) {
    UpdateStatus();
    return CopyElement(linkMutex_, axis3DCodes_, stageIndex);
}

std::uint16_t AdsConnection::GetAlignmentStatus(std::uint64_t unit) {
    UpdateStatus();
    return static_cast<std::uint16_t>(CopyElement(linkMutex_, alignmentStatuses_, unit).status);
}

std::uint32_t AdsConnection::GetAlignmentErrorAxis(std::uint64_t unit) {
    UpdateStatus();
    return static_cast<std::uint32_t>(CopyElement(linkMutex_, alignmentStatuses_, unit).errorAxis);
}

std::uint16_t AdsConnection::GetAlignmentAligningStatus(std::uint64_t unit) {
    UpdateStatus();
    return CopyElement(linkMutex_, aligningStatuses_, unit);
}

std::uint16_t AdsConnection::GetAngleAdjustmentStatus(std::uint64_t unit) {
    UpdateStatus();
    return static_cast<std::uint16_t>(
        CopyElement(linkMutex_, angleAdjustmentStatuses_, unit).status);
}

std::uint32_t AdsConnection::GetAngleAdjustmentErrorAxis(std::uint64_t unit) {
    UpdateStatus();
    return static_cast<std::uint32_t>(
        CopyElement(linkMutex_, angleAdjustmentStatuses_, unit).errorAxis);
}

std::uint16_t AdsConnection::GetAngleAdjustmentAdjustingStatus(std::uint64_t unit) {
    UpdateStatus();
    return CopyElement(linkMutex_, adjustingStatuses_, unit);
}

PowerMeterInfo AdsConnection::GetPowerMeterInfo(std::uint64_t unit) {
    {
        std::lock_guard lock(infoMutex_);
        if (unit == 0 || unit > systemInfo_.alignmentCount) {
            throw std::runtime_error(kArgumentOutOfRange);
        }
    }
    UpdateStatus();
    return CopyElement(linkMutex_, powerMeterInfos_, unit);
}

double AdsConnection::GetAnalogInfo(std::uint16_t channel) {
    UpdateStatus();
    return CopyElement(linkMutex_, analogInputValues_, channel);
}

double AdsConnection::GetOpticalPower(std::uint16_t channel) {
    {
        std::lock_guard lock(infoMutex_);
        if (channel == 0 || channel > systemInfo_.powerMeterCount) {
            throw std::runtime_error(kArgumentOutOfRange);
        }
    }
    UpdateStatus();
    return CopyElement(linkMutex_, opticalPowers_, channel);
}

std::uint16_t AdsConnection::GetProfileStatus(std::uint64_t unit) {
    UpdateStatus();
    return CopyElement(linkMutex_, profileStatuses_, unit);
}

bool AdsConnection::IsEmergencyAsserted() {
    UpdateStatus();
    std::lock_guard lock(linkMutex_);
    return emergencyAsserted_;
}
