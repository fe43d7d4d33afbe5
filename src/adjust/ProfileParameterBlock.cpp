/*
 * Builds the internal profile block from the public parameters and checks it against the axis and
 * analog input counts. MakeProfileBlock copies the scan values, and ApplyRotationCenter optionally
 * adds a centre. CheckProfileBlock passes the finished block through ApplyProfileRules and turns
 * the sink's verdict into an error code.
 */
#include "adjust/ProfileParameterBlock.h"

using Orvane::Motion::Profile;

ProfileParameterBlock MakeProfileBlock(const Profile::ProfileParameter& parameter) {
    // The member initialisers leave the rotation centre off, and it stays off unless
    // ApplyRotationCenter is called on the result.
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
    // Besides marking the centre as present, this makes ApplyProfileRules check the stage and
    // sub-stage axes.
    block.rotationCenterEnabled = true;
    block.stageAxisID = {center.stageAxisID1, center.stageAxisID2, center.stageAxisID3};
    block.subStageAxisID = {center.subStageAxisID1, center.subStageAxisID2, center.subStageAxisID3};
    block.rotationCenter = {center.centerX, center.centerY, center.centerZ};
}

void ApplyProfileRules(Orvane::Motion::Rules::RuleSink& sink, const ProfileParameterBlock& block,
                       const UnitCounts& counts) {
    constexpr const char* kAxisCount = "the axis count";
    // The axis numbers have an upper bound only, so 0 passes; the axis checks then read a zero
    // second or third axis as the first one.
    sink.AtMost({"axisID1"}, block.axisID1, counts.axisCount, kAxisCount);
    sink.AtMost({"axisID2"}, block.axisID2, counts.axisCount, kAxisCount);
    sink.AtMost({"axisID3"}, block.axisID3, counts.axisCount, kAxisCount);
    // The first channel is required and the second is optional: with 8 analog inputs, channel 1
    // accepts 1 to 8 and channel 2 accepts 0 to 8.
    sink.Range({"analogChannel1"}, block.analogChannel1, 1, counts.analogInputCount, true,
               "the analog input count");
    sink.AtMost({"analogChannel2"}, block.analogChannel2, counts.analogInputCount,
                "the analog input count");
    sink.AtLeast({"profileParamA"}, block.profileParamA);
    sink.AtLeast({"profileParamB"}, block.profileParamB);
    sink.AtLeast({"profileParamC"}, block.profileParamC);
    sink.Above({"profileParamD"}, block.profileParamD);
    sink.Above({"profileParamE"}, block.profileParamE);
    sink.Above({"profileParamF"}, block.profileParamF);
    // Without an enabled centre its axis numbers are ignored, whatever they hold.
    if (block.rotationCenterEnabled) {
        Orvane::Motion::Rules::RotationCenterRules(sink, block.stageAxisID, block.subStageAxisID,
                                                   counts.axisCount);
    }
}

Profile::ErrorCode CheckProfileBlock(const ProfileParameterBlock& block, const UnitCounts& counts) {
    Orvane::Motion::Rules::RuleSink sink(false);
    ApplyProfileRules(sink, block, counts);
    return sink.Holds() ? Profile::NoError : Profile::InvalidParameterError;
}
