/*
 * Plain value records that carry one decoded command from the write hook to the run it starts.
 * Both begin with a code and a unit, which lets the model dispatch them through one template.
 * Fields default to zero, and IDs count from 1.
 */
#pragma once

// The angle-adjustment and profile command records as the controller receives them.

#include <array>
#include <cstdint>
#include <span>

namespace Orvane::Sim {

// Command codes of both records.
enum class RunCommand : std::uint16_t { Set = 1, Start = 2, Stop = 3 };

struct AngleAdjustmentCommand {
    std::uint16_t code = 0;
    std::uint16_t unit = 0;
    // adjustParamA is the time limit in seconds (none when not positive), analogParam the contact
    // threshold, and the sign of zParamA the approach direction.
    double adjustParamA = 0, analogParam = 0, adjustParamB = 0, zParamA = 0, zParamB = 0,
           zParamE = 0;
    std::array<double, 2> tiltParamA{}, tiltParamB{}, tiltParamF{};  // [0] Tx, [1] Ty
    std::uint32_t zParamC = 0, zParamD = 0;
    std::array<std::uint32_t, 2> tiltParamC{}, tiltParamD{};
    std::uint16_t analogChannel = 0, digitalOutputPort = 0, zAxisID = 0;
    // A tiltAxisID of 0 leaves that tilt axis out; tiltParamE is its number of passes.
    std::array<std::uint16_t, 2> tiltAxisID{}, tiltParamE{};
    std::uint16_t tiltParamG = 0, tiltParamH = 0;
    bool optionFlagA = false, optionFlagB = false;
    std::array<double, 3> rotationCenter{};
    std::array<std::uint16_t, 3> stageAxisID{}, subStageAxisID{};
    bool rotationCenterEnabled = false;
};

struct ProfileCommand {
    std::uint16_t code = 0;
    std::uint16_t unit = 0;
    double commandValue = 0;
    std::array<std::uint16_t, 3> axisID{};
    std::array<std::uint16_t, 2> analogChannel{};
    double paramA = 0, paramB = 0, paramC = 0, paramD = 0, paramE = 0, paramF = 0;
    std::uint32_t paramG = 0;
    std::array<double, 3> rotationCenter{};
    std::array<std::uint16_t, 3> stageAxisID{}, subStageAxisID{};
    bool rotationCenterEnabled = false;
};

AngleAdjustmentCommand DecodeAngleAdjustmentCommand(std::span<const std::uint8_t> bytes);
ProfileCommand DecodeProfileCommand(std::span<const std::uint8_t> bytes);

}  // namespace Orvane::Sim
