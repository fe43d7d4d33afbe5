/*
 * Expands a list of member names into one statement per member. Each list takes a macro M and
 * applies it to every name, so Parameters.cpp gets a checked copy into C++ with ORV_TO_CPP and a
 * plain copy back with ORV_TO_C. The name must be spelled alike in the C and the C++ structure, or
 * the expansion does not compile. Larger lists are built from smaller ones, so a name added to a
 * shared list reaches every structure that uses it. M has to bring its own semicolon, because the
 * lists put nothing between entries.
 */
#pragma once

// The members of the C++ parameter structures that the C structures carry, each list once for
// both directions of Parameters.cpp. tests/c_api checks them against the library's field
// tables (orvmotion/ParameterFields.h), so that a member added to a C++ structure cannot miss
// the C interface.

// The members each pair of structures shares, listed once for both directions.
#define ORV_CHANNEL_MEMBERS(M) \
    M(powerMeterChannel)       \
    M(analogChannel)           \
    M(optionFlagA) M(optionFlagB) M(powerMeterRange) M(channelParamA) M(channelParamB)
// The base of the flat, loop-back, focus, two-channel and MMF lists. A name added here must
// therefore exist in all of those C++ structures and in the C structures they are copied from.
#define ORV_XY_MEMBERS(M)                                                                         \
    M(xAxisID)                                                                                    \
    M(yAxisID)                                                                                    \
    M(auxiliaryAxisID)                                                                            \
    M(angleX)                                                                                     \
    M(angleY)                                                                                     \
    M(axisParamAX)                                                                                \
    M(axisParamAY)                                                                                \
    M(axisParamBX)                                                                                \
    M(axisParamBY) M(searchParamI) M(axisParamCX) M(axisParamCY) M(axisParamDX) M(axisParamDY)    \
        M(axisParamEX) M(axisParamEY) M(axisParamFX) M(axisParamFY) M(axisParamGX) M(axisParamGY) \
            M(searchParamJ) M(searchParamK)
// Written out instead of building on the XY list, since this structure has one axis and no X and Y
// pairs. It also has no counterpart to axisParamBX, axisParamBY or searchParamI. Nineteen names in
// all, seven of them from the channel list.
#define ORV_SINGLE_MEMBERS(M) \
    ORV_CHANNEL_MEMBERS(M)    \
    M(subMode)                \
    M(axisID)                 \
    M(auxiliaryAxisID)        \
    M(angle)                  \
    M(axisParamA)             \
    M(axisParamC)             \
    M(axisParamD) M(axisParamE) M(axisParamF) M(axisParamG) M(searchParamJ) M(searchParamK)
// Two lists side by side are enough, as each expands to complete statements: 7 channel names and
// 22 XY names give 29 copies.
#define ORV_FLAT_MEMBERS(M) ORV_CHANNEL_MEMBERS(M) ORV_XY_MEMBERS(M)
// The flat list plus the Z axis, its seven parameters and searchParamH, 38 names in all. What is
// added to the flat list arrives here too.
#define ORV_LOOP_BACK_MEMBERS(M) \
    ORV_FLAT_MEMBERS(M)          \
    M(zAxisID)                   \
    M(searchParamH)              \
    M(axisParamAZ)               \
    M(axisParamBZ) M(axisParamCZ) M(axisParamDZ) M(axisParamEZ) M(axisParamFZ) M(axisParamGZ)
// Focus and loop-back share one C structure, orv_focus_parameter, and differ only in subMode.
// Keeping it out of the loop-back list means ToLoopBack neither reads nor checks it, so a value
// there cannot cause a refusal.
#define ORV_FOCUS_MEMBERS(M) ORV_LOOP_BACK_MEMBERS(M) M(subMode)
// Builds on the XY list but not on the channel list, because channels, ranges and channel
// parameters come in numbered pairs here. The two option flags stay single.
#define ORV_TWO_CH_MEMBERS(M)                                                               \
    ORV_XY_MEMBERS(M)                                                                       \
    M(rotationAxisID)                                                                       \
    M(rotationParamA)                                                                       \
    M(rotationDirection)                                                                    \
    M(rotationParamB)                                                                       \
    M(powerMeterChannel1)                                                                   \
    M(powerMeterChannel2)                                                                   \
    M(analogChannel1)                                                                       \
    M(analogChannel2)                                                                       \
    M(optionFlagA) M(optionFlagB) M(powerMeterRange1) M(powerMeterRange2) M(channelParamA1) \
        M(channelParamA2) M(channelParamB1) M(channelParamB2)
// Kept apart because the way back to C takes these three from a different C++ structure than the
// rest. Merged into the list above, they would be looked for in TwoChRotationParameter.
#define ORV_MMF_ONLY_MEMBERS(M) M(mmfAxisID) M(mmfParamA) M(mmfParamB)
// Used only on the way to C++, where one orv_rotation_parameter fills the whole MMF structure: 38
// two-channel names and these 3.
#define ORV_MMF_MEMBERS(M) ORV_TWO_CH_MEMBERS(M) ORV_MMF_ONLY_MEMBERS(M)
// Stands alone, sharing no sublist. The order of names decides which unacceptable value is met
// first on the way to C++, and so which code is returned when there are several.
#define ORV_ADJUST_MEMBERS(M)                                                                      \
    M(adjustParamA)                                                                                \
    M(analogChannel)                                                                               \
    M(analogParam)                                                                                 \
    M(digitalOutputPort)                                                                           \
    M(optionFlagA)                                                                                 \
    M(optionFlagB)                                                                                 \
    M(adjustParamB)                                                                                \
    M(zAxisID)                                                                                     \
    M(zParamA) M(zParamB) M(zParamC) M(zParamD) M(zParamE) M(txAxisID) M(tyAxisID) M(tiltParamATx) \
        M(tiltParamATy) M(tiltParamBTx) M(tiltParamBTy) M(tiltParamCTx) M(tiltParamCTy)            \
            M(tiltParamDTx) M(tiltParamDTy) M(tiltParamETx) M(tiltParamETy) M(tiltParamFTx)        \
                M(tiltParamFTy) M(tiltParamG) M(tiltParamH)
// Three axes, two analog channels and seven profile parameters. The numbered analog channels are
// the reason the channel list does not fit.
#define ORV_SCAN_MEMBERS(M) \
    M(axisID1)              \
    M(axisID2)              \
    M(axisID3)              \
    M(analogChannel1)       \
    M(analogChannel2)       \
    M(profileParamA)        \
    M(profileParamB)        \
    M(profileParamC) M(profileParamD) M(profileParamE) M(profileParamF) M(profileParamG)
// Serves three C++ types, the centres of alignment, angle adjustment and profile, through the one
// template ToCenter. A name added here must exist in each of them.
#define ORV_CENTER_MEMBERS(M) \
    M(stageAxisID1)           \
    M(stageAxisID2)           \
    M(stageAxisID3)           \
    M(subStageAxisID1) M(subStageAxisID2) M(subStageAxisID3) M(centerX) M(centerY) M(centerZ)
