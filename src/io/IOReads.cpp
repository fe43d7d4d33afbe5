#include "io/IOReads.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

void RequireWithin(std::uint16_t number, std::size_t elementCount) {
    if (number == 0 || number > elementCount) {
        throw std::runtime_error("Exception : argument out of range");
    }
}

bool ReadPortByte(AdsConnection& link, const char* symbol, std::uint16_t port,
                  std::size_t portCount) {
    RequireWithin(port, portCount);
    std::vector<std::uint8_t> states(portCount);
    link.CheckedRead(symbol, states.data(), static_cast<std::uint32_t>(states.size()));
    return states[port - 1] != 0;
}

}  // namespace

double ReadAnalogOutputValue(AdsConnection& link, std::uint16_t channel) {
    const std::size_t channelCount = link.GetUnitCounts().analogOutputCount;
    RequireWithin(channel, channelCount);
    std::vector<std::uint8_t> values(channelCount * sizeof(double));
    link.CheckedRead(kAnalogOutputValueSymbol, values.data(),
                     static_cast<std::uint32_t>(values.size()));
    double value = 0.0;
    std::memcpy(&value, values.data() + (channel - 1) * sizeof(double), sizeof(double));
    return value;
}

bool ReadDigitalInputs(AdsConnection& link, std::uint16_t port) {
    return ReadPortByte(link, kDigitalInputsSymbol, port, link.GetSystemInfo().digitalInputCount);
}

bool ReadDigitalOutputs(AdsConnection& link, std::uint16_t port) {
    return ReadPortByte(link, kDigitalOutputsSymbol, port, link.GetSystemInfo().digitalOutputCount);
}
