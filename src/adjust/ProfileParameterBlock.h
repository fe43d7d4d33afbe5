#pragma once

// The internal form of a profile scan's parameters; every field 0 or false by default.

#include <array>
#include <cstdint>

#include "orvmotion/Profile.h"
#include "rules/RuleSink.h"
#include "wire/UnitCounts.h"

struct ProfileParameterBlock {
    std::uint32_t axisID1 = 0;
    std::uint32_t axisID2 = 0;
    std::uint32_t axisID3 = 0;
    std::uint32_t analogChannel1 = 0;
    std::uint32_t analogChannel2 = 0;
    double profileParamA = 0.0;
    double profileParamB = 0.0;
    double profileParamC = 0.0;
    double profileParamD = 0.0;
    double profileParamE = 0.0;
    double profileParamF = 0.0;
    std::uint32_t profileParamG = 0;

    bool rotationCenterEnabled = false;
    std::array<std::uint32_t, 3> stageAxisID{};
    std::array<std::uint32_t, 3> subStageAxisID{};
    std::array<double, 3> rotationCenter{};
};

// The zero block with the twelve members copied (16-bit numbers zero-extended).
ProfileParameterBlock MakeProfileBlock(const Orvane::Motion::Profile::ProfileParameter& parameter);

// Sets rotationCenterEnabled and copies the nine members of the centre.
void ApplyRotationCenter(ProfileParameterBlock& block,
                         const Orvane::Motion::Profile::RotationCenter& center);

// Every rule on `block`: the one table behind the check and its explanation.
void ApplyProfileRules(Orvane::Motion::Rules::RuleSink& sink, const ProfileParameterBlock& block,
                       const UnitCounts& counts);

// NoError when every rule holds against the axis and analog input counts, else
// InvalidParameterError. Floating-point rules fail for NaN.
Orvane::Motion::Profile::ErrorCode CheckProfileBlock(const ProfileParameterBlock& block,
                                                     const UnitCounts& counts);
