#pragma once

// The alignment command record as the controller reads it ("Main.machine.alignmentCommand",
// 389 bytes), decoded at the fixed offsets of its layout.

#include <array>
#include <cstdint>
#include <span>

namespace Orvane::Sim {

enum class SearchMode : std::int16_t {
    Single = 0,
    Flat = 1,
    Focus = 2,
    TwoChRotation = 3,
    MMFRotation = 4,
    LoopBack = 5,
};

struct SearchParameters {
    std::uint16_t command = 0;
    std::uint16_t unit = 0;
    std::int16_t mode = 0;
    std::uint16_t subMode = 0;
    std::array<std::uint32_t, 3> axis{};
    std::uint32_t auxiliaryAxis = 0;
    std::array<double, 2> angle{};
    std::uint32_t rotationAxis = 0;
    double rotationSpeed = 0.0;  // rotationParamA, degrees per second
    std::int32_t rotationDirection = 0;
    double coreSpacing = 0.0;  // rotationParamB
    std::uint32_t mmfAxis = 0;
    double mmfSpeed = 0.0;  // mmfParamA
    double mmfWidth = 0.0;  // mmfParamB, thousandths of the axis unit
    std::array<std::uint32_t, 2> powerMeterChannel{};
    std::array<std::uint32_t, 2> analogChannel{};
    bool sampleAnalog = false;     // optionFlagA
    bool returnOnFailure = false;  // optionFlagB
    std::array<std::int32_t, 2> powerMeterRange{};
    std::array<double, 2> threshold{};          // channelParamA
    std::array<double, 2> peakLevel{};          // channelParamB, percent
    double depthPeakLevel = 0.0;                // searchParamH, percent
    std::array<double, 3> fieldRange{};         // axisParamA
    std::array<double, 3> fieldPitch{};         // axisParamB
    double fieldDwell = 0.0;                    // searchParamI, milliseconds
    std::array<double, 3> speed{};              // axisParamC
    std::array<double, 3> peakWidth{};          // axisParamD
    std::array<std::uint32_t, 3> peakPoints{};  // axisParamE
    std::array<double, 3> earlyStop{};          // axisParamF, percent
    std::array<double, 3> tolerance{};          // axisParamG
    std::uint32_t peakRounds = 0;               // searchParamJ
    std::uint32_t rotationRounds = 0;           // searchParamK
    std::array<double, 3> rotationCenter{};
    std::array<std::uint16_t, 3> stageAxis{};
    std::array<std::uint16_t, 3> subStageAxis{};
    bool rotationCenterEnabled = false;
};

inline constexpr std::size_t kAlignmentRecordSize = 389;

SearchParameters DecodeSearchParameters(std::span<const std::uint8_t> record);

}  // namespace Orvane::Sim
