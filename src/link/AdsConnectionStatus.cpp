#include <chrono>
#include <optional>
#include <stdexcept>

#include "link/AdsConnection.h"
#include "link/AdsException.h"
#include "link/ControllerFeatures.h"

namespace {

constexpr char kAggregateStatus[] = "Main.machine.aggregateStatus";
constexpr const char* kArgumentOutOfRange = "Exception : argument out of range";

template <class T>
T CopyElement(const std::vector<T>& list, std::uint64_t number) {
    if (number == 0 || number > list.size()) throw std::runtime_error(kArgumentOutOfRange);
    return list[number - 1];
}

}  // namespace

void AdsConnection::ConfigureStatusLayout() {
    std::lock_guard lock(linkMutex_);
    const StatusLayout layout =
        ComputeStatusLayout(systemInfo_, Has(*this, ControllerFeature::StatusCodes),
                            Has(*this, ControllerFeature::PowerMeters));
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
    snapshots_.Publish(
        std::make_shared<const StatusSnapshot>(SizedSnapshot(*snapshots_.Share(), systemInfo_)));
}

bool AdsConnection::RefreshStatus(StatusRead when) {
    // The attempt's read cannot go by the clock: after its pause of one poll period the
    // coarse clock may still say "fresh" when the machine stalled it for longer than a step,
    // and an attempt that read nothing must not count as connected.
    const bool first = when == StatusRead::FirstOfConnection;
    if (!first && refreshClock_.IsWithin(pollPeriod_)) return true;

    if (refreshing_.exchange(true)) {
        // Another caller reads; answer from the snapshot it leaves.
        std::unique_lock lock(refreshMutex_);
        refreshDone_.wait(lock, [this] { return !refreshing_.load(); });
        return true;
    }

    std::unique_lock lock(linkMutex_);
    const auto finish = [this] {
        {
            std::lock_guard refreshLock(refreshMutex_);
            refreshing_.store(false);
        }
        refreshDone_.notify_all();
    };
    // Fresh again (a read finished while this caller waited for the mutex), or no
    // connection configured since the link was lost or readdressed: nothing to read.
    const bool fresh = first ? GetSnapshotStamp().connection == connectionNumber_.load()
                             : refreshClock_.IsWithin(pollPeriod_);
    if (!refreshClock_.IsRunning() || fresh) {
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
        // Error 1 is raised before the link reads as disconnected, so that a caller who
        // sees it disconnected also sees why.
        refreshClock_.Stop();
        RaiseSystemError(1);
        connected_.store(false);
        ClosePortLocked();
        finish();
        throw;
    }
    auto decoded = std::make_shared<StatusSnapshot>(*snapshots_.Share());
    DecodeStatusImage(statusLayout_, image, *decoded);
    decoded->stamp = {connectionNumber_.load(), readSentAt};
    snapshots_.Publish(std::move(decoded));
    refreshClock_.Restart();
    finish();
    return true;
}

bool AdsConnection::UpdateStatus() {
    if (FrameHoldsStatus()) return connected_.load();
    try {
        RefreshStatus();
    } catch (const AdsException&) {
        // RefreshStatus has marked the link lost and closed its port.
    }
    return connected_.load();
}

const StatusSnapshot& AdsConnection::FreshSnapshot() {
    UpdateStatus();
    return snapshots_.Current();
}

std::shared_ptr<const StatusSnapshot> AdsConnection::GetSnapshot() {
    UpdateStatus();
    return snapshots_.Share();
}

template <class T>
const T* AdsConnection::FindReadElement(std::vector<T> StatusSnapshot::*list,
                                        std::uint64_t number) {
    const StatusSnapshot& snapshot = FreshSnapshot();
    const std::vector<T>& elements = snapshot.*list;
    if (snapshot.stamp.connection == 0 || number == 0 || number > elements.size()) return nullptr;
    return &elements[number - 1];
}

template const AxisState* AdsConnection::FindReadElement(
    std::vector<AxisState> StatusSnapshot::*list, std::uint64_t number);
template const std::uint16_t* AdsConnection::FindReadElement(
    std::vector<std::uint16_t> StatusSnapshot::*list, std::uint64_t number);

AxisState AdsConnection::GetAxisState(std::uint64_t axisNumber) {
    return CopyElement(FreshSnapshot().axisStates, axisNumber);
}

std::uint16_t AdsConnection::GetAxisComponentsCode(std::uint64_t axisNumber) {
    return CopyElement(FreshSnapshot().axisComponentsCodes, axisNumber);
}

std::uint16_t AdsConnection::GetAxis2DCode(std::uint64_t groupNumber) {
    return CopyElement(FreshSnapshot().axis2DCodes, groupNumber);
}

std::uint16_t AdsConnection::GetAxis3DCode(std::uint64_t stageIndex) {
    return CopyElement(FreshSnapshot().axis3DCodes, stageIndex);
}

std::uint16_t AdsConnection::GetAlignmentStatus(std::uint64_t unit) {
    return static_cast<std::uint16_t>(CopyElement(FreshSnapshot().alignmentStatuses, unit).status);
}

std::uint32_t AdsConnection::GetAlignmentErrorAxis(std::uint64_t unit) {
    return static_cast<std::uint32_t>(
        CopyElement(FreshSnapshot().alignmentStatuses, unit).errorAxis);
}

std::uint16_t AdsConnection::GetAlignmentAligningStatus(std::uint64_t unit) {
    return CopyElement(FreshSnapshot().aligningStatuses, unit);
}

std::uint16_t AdsConnection::GetAngleAdjustmentStatus(std::uint64_t unit) {
    return static_cast<std::uint16_t>(
        CopyElement(FreshSnapshot().angleAdjustmentStatuses, unit).status);
}

std::uint32_t AdsConnection::GetAngleAdjustmentErrorAxis(std::uint64_t unit) {
    return static_cast<std::uint32_t>(
        CopyElement(FreshSnapshot().angleAdjustmentStatuses, unit).errorAxis);
}

std::uint16_t AdsConnection::GetAngleAdjustmentAdjustingStatus(std::uint64_t unit) {
    return CopyElement(FreshSnapshot().adjustingStatuses, unit);
}

PowerMeterInfo AdsConnection::GetPowerMeterInfo(std::uint64_t unit) {
    {
        std::lock_guard lock(infoMutex_);
        if (unit == 0 || unit > systemInfo_.alignmentCount) {
            throw std::runtime_error(kArgumentOutOfRange);
        }
    }
    return CopyElement(FreshSnapshot().powerMeterInfos, unit);
}

double AdsConnection::GetAnalogInfo(std::uint16_t channel) {
    return CopyElement(FreshSnapshot().analogInputValues, channel);
}

double AdsConnection::GetOpticalPower(std::uint16_t channel) {
    {
        std::lock_guard lock(infoMutex_);
        if (channel == 0 || channel > systemInfo_.powerMeterCount) {
            throw std::runtime_error(kArgumentOutOfRange);
        }
    }
    return CopyElement(FreshSnapshot().opticalPowers, channel);
}

std::uint16_t AdsConnection::GetProfileStatus(std::uint64_t unit) {
    return CopyElement(FreshSnapshot().profileStatuses, unit);
}

bool AdsConnection::IsEmergencyAsserted() {
    return FreshSnapshot().emergencyAsserted;
}
