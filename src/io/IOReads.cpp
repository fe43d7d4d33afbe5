/*
 * Reads single I/O values by fetching a whole array and picking one element, with the array's
 * length taken from the link's counts.
 */
#include "io/IOReads.h"

#include "common/ArrayElementRead.h"

double ReadAnalogOutputValue(AdsConnection& link, std::uint16_t channel) {
    return ReadArrayElement<double>(link, kAnalogOutputValueSymbol,
                                    link.GetUnitCounts().analogOutputCount, channel);
}

// The length is the controller's reported count, not the unit count that IO checks against. Any
// nonzero byte means on.
bool ReadDigitalInputs(AdsConnection& link, std::uint16_t port) {
    return ReadArrayElement<std::uint8_t>(link, kDigitalInputsSymbol,
                                          link.GetSystemInfo().digitalInputCount, port) != 0;
}

bool ReadDigitalOutputs(AdsConnection& link, std::uint16_t port) {
    return ReadArrayElement<std::uint8_t>(link, kDigitalOutputsSymbol,
                                          link.GetSystemInfo().digitalOutputCount, port) != 0;
}
