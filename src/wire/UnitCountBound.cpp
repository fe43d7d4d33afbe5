/*
 * Checks the counts of an information record against kMaxUnitCount and words the first one that
 * exceeds it, so an empty string means the record passes.
 */
#include "wire/UnitCountBound.h"

#include <string_view>
#include <utility>

std::string CountAboveBound(const SystemInfo& info) {
    // The order here decides which count is named when several are too large.
    const std::pair<std::string_view, std::uint16_t> counts[] = {
        {"axisCount", info.axisCount},
        {"alignmentCount", info.alignmentCount},
        {"powerMeterCount", info.powerMeterCount},
        {"profileCount", info.profileCount},
        {"angleAdjustmentCount", info.angleAdjustmentCount},
        {"digitalInputCount", info.digitalInputCount},
        {"digitalOutputCount", info.digitalOutputCount},
        {"analogInputCount", info.analogInputCount},
        {"analogOutputCount", info.analogOutputCount},
    };
    for (const auto& [name, count] : counts) {
        // The bound itself is allowed: 255 passes, 256 is reported.
        if (count > kMaxUnitCount) {
            return std::string(name) + " " + std::to_string(count) + " is above " +
                   std::to_string(kMaxUnitCount);
        }
    }
    return {};
}
