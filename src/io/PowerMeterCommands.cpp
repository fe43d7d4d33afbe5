#include "io/PowerMeterCommands.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "link/AdsConnection.h"

namespace Orvane::Motion {
namespace {

constexpr const char* kArgumentOutOfRange = "Exception : argument out of range";

// Reads the whole array of `Element` (one per meter) and returns the channel's element.
template <class Element>
Element ReadChannelElement(AdsConnection& link, const char* symbol, std::uint16_t channel) {
    const std::uint16_t count = link.GetSystemInfo().powerMeterCount;
    if (channel == 0 || channel > count) throw std::runtime_error(kArgumentOutOfRange);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(count) * sizeof(Element));
    link.CheckedRead(symbol, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
    Element element{};
    std::memcpy(&element, buffer.data() + (channel - 1) * sizeof(Element), sizeof(Element));
    return element;
}

}  // namespace

// "MAIN.machine.mPowerMeterControlCommand", 16 bytes: 0 u16 command  2 u16 channel
//   4 gap4 (not written)  8 f64 value
PowerMeterCommandRecord EncodePowerMeterCommand(std::uint32_t command, std::uint16_t channel,
                                                double value) {
    PowerMeterCommandRecord record{};
    std::size_t offset = 0;
    const auto put = [&](const void* field, std::size_t size) {
        const std::size_t room = offset < record.size() ? record.size() - offset : 0;
        std::memcpy(record.data() + offset, field, size < room ? size : room);
        offset += size;
    };
    const auto code = static_cast<std::uint16_t>(command);
    put(&code, sizeof(code));
    put(&channel, sizeof(channel));
    offset += 4;
    put(&value, sizeof(value));
    return record;
}

void SendPowerMeterCommand(AdsConnection& link, std::uint32_t command, std::uint16_t channel,
                           double value) {
    const auto record = EncodePowerMeterCommand(command, channel, value);
    link.WriteCommand(kPowerMeterCommandSymbol, record.data(), kPowerMeterCommandSize);
}

std::uint16_t ReadPowerMeterRange(AdsConnection& link, std::uint16_t channel) {
    return ReadChannelElement<std::uint16_t>(link, kPowerMeterRangeSymbol, channel);
}

double ReadPowerMeterWaveLength(AdsConnection& link, std::uint16_t channel) {
    return ReadChannelElement<double>(link, kPowerMeterWaveLengthSymbol, channel);
}

}  // namespace Orvane::Motion
