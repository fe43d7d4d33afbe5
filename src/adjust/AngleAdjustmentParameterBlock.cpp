/*
 * Turns public angle-adjustment parameters into the internal block and checks such a block against
 * the controller's unit counts. MakeAngleAdjustmentBlock lays the caller's values over the
 * defaults, and ApplyRotationCenter may then add a rotation centre and switch it on.
 * ApplyAngleAdjustmentRules feeds the values to a RuleSink, leaving out rules for tilt axes and a
 * centre that are not in use. CheckAngleAdjustmentBlock runs that table and reduces the outcome to
 * one error code.
 */
#include "adjust/AngleAdjustmentParameterBlock.h"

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

constexpr const char* kAxisCount = "the axis count";

// The member names of one tilt axis, and when its rules apply.
struct TiltNames {
    const char* paramA;
    const char* paramB;
    const char* paramC;
    const char* paramE;
    const char* paramF;
    // Text of the condition under which the axis's rules apply, handed to the sink; the actual
    // test is the axisID comparison in TiltRules.
    const char* inUse;
};
constexpr TiltNames kTx{"tiltParamATx", "tiltParamBTx", "tiltParamCTx",
                        "tiltParamETx", "tiltParamFTx", "txAxisID is not 0"};
constexpr TiltNames kTy{"tiltParamATy", "tiltParamBTy", "tiltParamCTy",
                        "tiltParamETy", "tiltParamFTy", "tyAxisID is not 0"};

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
    // Axis 0 means this tilt axis is not used, so its parameters may hold anything without failing
    // the check.
    if (tilt.axisID == 0) return;
    const TiltNames& names = tilt.names;
    // The condition is set before the rules it covers and cleared after them, so that it does not
    // stick to rules added later.
    sink.When(names.inUse);
    sink.Above({names.paramA}, tilt.paramA);
    sink.Above({names.paramB}, tilt.paramB);
    sink.AtMost({names.paramC}, tilt.paramC, 1000);
    sink.Range({names.paramE}, tilt.paramE, 1, 99, true);
    sink.AtLeast({names.paramF}, tilt.paramF);
    sink.When(nullptr);
}

}  // namespace

void ApplyAngleAdjustmentRules(RuleSink& sink, const AngleAdjustmentParameterBlock& block,
                               const UnitCounts& counts) {
    // The lower bound is 1 but the block's default is 0, so a default block fails until a channel
    // is chosen; zAxisID below behaves the same way.
    sink.Range({"analogChannel"}, block.analogChannel, 1, counts.analogInputCount, true,
               "the analog input count");
    sink.Range({"analogParam"}, block.analogParam, -5.0, 20.0);
    sink.AtMost({"digitalOutputPort"}, block.digitalOutputPort, counts.digitalOutputCount,
                "the digital output count");
    sink.Range({"zAxisID"}, block.zAxisID, 1, counts.axisCount, true, kAxisCount);
    sink.Above({"zParamB"}, block.zParamB);
    sink.AtMost({"zParamC"}, block.zParamC, 1000);
    sink.AtLeast({"zParamE"}, block.zParamE);
    // Unlike zAxisID, a tilt axis has no lower bound, so 0 is accepted as unused. With an axis
    // count of 4, the default txAxisID 4 passes and the default tyAxisID 5 fails.
    sink.AtMost({"txAxisID"}, block.txAxisID, counts.axisCount, kAxisCount);
    sink.AtMost({"tyAxisID"}, block.tyAxisID, counts.axisCount, kAxisCount);
    TiltRules(sink, {kTx, block.txAxisID, block.tiltParamATx, block.tiltParamBTx,
                     block.tiltParamCTx, block.tiltParamETx, block.tiltParamFTx});
    TiltRules(sink, {kTy, block.tyAxisID, block.tiltParamATy, block.tiltParamBTy,
                     block.tiltParamCTy, block.tiltParamETy, block.tiltParamFTy});
    // These two parameters are shared by both tilt axes, so one axis in use is enough. With
    // txAxisID 4 and tyAxisID 0, the Ty rules are skipped but these still apply.
    if (block.txAxisID != 0 || block.tyAxisID != 0) {
        sink.When("txAxisID or tyAxisID is not 0");
        sink.Range({"tiltParamG"}, block.tiltParamG, 1, 99, true);
        sink.Range({"tiltParamH"}, block.tiltParamH, 1, 99, true);
        sink.When(nullptr);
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
