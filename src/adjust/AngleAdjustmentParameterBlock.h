#pragma once

// The internal form of an angle adjustment's parameters: the 29 members of
// AngleAdjustParameter in their order, then the rotation centre. A plain copyable value.

#include <array>
#include <cstdint>

#include "orvmotion/AngleAdjustment.h"
#include "rules/RuleSink.h"
#include "wire/UnitCounts.h"

struct AngleAdjustmentParameterBlock {
    double adjustParamA = 10.0;
    std::uint16_t analogChannel = 0;
    double analogParam = 0.01;
    std::uint16_t digitalOutputPort = 0;
    bool optionFlagA = false;
    bool optionFlagB = false;
    double adjustParamB = 0.0;
    std::uint16_t zAxisID = 0;
    double zParamA = 1000.0;
    double zParamB = 500.0;
    std::uint32_t zParamC = 50;
    std::uint32_t zParamD = 50;
    double zParamE = 100.0;
    std::uint16_t txAxisID = 4;
    std::uint16_t tyAxisID = 5;
    double tiltParamATx = 4.0;
    double tiltParamATy = 4.0;
    double tiltParamBTx = 0.5;
    double tiltParamBTy = 0.5;
    std::uint32_t tiltParamCTx = 50;
    std::uint32_t tiltParamCTy = 50;
    std::uint32_t tiltParamDTx = 50;
    std::uint32_t tiltParamDTy = 50;
    std::uint16_t tiltParamETx = 2;
    std::uint16_t tiltParamETy = 2;
    double tiltParamFTx = 0.05;
    double tiltParamFTy = 0.05;
    std::uint16_t tiltParamG = 2;
    std::uint16_t tiltParamH = 5;

    bool rotationCenterEnabled = false;
    std::array<std::uint32_t, 3> stageAxisID{};
    std::array<std::uint32_t, 3> subStageAxisID{};
    std::array<double, 3> rotationCenter{};
};

AngleAdjustmentParameterBlock MakeDefaultAngleAdjustmentBlock();

// The default block with all 29 members copied unchanged; the rotation centre is the
// caller's.
AngleAdjustmentParameterBlock MakeAngleAdjustmentBlock(
    const Orvane::Motion::AngleAdjustment::AngleAdjustParameter& parameter);

// Sets rotationCenterEnabled and copies the nine members of the centre.
void ApplyRotationCenter(AngleAdjustmentParameterBlock& block,
                         const Orvane::Motion::AngleAdjustment::RotationCenter& center);

// NoError when every rule holds against `counts` (axis, analog input and digital output
// counts), else InvalidParameterError. Floating-point rules fail for NaN.
// Every rule on `block`: the one table behind the check and its explanation.
void ApplyAngleAdjustmentRules(Orvane::Motion::Rules::RuleSink& sink,
                               const AngleAdjustmentParameterBlock& block,
                               const UnitCounts& counts);

Orvane::Motion::AngleAdjustment::ErrorCode CheckAngleAdjustmentBlock(
    const AngleAdjustmentParameterBlock& block, const UnitCounts& counts);
