#include "adjust/ProfileParameterBlock.h"

#include "rules/FieldRule.h"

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
    namespace R = Orvane::Motion::Rules;
    sink.Check({"axisID1"}, block.axisID1, R::kProfileAxis, counts.axisCount);
    sink.Check({"axisID2"}, block.axisID2, R::kProfileAxis, counts.axisCount);
    sink.Check({"axisID3"}, block.axisID3, R::kProfileAxis, counts.axisCount);
    sink.Check({"analogChannel1"}, block.analogChannel1, R::kProfileChannel1,
               counts.analogInputCount);
    sink.Check({"analogChannel2"}, block.analogChannel2, R::kProfileChannel2,
               counts.analogInputCount);
    sink.Check({"profileParamA"}, block.profileParamA, R::kProfileSpan);
    sink.Check({"profileParamB"}, block.profileParamB, R::kProfileSpan);
    sink.Check({"profileParamC"}, block.profileParamC, R::kProfileSpan);
    sink.Check({"profileParamD"}, block.profileParamD, R::kProfileStepping);
    sink.Check({"profileParamE"}, block.profileParamE, R::kProfileStepping);
    sink.Check({"profileParamF"}, block.profileParamF, R::kProfileStepping);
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
