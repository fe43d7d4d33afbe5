/*
 * Turns each public search structure into the common AlignmentParameterBlock. Every conversion
 * starts from the default block and overwrites the fields its structure has, through copy helpers
 * shared by structures with the same groups of members. Fields a structure lacks therefore keep
 * their defaults, and the command encoder sends most of them all the same. Nothing is validated
 * here; the caller sets the mode and, if wanted, applies a rotation centre afterwards.
 */
#include "alignment/AlignmentParameterBlock.h"

namespace Orvane::Motion {
namespace {

// Members shared by the structures with X, Y (and Z) axes and one signal channel.
template <class Parameter>
void CopyPlanarMembers(const Parameter& p, AlignmentParameterBlock& block) {
    // Only elements 0 and 1 are written. Element 2 keeps its default, for example 0 for axisID and
    // 500.0 for axisParamA, unless CopyDepthMembers fills it.
    block.axisID[0] = p.xAxisID;
    block.axisID[1] = p.yAxisID;
    block.auxiliaryAxisID = p.auxiliaryAxisID;
    block.angle[0] = p.angleX;
    block.angle[1] = p.angleY;
    block.optionFlagA = p.optionFlagA;
    block.optionFlagB = p.optionFlagB;
    block.axisParamA[0] = p.axisParamAX;
    block.axisParamA[1] = p.axisParamAY;
    block.axisParamB[0] = p.axisParamBX;
    block.axisParamB[1] = p.axisParamBY;
    // One value for the whole search, not one per axis.
    block.searchParamI = p.searchParamI;
    block.axisParamC[0] = p.axisParamCX;
    block.axisParamC[1] = p.axisParamCY;
    block.axisParamD[0] = p.axisParamDX;
    block.axisParamD[1] = p.axisParamDY;
    block.axisParamE[0] = p.axisParamEX;
    block.axisParamE[1] = p.axisParamEY;
    block.axisParamF[0] = p.axisParamFX;
    block.axisParamF[1] = p.axisParamFY;
    block.axisParamG[0] = p.axisParamGX;
    block.axisParamG[1] = p.axisParamGY;
    block.searchParamJ = p.searchParamJ;
    block.searchParamK = p.searchParamK;
}

// Fills element 0 only, so the second channel stays at its defaults: channel number 2, range -20.
// Modes with one channel do not have that element checked.
template <class Parameter>
void CopyOneChannel(const Parameter& p, AlignmentParameterBlock& block) {
    block.powerMeterChannel[0] = p.powerMeterChannel;
    block.analogChannel[0] = p.analogChannel;
    block.powerMeterRange[0] = p.powerMeterRange;
    block.channelParamA[0] = p.channelParamA;
    block.channelParamB[0] = p.channelParamB;
}

// Replaces both elements of each array, so no channel default survives. Member suffix 1 goes to
// index 0 and suffix 2 to index 1.
template <class Parameter>
void CopyTwoChannels(const Parameter& p, AlignmentParameterBlock& block) {
    block.powerMeterChannel = {p.powerMeterChannel1, p.powerMeterChannel2};
    block.analogChannel = {p.analogChannel1, p.analogChannel2};
    block.powerMeterRange = {p.powerMeterRange1, p.powerMeterRange2};
    block.channelParamA = {p.channelParamA1, p.channelParamA2};
    block.channelParamB = {p.channelParamB1, p.channelParamB2};
}

// For the other structures these fields keep the defaults, such as rotation axis 4 and direction
// 1, and are still written into the command record.
template <class Parameter>
void CopyRotation(const Parameter& p, AlignmentParameterBlock& block) {
    block.rotationAxisID = p.rotationAxisID;
    block.rotationParamA = p.rotationParamA;
    block.rotationDirection = p.rotationDirection;
    block.rotationParamB = p.rotationParamB;
}

// The Z members of the focus and loop-back structures.
template <class Parameter>
void CopyDepthMembers(const Parameter& p, AlignmentParameterBlock& block) {
    // Index 2 is the one CopyPlanarMembers leaves alone, so the two helpers can run in either
    // order.
    block.axisID[2] = p.zAxisID;
    block.searchParamH = p.searchParamH;
    block.axisParamA[2] = p.axisParamAZ;
    block.axisParamB[2] = p.axisParamBZ;
    block.axisParamC[2] = p.axisParamCZ;
    block.axisParamD[2] = p.axisParamDZ;
    block.axisParamE[2] = p.axisParamEZ;
    block.axisParamF[2] = p.axisParamFZ;
    block.axisParamG[2] = p.axisParamGZ;
}

}  // namespace

// The values come from the member initialisers in the header. The parameter store fills its slots
// with this block too, so a changed default shows up in both places.
AlignmentParameterBlock MakeDefaultParameterBlock() {
    return AlignmentParameterBlock{};
}

// A single-axis search fills index 0 only and has its own copy list, because its members have no
// axis letter. axisParamB and searchParamI are not set and stay at 5.0 and 0.0; the rules skip
// both for this mode.
AlignmentParameterBlock MakeParameterBlock(const Alignment::SingleParameter& p) {
    AlignmentParameterBlock block = MakeDefaultParameterBlock();
    block.subMode = p.subMode;
    block.axisID[0] = p.axisID;
    block.auxiliaryAxisID = p.auxiliaryAxisID;
    block.angle[0] = p.angle;
    CopyOneChannel(p, block);
    block.optionFlagA = p.optionFlagA;
    block.optionFlagB = p.optionFlagB;
    block.axisParamA[0] = p.axisParamA;
    block.axisParamC[0] = p.axisParamC;
    block.axisParamD[0] = p.axisParamD;
    block.axisParamE[0] = p.axisParamE;
    block.axisParamF[0] = p.axisParamF;
    block.axisParamG[0] = p.axisParamG;
    block.searchParamJ = p.searchParamJ;
    block.searchParamK = p.searchParamK;
    return block;
}

// subMode stays 0, and the rules do not check it for a flat search.
AlignmentParameterBlock MakeParameterBlock(const Alignment::FlatParameter& p) {
    AlignmentParameterBlock block = MakeDefaultParameterBlock();
    CopyPlanarMembers(p, block);
    CopyOneChannel(p, block);
    return block;
}

AlignmentParameterBlock MakeParameterBlock(const Alignment::FocusParameter& p) {
    AlignmentParameterBlock block = MakeDefaultParameterBlock();
    // Copied here because CopyPlanarMembers also serves structures for which no subMode is copied.
    block.subMode = p.subMode;
    CopyPlanarMembers(p, block);
    CopyDepthMembers(p, block);
    CopyOneChannel(p, block);
    return block;
}

// Differs from the focus conversion in leaving subMode at 0. The rules still check it for this
// mode, and 0 passes the upper bound of 2.
AlignmentParameterBlock MakeParameterBlock(const Alignment::LoopBackParameter& p) {
    AlignmentParameterBlock block = MakeDefaultParameterBlock();
    CopyPlanarMembers(p, block);
    CopyDepthMembers(p, block);
    CopyOneChannel(p, block);
    return block;
}

// The three helpers write separate fields, so their order does not matter.
AlignmentParameterBlock MakeParameterBlock(const Alignment::TwoChRotationParameter& p) {
    AlignmentParameterBlock block = MakeDefaultParameterBlock();
    CopyPlanarMembers(p, block);
    CopyRotation(p, block);
    CopyTwoChannels(p, block);
    return block;
}

AlignmentParameterBlock MakeParameterBlock(const Alignment::MMFRotationParameter& p) {
    AlignmentParameterBlock block = MakeDefaultParameterBlock();
    CopyPlanarMembers(p, block);
    CopyRotation(p, block);
    // Only this conversion sets the mmf fields; elsewhere they keep axis 5 and the values 500.0
    // and 1000.0.
    block.mmfAxisID = p.mmfAxisID;
    block.mmfParamA = p.mmfParamA;
    block.mmfParamB = p.mmfParamB;
    CopyTwoChannels(p, block);
    return block;
}

void ApplyRotationCenter(AlignmentParameterBlock& block, const Alignment::RotationCenter& center) {
    // This flag switches on rule R15 and is sent as the last byte of the command record. Without
    // this call it stays false and the centre fields stay zero.
    block.rotationCenterEnabled = true;
    block.stageAxisID = {center.stageAxisID1, center.stageAxisID2, center.stageAxisID3};
    block.subStageAxisID = {center.subStageAxisID1, center.subStageAxisID2, center.subStageAxisID3};
    block.rotationCenter = {center.centerX, center.centerY, center.centerZ};
}

}  // namespace Orvane::Motion
