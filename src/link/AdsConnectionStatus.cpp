#include <stdexcept>

#include "link/AdsConnection.h"

namespace {

constexpr const char* kArgumentOutOfRange = "Exception : argument out of range";

}  // namespace

std::uint16_t AdsConnection::GetAlignmentStatus(std::uint64_t unit) {
    return static_cast<std::uint16_t>(
        StatusService::Get(FreshSnapshot(), &StatusSnapshot::alignmentStatuses, unit).status);
}

std::uint32_t AdsConnection::GetAlignmentErrorAxis(std::uint64_t unit) {
    return static_cast<std::uint32_t>(
        StatusService::Get(FreshSnapshot(), &StatusSnapshot::alignmentStatuses, unit).errorAxis);
}

std::uint16_t AdsConnection::GetAlignmentAligningStatus(std::uint64_t unit) {
    return StatusService::Get(FreshSnapshot(), &StatusSnapshot::aligningStatuses, unit);
}

std::uint16_t AdsConnection::GetAngleAdjustmentStatus(std::uint64_t unit) {
    return static_cast<std::uint16_t>(
        StatusService::Get(FreshSnapshot(), &StatusSnapshot::angleAdjustmentStatuses, unit).status);
}

std::uint32_t AdsConnection::GetAngleAdjustmentErrorAxis(std::uint64_t unit) {
    return static_cast<std::uint32_t>(
        StatusService::Get(FreshSnapshot(), &StatusSnapshot::angleAdjustmentStatuses, unit)
            .errorAxis);
}

std::uint16_t AdsConnection::GetAngleAdjustmentAdjustingStatus(std::uint64_t unit) {
    return StatusService::Get(FreshSnapshot(), &StatusSnapshot::adjustingStatuses, unit);
}

PowerMeterInfo AdsConnection::GetPowerMeterInfo(std::uint64_t unit) {
    {
        std::lock_guard lock(infoMutex_);
        if (unit == 0 || unit > systemInfo_.alignmentCount) {
            throw std::runtime_error(kArgumentOutOfRange);
        }
    }
    return StatusService::Get(FreshSnapshot(), &StatusSnapshot::powerMeterInfos, unit);
}

double AdsConnection::GetAnalogInfo(std::uint16_t channel) {
    return StatusService::Get(FreshSnapshot(), &StatusSnapshot::analogInputValues, channel);
}

double AdsConnection::GetOpticalPower(std::uint16_t channel) {
    {
        std::lock_guard lock(infoMutex_);
        if (channel == 0 || channel > systemInfo_.powerMeterCount) {
            throw std::runtime_error(kArgumentOutOfRange);
        }
    }
    return StatusService::Get(FreshSnapshot(), &StatusSnapshot::opticalPowers, channel);
}

std::uint16_t AdsConnection::GetProfileStatus(std::uint64_t unit) {
    return StatusService::Get(FreshSnapshot(), &StatusSnapshot::profileStatuses, unit);
}

bool AdsConnection::IsEmergencyAsserted() {
    return FreshSnapshot().emergencyAsserted;
}
