/*
 * Packs power-meter commands into a 16-byte record for the link to write, and reads a channel's
 * range and wavelength directly from the controller instead of the status snapshot.
 */
#include "io/PowerMeterCommands.h"

#include "common/ArrayElementRead.h"
#include "common/RecordWriter.h"
#include "link/AdsConnection.h"

namespace Orvane::Motion {

// "MAIN.machine.mPowerMeterControlCommand", 16 bytes: 0 u16 command  2 u16 channel
//   4 gap4 (not written)  8 f64 value
PowerMeterCommandRecord EncodePowerMeterCommand(std::uint32_t command, std::uint16_t channel,
                                                double value) {
    PowerMeterCommandRecord record{};
    RecordWriter writer(record);
    // Only the low 16 bits are sent: 65537 would go out as 1.
    writer.Put(static_cast<std::uint16_t>(command));
    writer.Put(channel);
    writer.Skip(4);
    writer.Put(value);
    return record;
}

void SendPowerMeterCommand(AdsConnection& link, std::uint32_t command, std::uint16_t channel,
                           double value) {
    const auto record = EncodePowerMeterCommand(command, channel, value);
    // Blocks through the link's settle pause; a failure shows only in GetLastAdsError().
    link.WriteCommand(kPowerMeterCommandSymbol, record.data(), kPowerMeterCommandSize);
}

std::uint16_t ReadPowerMeterRange(AdsConnection& link, std::uint16_t channel) {
    // The bound is the count from the last successful connection, or a default before it.
    return ReadArrayElement<std::uint16_t>(link, kPowerMeterRangeSymbol,
                                           link.GetSystemInfo().powerMeterCount, channel);
}

double ReadPowerMeterWaveLength(AdsConnection& link, std::uint16_t channel) {
    // With a count of 2, channel 3 raises before any read.
    return ReadArrayElement<double>(link, kPowerMeterWaveLengthSymbol,
                                    link.GetSystemInfo().powerMeterCount, channel);
}

}  // namespace Orvane::Motion
