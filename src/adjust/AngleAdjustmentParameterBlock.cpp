#include "adjust/AngleAdjustmentParameterBlock.h"

#include "rules/FieldRule.h"

using Orvane::Motion::AngleAdjustment;

// The empty braces apply the struct's member initialisers, so the result is not a zero block:
// zParamA is 1000.0 and the tilt axes are 4 and 5.
AngleAdjustmentParameterBlock MakeDefaultAngleAdjustmentBlock() {
    return {};
}

AngleAdjustmentParameterBlock MakeAngleAdjustmentBlock(
    const AngleAdjustment::AngleAdjustParameter& parameter) {
    // Starting from the defaults leaves the rotation centre disabled and its arrays zero, because
    // the public parameter has no such members.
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
    // This flag decides whether the centre's rules run; without it the axes copied below would go
    // unchecked.
    block.rotationCenterEnabled = true;
    block.stageAxisID = {center.stageAxisID1, center.stageAxisID2, center.stageAxisID3};
    block.subStageAxisID = {center.subStageAxisID1, center.subStageAxisID2, center.subStageAxisID3};
    block.rotationCenter = {center.centerX, center.centerY, center.centerZ};
}

namespace {

using Orvane::Motion::Rules::FieldRef;
using Orvane::Motion::Rules::RuleSink;

namespace R = Orvane::Motion::Rules;

// The member names of one tilt axis, and its rules.
struct TiltNames {
    const char* paramA;
    const char* paramB;
    const char* paramC;
    const char* paramE;
    const char* paramF;
    const R::TiltRuleSet& rules;
};
constexpr TiltNames kTx{"tiltParamATx", "tiltParamBTx", "tiltParamCTx",
                        "tiltParamETx", "tiltParamFTx", R::kTxRules};
constexpr TiltNames kTy{"tiltParamATy", "tiltParamBTy", "tiltParamCTy",
                        "tiltParamETy", "tiltParamFTy", R::kTyRules};

// Values of one tilt axis, so that TiltRules serves both Tx and Ty. The names are held by
// reference, which works because kTx and kTy have static storage.
struct TiltAxis {
    const TiltNames& names;
    std::uint16_t axisID;
    double paramA;
    double paramB;
    std::uint32_t paramC;
    std::uint16_t paramE;
    double paramF;
};

void TiltRules(RuleSink& sink, const TiltAxis& tilt) {
    if (tilt.axisID == 0) return;
    const TiltNames& names = tilt.names;
    sink.Check({names.paramA}, tilt.paramA, names.rules.paramA);
    sink.Check({names.paramB}, tilt.paramB, names.rules.paramB);
    sink.Check({names.paramC}, tilt.paramC, names.rules.paramC);
    sink.Check({names.paramE}, tilt.paramE, names.rules.paramE);
    sink.Check({names.paramF}, tilt.paramF, names.rules.paramF);
}

}  // namespace

void ApplyAngleAdjustmentRules(RuleSink& sink, const AngleAdjustmentParameterBlock& block,
                               const UnitCounts& counts) {
    sink.Check({"analogChannel"}, block.analogChannel, R::kAdjustAnalogChannel,
               counts.analogInputCount);
    sink.Check({"analogParam"}, block.analogParam, R::kAnalogParam);
    sink.Check({"digitalOutputPort"}, block.digitalOutputPort, R::kDigitalOutputPort,
               counts.digitalOutputCount);
    sink.Check({"zAxisID"}, block.zAxisID, R::kZAxis, counts.axisCount);
    sink.Check({"zParamB"}, block.zParamB, R::kZParamB);
    sink.Check({"zParamC"}, block.zParamC, R::kZParamC);
    sink.Check({"zParamE"}, block.zParamE, R::kZParamE);
    sink.Check({"txAxisID"}, block.txAxisID, R::kTiltAxis, counts.axisCount);
    sink.Check({"tyAxisID"}, block.tyAxisID, R::kTiltAxis, counts.axisCount);
    TiltRules(sink, {kTx, block.txAxisID, block.tiltParamATx, block.tiltParamBTx,
                     block.tiltParamCTx, block.tiltParamETx, block.tiltParamFTx});
    TiltRules(sink, {kTy, block.tyAxisID, block.tiltParamATy, block.tiltParamBTy,
                     block.tiltParamCTy, block.tiltParamETy, block.tiltParamFTy});
    if (block.txAxisID != 0 || block.tyAxisID != 0) {
        sink.Check({"tiltParamG"}, block.tiltParamG, R::kTiltRounds);
        sink.Check({"tiltParamH"}, block.tiltParamH, R::kTiltRounds);
    }
    if (block.rotationCenterEnabled) {
        Orvane::Motion::Rules::RotationCenterRules(sink, block.stageAxisID, block.subStageAxisID,
                                                   counts.axisCount);
    }
}

// Collects the outcome of the whole table in a fresh sink and asks it once at the end, so the
// result does not tell which rule failed.
AngleAdjustment::ErrorCode CheckAngleAdjustmentBlock(const AngleAdjustmentParameterBlock& block,
                                                     const UnitCounts& counts) {
    RuleSink sink(false);
    ApplyAngleAdjustmentRules(sink, block, counts);
    return sink.Holds() ? AngleAdjustment::NoError : AngleAdjustment::InvalidParameterError;
}
