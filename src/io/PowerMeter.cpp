#include "orvmotion/PowerMeter.h"

#include <cmath>
#include <exception>
#include <mutex>

#include "common/Refusals.h"
#include "io/PowerMeterCommands.h"
#include "link/AdsConnection.h"
#include "link/ControllerFeatures.h"

// Not owned: it points to the library's single connection object and stays null until the first
// construction has obtained it.
AdsConnection* Orvane::Motion::PowerMeter::adsInstance = nullptr;

namespace Orvane::Motion {
namespace {

// The accepted readings run from -60 to 20 in steps of 10, plus 32767. A reading of 15 is not
// among them, so GetRange turns it into RangeUnknown.
bool IsAllowedReading(std::int16_t range) {
    switch (range) {
        case -60:
        case -50:
        case -40:
        case -30:
        case -20:
        case -10:
        case 0:
        case 10:
        case 20:
        case 32767:
            return true;
        default:
            return false;
    }
}

bool IsSettableChannel(AdsConnection& link, unsigned short channel) {
    return channel >= 1 && channel <= link.GetUnitCounts().powerMeterCount;
}

}  // namespace

PowerMeter::PowerMeter() {
    try {
        // Written once: constructions on several threads would otherwise race on it.
        static std::once_flag linkSet;
        std::call_once(linkSet, [] { adsInstance = &AdsConnection::GetInstance(); });
    } catch (const std::exception& error) {
        EndProcessWithMessage(error.what());
    }
    if (!Has(*adsInstance, ControllerFeature::PowerMeters)) {
        RaiseUnsupportedVersion(*adsInstance, " does not support class.");
    }
}

PowerMeter::~PowerMeter() = default;

double PowerMeter::GetPower(unsigned short channel) {
    return adsInstance->GetOpticalPower(channel);
}

PowerMeter::AllowedRange PowerMeter::GetRange(unsigned short channel) {
    const auto range = static_cast<std::int16_t>(ReadPowerMeterRange(*adsInstance, channel));
    return IsAllowedReading(range) ? static_cast<AllowedRange>(range) : RangeUnknown;
}

double PowerMeter::GetWaveLength(unsigned short channel) {
    return ReadPowerMeterWaveLength(*adsInstance, channel);
}

PowerMeter::ErrorCode PowerMeter::SetRange(unsigned short channel, AllowedRange range) {
    // The channel is checked first, so a bad channel together with RangeUnknown gives
    // InvalidChannelError.
    if (!IsSettableChannel(*adsInstance, channel)) return InvalidChannelError;
    if (range == RangeUnknown) return InvalidRangeError;
    SendPowerMeterCommand(*adsInstance, static_cast<std::uint32_t>(PowerMeterCommand::SetRange),
                          channel, static_cast<double>(static_cast<std::int16_t>(range)));
    return NoError;
}

PowerMeter::ErrorCode PowerMeter::SetWaveLength(unsigned short channel, double waveLength) {
    if (!IsSettableChannel(*adsInstance, channel)) return InvalidChannelError;
    if (!std::isfinite(waveLength)) return InvalidParameterError;
    SendPowerMeterCommand(*adsInstance,
                          static_cast<std::uint32_t>(PowerMeterCommand::SetWaveLength), channel,
                          waveLength);
    return NoError;
}

PowerMeter::ErrorCode PowerMeter::PauseCommunication(unsigned short channel, bool pause) {
    if (!Has(*adsInstance, ControllerFeature::PowerMeterPause)) {
        RaiseUnsupportedVersion(*adsInstance, " does not support method.");
    }
    if (!IsSettableChannel(*adsInstance, channel)) return InvalidChannelError;
    SendPowerMeterCommand(*adsInstance,
                          static_cast<std::uint32_t>(PowerMeterCommand::PauseCommunication),
                          channel, pause ? 1.0 : 0.0);
    return NoError;
}

}  // namespace Orvane::Motion
