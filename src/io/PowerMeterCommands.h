#pragma once

// The power-meter command record and the direct reads of the meters' range and wavelength.

#include <array>
#include <cstddef>
#include <cstdint>

class AdsConnection;

namespace Orvane::Motion {

inline constexpr const char* kPowerMeterCommandSymbol = "MAIN.machine.mPowerMeterControlCommand";
inline constexpr const char* kPowerMeterRangeSymbol = "Main.machine.mPowerMeterRange";
inline constexpr const char* kPowerMeterWaveLengthSymbol = "Main.machine.mPowerMeterWaveLength";
inline constexpr std::size_t kPowerMeterCommandSize = 16;

enum class PowerMeterCommand : std::uint32_t {
    SetRange = 1,
    SetWaveLength = 2,
    PauseCommunication = 3,
};

using PowerMeterCommandRecord = std::array<std::uint8_t, kPowerMeterCommandSize>;
static_assert(sizeof(PowerMeterCommandRecord) == 16);

PowerMeterCommandRecord EncodePowerMeterCommand(std::uint32_t command, std::uint16_t channel,
                                                double value);

// Encode and write through the link's command channel; never raises, reports nothing.
void SendPowerMeterCommand(AdsConnection& link, std::uint32_t command, std::uint16_t channel,
                           double value);

// The controller's current setting of a channel (1-based). Channel 0 or beyond the
// controller's power-meter count raises std::runtime_error "Exception : argument out of
// range" without a read; a failed read raises AdsException.
std::uint16_t ReadPowerMeterRange(AdsConnection& link, std::uint16_t channel);
double ReadPowerMeterWaveLength(AdsConnection& link, std::uint16_t channel);

}  // namespace Orvane::Motion
