#include "ParameterTables.h"

namespace OrvTool {

namespace Motion = Orvane::Motion;

// Each key is spelled once, as the member it fills.
#define ORVTOOL_FIELD(structure, member) .Field(#member, &structure::member)

const ParameterFields<Motion::Alignment::SingleParameter>& SingleFields() {
    using S = Motion::Alignment::SingleParameter;
    static const auto fields = ParameterFields<S>("a single search") ORVTOOL_FIELD(S, subMode)
        ORVTOOL_FIELD(S, axisID) ORVTOOL_FIELD(S, auxiliaryAxisID) ORVTOOL_FIELD(S, angle)
            ORVTOOL_FIELD(S, powerMeterChannel) ORVTOOL_FIELD(S, analogChannel)
                ORVTOOL_FIELD(S, optionFlagA) ORVTOOL_FIELD(S, optionFlagB)
                    ORVTOOL_FIELD(S, powerMeterRange) ORVTOOL_FIELD(S, channelParamA)
                        ORVTOOL_FIELD(S, channelParamB) ORVTOOL_FIELD(S, axisParamA)
                            ORVTOOL_FIELD(S, axisParamC) ORVTOOL_FIELD(S, axisParamD)
                                ORVTOOL_FIELD(S, axisParamE) ORVTOOL_FIELD(S, axisParamF)
                                    ORVTOOL_FIELD(S, axisParamG) ORVTOOL_FIELD(S, searchParamJ)
                                        ORVTOOL_FIELD(S, searchParamK);
    return fields;
}

const ParameterFields<Motion::Alignment::FlatParameter>& FlatFields() {
    using S = Motion::Alignment::FlatParameter;
    static const auto fields = ParameterFields<S>("a flat search") ORVTOOL_FIELD(S, xAxisID)
        ORVTOOL_FIELD(S, yAxisID) ORVTOOL_FIELD(S, auxiliaryAxisID) ORVTOOL_FIELD(S, angleX)
            ORVTOOL_FIELD(S, angleY) ORVTOOL_FIELD(S, powerMeterChannel) ORVTOOL_FIELD(
                S, analogChannel) ORVTOOL_FIELD(S, optionFlagA) ORVTOOL_FIELD(S, optionFlagB)
                ORVTOOL_FIELD(S, powerMeterRange) ORVTOOL_FIELD(S, channelParamA) ORVTOOL_FIELD(
                    S, channelParamB) ORVTOOL_FIELD(S, axisParamAX) ORVTOOL_FIELD(S, axisParamAY)
                    ORVTOOL_FIELD(S, axisParamBX) ORVTOOL_FIELD(S, axisParamBY)
                        ORVTOOL_FIELD(S, searchParamI) ORVTOOL_FIELD(S, axisParamCX)
                            ORVTOOL_FIELD(S, axisParamCY) ORVTOOL_FIELD(S, axisParamDX)
                                ORVTOOL_FIELD(S, axisParamDY) ORVTOOL_FIELD(S, axisParamEX)
                                    ORVTOOL_FIELD(S, axisParamEY) ORVTOOL_FIELD(S, axisParamFX)
                                        ORVTOOL_FIELD(S, axisParamFY) ORVTOOL_FIELD(S, axisParamGX)
                                            ORVTOOL_FIELD(S, axisParamGY)
                                                ORVTOOL_FIELD(S, searchParamJ)
                                                    ORVTOOL_FIELD(S, searchParamK);
    return fields;
}

const ParameterFields<Motion::Alignment::FocusParameter>& FocusFields() {
    using S = Motion::Alignment::FocusParameter;
    static const auto fields = ParameterFields<S>("a focus search") ORVTOOL_FIELD(S, subMode)
        ORVTOOL_FIELD(S, xAxisID) ORVTOOL_FIELD(S, yAxisID) ORVTOOL_FIELD(S, zAxisID) ORVTOOL_FIELD(
            S, auxiliaryAxisID) ORVTOOL_FIELD(S, angleX) ORVTOOL_FIELD(S, angleY)
            ORVTOOL_FIELD(S, powerMeterChannel) ORVTOOL_FIELD(S, analogChannel) ORVTOOL_FIELD(
                S, optionFlagA) ORVTOOL_FIELD(S, optionFlagB) ORVTOOL_FIELD(S, powerMeterRange)
                ORVTOOL_FIELD(S, channelParamA) ORVTOOL_FIELD(S, channelParamB) ORVTOOL_FIELD(
                    S, searchParamH) ORVTOOL_FIELD(S, axisParamAX) ORVTOOL_FIELD(S, axisParamAY)
                    ORVTOOL_FIELD(S, axisParamAZ) ORVTOOL_FIELD(S, axisParamBX) ORVTOOL_FIELD(
                        S, axisParamBY) ORVTOOL_FIELD(S, axisParamBZ) ORVTOOL_FIELD(S, searchParamI)
                        ORVTOOL_FIELD(S, axisParamCX) ORVTOOL_FIELD(S, axisParamCY)
                            ORVTOOL_FIELD(S, axisParamCZ) ORVTOOL_FIELD(S, axisParamDX)
                                ORVTOOL_FIELD(S, axisParamDY) ORVTOOL_FIELD(S, axisParamDZ)
                                    ORVTOOL_FIELD(S, axisParamEX) ORVTOOL_FIELD(S, axisParamEY)
                                        ORVTOOL_FIELD(S, axisParamEZ) ORVTOOL_FIELD(S, axisParamFX)
                                            ORVTOOL_FIELD(S, axisParamFY)
                                                ORVTOOL_FIELD(S, axisParamFZ)
                                                    ORVTOOL_FIELD(S, axisParamGX)
                                                        ORVTOOL_FIELD(S, axisParamGY)
                                                            ORVTOOL_FIELD(S, axisParamGZ)
                                                                ORVTOOL_FIELD(S, searchParamJ)
                                                                    ORVTOOL_FIELD(S, searchParamK);
    return fields;
}

const ParameterFields<Motion::Alignment::LoopBackParameter>& LoopBackFields() {
    using S = Motion::Alignment::LoopBackParameter;
    static const auto fields = ParameterFields<S>("a loop-back search") ORVTOOL_FIELD(S, xAxisID)
        ORVTOOL_FIELD(S, yAxisID) ORVTOOL_FIELD(S, zAxisID) ORVTOOL_FIELD(S, auxiliaryAxisID)
            ORVTOOL_FIELD(S, angleX) ORVTOOL_FIELD(S, angleY) ORVTOOL_FIELD(
                S, powerMeterChannel) ORVTOOL_FIELD(S, analogChannel) ORVTOOL_FIELD(S, optionFlagA)
                ORVTOOL_FIELD(S, optionFlagB) ORVTOOL_FIELD(S, powerMeterRange) ORVTOOL_FIELD(
                    S, channelParamA) ORVTOOL_FIELD(S, channelParamB) ORVTOOL_FIELD(S, searchParamH)
                    ORVTOOL_FIELD(S, axisParamAX) ORVTOOL_FIELD(S, axisParamAY) ORVTOOL_FIELD(
                        S, axisParamAZ) ORVTOOL_FIELD(S, axisParamBX) ORVTOOL_FIELD(S, axisParamBY)
                        ORVTOOL_FIELD(S, axisParamBZ) ORVTOOL_FIELD(S, searchParamI) ORVTOOL_FIELD(
                            S, axisParamCX) ORVTOOL_FIELD(S, axisParamCY)
                            ORVTOOL_FIELD(S, axisParamCZ) ORVTOOL_FIELD(S, axisParamDX)
                                ORVTOOL_FIELD(S, axisParamDY) ORVTOOL_FIELD(S, axisParamDZ)
                                    ORVTOOL_FIELD(S, axisParamEX) ORVTOOL_FIELD(S, axisParamEY)
                                        ORVTOOL_FIELD(S, axisParamEZ) ORVTOOL_FIELD(S, axisParamFX)
                                            ORVTOOL_FIELD(S, axisParamFY)
                                                ORVTOOL_FIELD(S, axisParamFZ)
                                                    ORVTOOL_FIELD(S, axisParamGX)
                                                        ORVTOOL_FIELD(S, axisParamGY)
                                                            ORVTOOL_FIELD(S, axisParamGZ)
                                                                ORVTOOL_FIELD(S, searchParamJ)
                                                                    ORVTOOL_FIELD(S, searchParamK);
    return fields;
}

const ParameterFields<Motion::Alignment::TwoChRotationParameter>& TwoChRotationFields() {
    using S = Motion::Alignment::TwoChRotationParameter;
    static const auto fields = ParameterFields<S>("a two-channel rotation search") ORVTOOL_FIELD(
        S, xAxisID) ORVTOOL_FIELD(S, yAxisID) ORVTOOL_FIELD(S, auxiliaryAxisID)
        ORVTOOL_FIELD(S, angleX) ORVTOOL_FIELD(S, angleY) ORVTOOL_FIELD(S, rotationAxisID)
            ORVTOOL_FIELD(S, rotationParamA) ORVTOOL_FIELD(S, rotationDirection) ORVTOOL_FIELD(
                S, rotationParamB) ORVTOOL_FIELD(S, powerMeterChannel1)
                ORVTOOL_FIELD(S, powerMeterChannel2) ORVTOOL_FIELD(S, analogChannel1) ORVTOOL_FIELD(
                    S, analogChannel2) ORVTOOL_FIELD(S, optionFlagA) ORVTOOL_FIELD(S, optionFlagB)
                    ORVTOOL_FIELD(S, powerMeterRange1) ORVTOOL_FIELD(S, powerMeterRange2)
                        ORVTOOL_FIELD(S, channelParamA1) ORVTOOL_FIELD(S, channelParamA2)
                            ORVTOOL_FIELD(S, channelParamB1) ORVTOOL_FIELD(S, channelParamB2)
                                ORVTOOL_FIELD(S, axisParamAX) ORVTOOL_FIELD(S, axisParamAY)
                                    ORVTOOL_FIELD(S, axisParamBX) ORVTOOL_FIELD(S, axisParamBY)
                                        ORVTOOL_FIELD(S, searchParamI) ORVTOOL_FIELD(S, axisParamCX)
                                            ORVTOOL_FIELD(S, axisParamCY) ORVTOOL_FIELD(
                                                S, axisParamDX) ORVTOOL_FIELD(S, axisParamDY)
                                                ORVTOOL_FIELD(S, axisParamEX) ORVTOOL_FIELD(
                                                    S, axisParamEY) ORVTOOL_FIELD(S, axisParamFX)
                                                    ORVTOOL_FIELD(S, axisParamFY)
                                                        ORVTOOL_FIELD(S, axisParamGX)
                                                            ORVTOOL_FIELD(S, axisParamGY)
                                                                ORVTOOL_FIELD(S, searchParamJ)
                                                                    ORVTOOL_FIELD(S, searchParamK);
    return fields;
}

const ParameterFields<Motion::Alignment::MMFRotationParameter>& MMFRotationFields() {
    using S = Motion::Alignment::MMFRotationParameter;
    static const auto fields = ParameterFields<S>("an MMF rotation search") ORVTOOL_FIELD(
        S, xAxisID) ORVTOOL_FIELD(S, yAxisID) ORVTOOL_FIELD(S, auxiliaryAxisID)
        ORVTOOL_FIELD(S, angleX) ORVTOOL_FIELD(S, angleY) ORVTOOL_FIELD(
            S, rotationAxisID) ORVTOOL_FIELD(S, rotationParamA) ORVTOOL_FIELD(S, rotationDirection)
            ORVTOOL_FIELD(S, rotationParamB) ORVTOOL_FIELD(S, mmfAxisID) ORVTOOL_FIELD(
                S, mmfParamA) ORVTOOL_FIELD(S, mmfParamB) ORVTOOL_FIELD(S, powerMeterChannel1)
                ORVTOOL_FIELD(S, powerMeterChannel2) ORVTOOL_FIELD(S, analogChannel1) ORVTOOL_FIELD(
                    S, analogChannel2) ORVTOOL_FIELD(S, optionFlagA) ORVTOOL_FIELD(S, optionFlagB)
                    ORVTOOL_FIELD(S, powerMeterRange1) ORVTOOL_FIELD(S, powerMeterRange2)
                        ORVTOOL_FIELD(S, channelParamA1) ORVTOOL_FIELD(S, channelParamA2)
                            ORVTOOL_FIELD(S, channelParamB1) ORVTOOL_FIELD(S, channelParamB2)
                                ORVTOOL_FIELD(S, axisParamAX) ORVTOOL_FIELD(S, axisParamAY)
                                    ORVTOOL_FIELD(S, axisParamBX) ORVTOOL_FIELD(S, axisParamBY)
                                        ORVTOOL_FIELD(S, searchParamI) ORVTOOL_FIELD(S, axisParamCX)
                                            ORVTOOL_FIELD(S, axisParamCY) ORVTOOL_FIELD(
                                                S, axisParamDX) ORVTOOL_FIELD(S, axisParamDY)
                                                ORVTOOL_FIELD(S, axisParamEX) ORVTOOL_FIELD(
                                                    S, axisParamEY) ORVTOOL_FIELD(S, axisParamFX)
                                                    ORVTOOL_FIELD(S, axisParamFY)
                                                        ORVTOOL_FIELD(S, axisParamGX)
                                                            ORVTOOL_FIELD(S, axisParamGY)
                                                                ORVTOOL_FIELD(S, searchParamJ)
                                                                    ORVTOOL_FIELD(S, searchParamK);
    return fields;
}

const ParameterFields<Motion::Alignment::RotationCenter>& AlignmentCenterFields() {
    using S = Motion::Alignment::RotationCenter;
    static const auto fields = ParameterFields<S>("a rotation centre")
        ORVTOOL_FIELD(S, stageAxisID1) ORVTOOL_FIELD(S, stageAxisID2) ORVTOOL_FIELD(S, stageAxisID3)
            ORVTOOL_FIELD(S, subStageAxisID1) ORVTOOL_FIELD(S, subStageAxisID2)
                ORVTOOL_FIELD(S, subStageAxisID3) ORVTOOL_FIELD(S, centerX)
                    ORVTOOL_FIELD(S, centerY) ORVTOOL_FIELD(S, centerZ);
    return fields;
}

const ParameterFields<Motion::AngleAdjustment::AngleAdjustParameter>& AngleAdjustFields() {
    using S = Motion::AngleAdjustment::AngleAdjustParameter;
    static const auto fields = ParameterFields<S>("an angle adjustment") ORVTOOL_FIELD(
        S, adjustParamA) ORVTOOL_FIELD(S, analogChannel) ORVTOOL_FIELD(S, analogParam)
        ORVTOOL_FIELD(S, digitalOutputPort) ORVTOOL_FIELD(S, optionFlagA) ORVTOOL_FIELD(
            S, optionFlagB) ORVTOOL_FIELD(S, adjustParamB) ORVTOOL_FIELD(S, zAxisID)
            ORVTOOL_FIELD(S, zParamA) ORVTOOL_FIELD(S, zParamB) ORVTOOL_FIELD(S, zParamC)
                ORVTOOL_FIELD(S, zParamD) ORVTOOL_FIELD(S, zParamE) ORVTOOL_FIELD(S, txAxisID)
                    ORVTOOL_FIELD(S, tyAxisID) ORVTOOL_FIELD(S, tiltParamATx)
                        ORVTOOL_FIELD(S, tiltParamATy) ORVTOOL_FIELD(S, tiltParamBTx) ORVTOOL_FIELD(
                            S, tiltParamBTy) ORVTOOL_FIELD(S, tiltParamCTx)
                            ORVTOOL_FIELD(S, tiltParamCTy) ORVTOOL_FIELD(S, tiltParamDTx)
                                ORVTOOL_FIELD(S, tiltParamDTy) ORVTOOL_FIELD(S, tiltParamETx)
                                    ORVTOOL_FIELD(S, tiltParamETy) ORVTOOL_FIELD(S, tiltParamFTx)
                                        ORVTOOL_FIELD(S, tiltParamFTy) ORVTOOL_FIELD(S, tiltParamG)
                                            ORVTOOL_FIELD(S, tiltParamH);
    return fields;
}

const ParameterFields<Motion::AngleAdjustment::RotationCenter>& AngleAdjustCenterFields() {
    using S = Motion::AngleAdjustment::RotationCenter;
    static const auto fields = ParameterFields<S>("a rotation centre")
        ORVTOOL_FIELD(S, stageAxisID1) ORVTOOL_FIELD(S, stageAxisID2) ORVTOOL_FIELD(S, stageAxisID3)
            ORVTOOL_FIELD(S, subStageAxisID1) ORVTOOL_FIELD(S, subStageAxisID2)
                ORVTOOL_FIELD(S, subStageAxisID3) ORVTOOL_FIELD(S, centerX)
                    ORVTOOL_FIELD(S, centerY) ORVTOOL_FIELD(S, centerZ);
    return fields;
}

const ParameterFields<Motion::Profile::ProfileParameter>& ProfileFields() {
    using S = Motion::Profile::ProfileParameter;
    static const auto fields = ParameterFields<S>("a profile scan") ORVTOOL_FIELD(S, axisID1)
        ORVTOOL_FIELD(S, axisID2) ORVTOOL_FIELD(S, axisID3) ORVTOOL_FIELD(S, analogChannel1)
            ORVTOOL_FIELD(S, analogChannel2) ORVTOOL_FIELD(S, profileParamA)
                ORVTOOL_FIELD(S, profileParamB) ORVTOOL_FIELD(S, profileParamC)
                    ORVTOOL_FIELD(S, profileParamD) ORVTOOL_FIELD(S, profileParamE)
                        ORVTOOL_FIELD(S, profileParamF) ORVTOOL_FIELD(S, profileParamG);
    return fields;
}

const ParameterFields<Motion::Profile::RotationCenter>& ProfileCenterFields() {
    using S = Motion::Profile::RotationCenter;
    static const auto fields = ParameterFields<S>("a rotation centre")
        ORVTOOL_FIELD(S, stageAxisID1) ORVTOOL_FIELD(S, stageAxisID2) ORVTOOL_FIELD(S, stageAxisID3)
            ORVTOOL_FIELD(S, subStageAxisID1) ORVTOOL_FIELD(S, subStageAxisID2)
                ORVTOOL_FIELD(S, subStageAxisID3) ORVTOOL_FIELD(S, centerX)
                    ORVTOOL_FIELD(S, centerY) ORVTOOL_FIELD(S, centerZ);
    return fields;
}

#undef ORVTOOL_FIELD

}  // namespace OrvTool
