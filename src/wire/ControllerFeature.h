#pragma once

// What a controller has by its version: the one table of version rules.

#include <cstdint>
#include <vector>

#include "wire/ControllerVersion.h"

enum class ControllerFeature {
    StatusCodes,       // 1.3.0: unit, group and stage codes in the snapshot; limits guarded by
                       // the controller; the I/O and angle-adjustment status sections
    IoAndAdjustment,   // 1.3.0: I/O, angle adjustment, the loop-back search, the counts from
                       // angle adjustment on, the per-unit profile header
    AnalogInfo,        // 1.3.1: an alignment channel's voltage by its analog input
    MotionParameters,  // 1.3.2: the stage record's three motion parameters
    PowerMeters,       // 1.3.3: PowerMeter, power-meter channels per alignment unit, their
                       // status section
    PowerMeterPause,   // 1.3.11: pausing a power meter's communication
};

struct FeatureVersion {
    std::uint16_t version[3];
};

constexpr FeatureVersion VersionOf(ControllerFeature feature) {
    switch (feature) {
        case ControllerFeature::StatusCodes:
        case ControllerFeature::IoAndAdjustment:
            return {{1, 3, 0}};
        case ControllerFeature::AnalogInfo:
            return {{1, 3, 1}};
        case ControllerFeature::MotionParameters:
            return {{1, 3, 2}};
        case ControllerFeature::PowerMeters:
            return {{1, 3, 3}};
        case ControllerFeature::PowerMeterPause:
            return {{1, 3, 11}};
    }
    return {{0xFFFF, 0xFFFF, 0xFFFF}};
}

// The same test on a version as ParseControllerVersion gives it, before the link holds it.
inline bool VersionHas(const std::vector<std::uint16_t>& version, ControllerFeature feature) {
    const FeatureVersion required = VersionOf(feature);
    return IsVersionAtLeast(version,
                            {required.version[0], required.version[1], required.version[2]});
}
