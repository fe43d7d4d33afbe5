#include "adjust/AngleAdjustmentParameterBlock.h"

#include "link/RotationCenterRule.h"

using Orvane::Motion::AngleAdjustment;

AngleAdjustmentParameterBlock MakeDefaultAngleAdjustmentBlock() {
    return {};
}

AngleAdjustmentParameterBlock MakeAngleAdjustmentBlock(
    const AngleAdjustment::AngleAdjustParameter& parameter) {
    AngleAdjustmentParameterBlock block = MakeDefaultAngleAdjustmentBlock();
    block.adjustParamA = parameter.adjustParamA;
    block.analogChannel = parameter.analogChannel;
    block.analogParam = parameter.analogParam;
    block.digitalOutputPort = parameter.digitalOutputPort;
    block.optionFlagA = parameter.optionFlagA;
    block.optionFlagB = parameter.optionFlagB;
    block.adjustParamB = parameter.adjustParamB;
    block.zAxisID = parameter.zAxisID;
    block.zParamA = parameter.zParamA;
    block.zParamB = parameter.zParamB;
    block.zParamC = parameter.zParamC;
    block.zParamD = parameter.zParamD;
    block.zParamE = parameter.zParamE;
    block.txAxisID = parameter.txAxisID;
    block.tyAxisID = parameter.tyAxisID;
    block.tiltParamATx = parameter.tiltParamATx;
    block.tiltParamATy = parameter.tiltParamATy;
    block.tiltParamBTx = parameter.tiltParamBTx;
    block.tiltParamBTy = parameter.tiltParamBTy;
    block.tiltParamCTx = parameter.tiltParamCTx;
    block.tiltParamCTy = parameter.tiltParamCTy;
    block.tiltParamDTx = parameter.tiltParamDTx;
    block.tiltParamDTy = parameter.tiltParamDTy;
    block.tiltParamETx = parameter.tiltParamETx;
    block.tiltParamETy = parameter.tiltParamETy;
    block.tiltParamFTx = parameter.tiltParamFTx;
    block.tiltParamFTy = parameter.tiltParamFTy;
    block.tiltParamG = parameter.tiltParamG;
    block.tiltParamH = parameter.tiltParamH;
    return block;
}

void ApplyRotationCenter(AngleAdjustmentParameterBlock& block,
                         const AngleAdjustment::RotationCenter& center) {
    block.rotationCenterEnabled = true;
    block.stageAxisID = {center.stageAxisID1, center.stageAxisID2, center.stageAxisID3};
    block.subStageAxisID = {center.subStageAxisID1, center.subStageAxisID2, center.subStageAxisID3};
    block.rotationCenter = {center.centerX, center.centerY, center.centerZ};
}

namespace {

// Written so that NaN fails every comparison.
bool Within(double value, double low, double high) {
    return value >= low && value <= high;
}
bool Positive(double value) {
    return value > 0.0;
}
bool NotNegative(double value) {
    return value >= 0.0;
}
bool Between(std::uint32_t value, std::uint32_t low, std::uint32_t high) {
    return value >= low && value <= high;
}

struct TiltAxis {
    std::uint16_t axisID;
    double paramA;
    double paramB;
    std::uint32_t paramC;
    std::uint16_t paramE;
    double paramF;
};

bool TiltRulesHold(const TiltAxis& tilt) {
    if (tilt.axisID == 0) return true;
    return Positive(tilt.paramA) && Positive(tilt.paramB) && tilt.paramC <= 1000 &&
           Between(tilt.paramE, 1, 99) && NotNegative(tilt.paramF);
}

}  // namespace

AngleAdjustment::ErrorCode CheckAngleAdjustmentBlock(const AngleAdjustmentParameterBlock& block,
                                                     const UnitCounts& counts) {
    const bool tiltUsed = block.txAxisID != 0 || block.tyAxisID != 0;
    const bool holds =
        Between(block.analogChannel, 1, counts.analogInputCount) &&
        Within(block.analogParam, -5.0, 20.0) &&
        block.digitalOutputPort <= counts.digitalOutputCount &&
        Between(block.zAxisID, 1, counts.axisCount) && Positive(block.zParamB) &&
        block.zParamC <= 1000 && NotNegative(block.zParamE) && block.txAxisID <= counts.axisCount &&
        block.tyAxisID <= counts.axisCount &&
        TiltRulesHold({block.txAxisID, block.tiltParamATx, block.tiltParamBTx, block.tiltParamCTx,
                       block.tiltParamETx, block.tiltParamFTx}) &&
        TiltRulesHold({block.tyAxisID, block.tiltParamATy, block.tiltParamBTy, block.tiltParamCTy,
                       block.tiltParamETy, block.tiltParamFTy}) &&
        (!tiltUsed || (Between(block.tiltParamG, 1, 99) && Between(block.tiltParamH, 1, 99))) &&
        (!block.rotationCenterEnabled ||
         RotationCenterAxesValid(block.stageAxisID, block.subStageAxisID, counts.axisCount));
    return holds ? AngleAdjustment::NoError : AngleAdjustment::InvalidParameterError;
}
