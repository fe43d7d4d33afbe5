#include "adjust/ProfileParameterBlock.h"

#include "link/RotationCenterRule.h"

using Orvane::Motion::Profile;

ProfileParameterBlock MakeProfileBlock(const Profile::ProfileParameter& parameter) {
    ProfileParameterBlock block;
    block.axisID1 = parameter.axisID1;
    block.axisID2 = parameter.axisID2;
    block.axisID3 = parameter.axisID3;
    block.analogChannel1 = parameter.analogChannel1;
    block.analogChannel2 = parameter.analogChannel2;
    block.profileParamA = parameter.profileParamA;
    block.profileParamB = parameter.profileParamB;
    block.profileParamC = parameter.profileParamC;
    block.profileParamD = parameter.profileParamD;
    block.profileParamE = parameter.profileParamE;
    block.profileParamF = parameter.profileParamF;
    block.profileParamG = parameter.profileParamG;
    return block;
}

void ApplyRotationCenter(ProfileParameterBlock& block, const Profile::RotationCenter& center) {
    block.rotationCenterEnabled = true;
    block.stageAxisID = {center.stageAxisID1, center.stageAxisID2, center.stageAxisID3};
    block.subStageAxisID = {center.subStageAxisID1, center.subStageAxisID2, center.subStageAxisID3};
    block.rotationCenter = {center.centerX, center.centerY, center.centerZ};
}

Profile::ErrorCode CheckProfileBlock(const ProfileParameterBlock& block, const UnitCounts& counts) {
    // Comparisons are written so that NaN fails them.
    const bool holds =
        block.axisID1 <= counts.axisCount && block.axisID2 <= counts.axisCount &&
        block.axisID3 <= counts.axisCount && block.analogChannel1 >= 1 &&
        block.analogChannel1 <= counts.analogInputCount &&
        block.analogChannel2 <= counts.analogInputCount && block.profileParamA >= 0.0 &&
        block.profileParamB >= 0.0 && block.profileParamC >= 0.0 && block.profileParamD > 0.0 &&
        block.profileParamE > 0.0 && block.profileParamF > 0.0 &&
        (!block.rotationCenterEnabled ||
         RotationCenterAxesValid(block.stageAxisID, block.subStageAxisID, counts.axisCount));
    return holds ? Profile::NoError : Profile::InvalidParameterError;
}
