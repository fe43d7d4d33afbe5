#include "c_api/Parameters.h"

#include <cmath>
#include <type_traits>
#include <utility>

#include "c_api/CallGuard.h"

// The members each pair of structures shares, listed once for both directions.
#define ORV_CHANNEL_MEMBERS(M) \
    M(powerMeterChannel)       \
    M(analogChannel)           \
    M(optionFlagA) M(optionFlagB) M(powerMeterRange) M(channelParamA) M(channelParamB)
#define ORV_XY_MEMBERS(M)                                                                         \
    M(xAxisID)                                                                                    \
    M(yAxisID)                                                                                    \
    M(auxiliaryAxisID)                                                                            \
    M(angleX)                                                                                     \
    M(angleY)                                                                                     \
    M(axisParamAX) M(axisParamAY) M(axisParamBX) M(axisParamBY) M(searchParamI) M(axisParamCX)    \
        M(axisParamCY) M(axisParamDX) M(axisParamDY) M(axisParamEX) M(axisParamEY) M(axisParamFX) \
            M(axisParamFY) M(axisParamGX) M(axisParamGY) M(searchParamJ) M(searchParamK)
#define ORV_SINGLE_MEMBERS(M)                                                             \
    ORV_CHANNEL_MEMBERS(M)                                                                \
    M(subMode)                                                                            \
    M(axisID)                                                                             \
    M(auxiliaryAxisID)                                                                    \
    M(angle)                                                                              \
    M(axisParamA)                                                                         \
    M(axisParamC) M(axisParamD) M(axisParamE) M(axisParamF) M(axisParamG) M(searchParamJ) \
        M(searchParamK)
#define ORV_FLAT_MEMBERS(M) ORV_CHANNEL_MEMBERS(M) ORV_XY_MEMBERS(M)
#define ORV_LOOP_BACK_MEMBERS(M) \
    ORV_FLAT_MEMBERS(M)          \
    M(zAxisID)                   \
    M(searchParamH)              \
    M(axisParamAZ)               \
    M(axisParamBZ) M(axisParamCZ) M(axisParamDZ) M(axisParamEZ) M(axisParamFZ) M(axisParamGZ)
#define ORV_FOCUS_MEMBERS(M) ORV_LOOP_BACK_MEMBERS(M) M(subMode)
#define ORV_TWO_CH_MEMBERS(M)                                                               \
    ORV_XY_MEMBERS(M)                                                                       \
    M(rotationAxisID)                                                                       \
    M(rotationParamA)                                                                       \
    M(rotationDirection)                                                                    \
    M(rotationParamB)                                                                       \
    M(powerMeterChannel1)                                                                   \
    M(powerMeterChannel2) M(analogChannel1) M(analogChannel2) M(optionFlagA) M(optionFlagB) \
        M(powerMeterRange1) M(powerMeterRange2) M(channelParamA1) M(channelParamA2)         \
            M(channelParamB1) M(channelParamB2)
#define ORV_MMF_ONLY_MEMBERS(M) M(mmfAxisID) M(mmfParamA) M(mmfParamB)
#define ORV_MMF_MEMBERS(M) ORV_TWO_CH_MEMBERS(M) ORV_MMF_ONLY_MEMBERS(M)
#define ORV_ADJUST_MEMBERS(M)                                                                 \
    M(adjustParamA)                                                                           \
    M(analogChannel)                                                                          \
    M(analogParam)                                                                            \
    M(digitalOutputPort)                                                                      \
    M(optionFlagA)                                                                            \
    M(optionFlagB) M(adjustParamB) M(zAxisID) M(zParamA) M(zParamB) M(zParamC) M(zParamD)     \
        M(zParamE) M(txAxisID) M(tyAxisID) M(tiltParamATx) M(tiltParamATy) M(tiltParamBTx)    \
            M(tiltParamBTy) M(tiltParamCTx) M(tiltParamCTy) M(tiltParamDTx) M(tiltParamDTy)   \
                M(tiltParamETx) M(tiltParamETy) M(tiltParamFTx) M(tiltParamFTy) M(tiltParamG) \
                    M(tiltParamH)
#define ORV_SCAN_MEMBERS(M)                                                              \
    M(axisID1)                                                                           \
    M(axisID2)                                                                           \
    M(axisID3)                                                                           \
    M(analogChannel1)                                                                    \
    M(analogChannel2)                                                                    \
    M(profileParamA) M(profileParamB) M(profileParamC) M(profileParamD) M(profileParamE) \
        M(profileParamF) M(profileParamG)
#define ORV_CENTER_MEMBERS(M) \
    M(stageAxisID1)           \
    M(stageAxisID2)           \
    M(stageAxisID3)           \
    M(subStageAxisID1) M(subStageAxisID2) M(subStageAxisID3) M(centerX) M(centerY) M(centerZ)

#define ORV_TO_CPP(member) out.member = Fit<decltype(out.member)>(in.member);
#define ORV_TO_C(member) out.member = static_cast<decltype(out.member)>(in.member);

namespace OrvC {
namespace {

// A C member's value as the C++ member holds it, refused when it would change.
template <class To, class From>
To Fit(From value) {
    if constexpr (std::is_same_v<To, bool>) {
        return value != 0;
    } else if constexpr (std::is_floating_point_v<To>) {
        if (!std::isfinite(value)) Refuse(ORV_E_NOT_FINITE);
        return value;
    } else {
        if (!std::in_range<To>(value)) Refuse(ORV_E_INVALID_PARAMETER);
        return static_cast<To>(value);
    }
}

}  // namespace

Alignment::SingleParameter ToCpp(const orv_single_parameter& in) {
    Alignment::SingleParameter out;
    ORV_SINGLE_MEMBERS(ORV_TO_CPP)
    return out;
}

Alignment::FlatParameter ToCpp(const orv_flat_parameter& in) {
    Alignment::FlatParameter out;
    ORV_FLAT_MEMBERS(ORV_TO_CPP)
    return out;
}

Alignment::FocusParameter ToFocus(const orv_focus_parameter& in) {
    Alignment::FocusParameter out;
    ORV_FOCUS_MEMBERS(ORV_TO_CPP)
    return out;
}

Alignment::LoopBackParameter ToLoopBack(const orv_focus_parameter& in) {
    Alignment::LoopBackParameter out;
    ORV_LOOP_BACK_MEMBERS(ORV_TO_CPP)
    return out;
}

Alignment::TwoChRotationParameter ToTwoChRotation(const orv_rotation_parameter& in) {
    Alignment::TwoChRotationParameter out;
    ORV_TWO_CH_MEMBERS(ORV_TO_CPP)
    return out;
}

Alignment::MMFRotationParameter ToMmfRotation(const orv_rotation_parameter& in) {
    Alignment::MMFRotationParameter out;
    ORV_MMF_MEMBERS(ORV_TO_CPP)
    return out;
}

AngleAdjustment::AngleAdjustParameter ToCpp(const orv_angle_adjust_parameter& in) {
    AngleAdjustment::AngleAdjustParameter out;
    ORV_ADJUST_MEMBERS(ORV_TO_CPP)
    return out;
}

Profile::ProfileParameter ToCpp(const orv_scan_parameter& in) {
    Profile::ProfileParameter out;
    ORV_SCAN_MEMBERS(ORV_TO_CPP)
    return out;
}

template <class Center>
Center ToCenter(const orv_rotation_center& in) {
    Center out;
    ORV_CENTER_MEMBERS(ORV_TO_CPP)
    return out;
}

template Alignment::RotationCenter ToCenter(const orv_rotation_center&);
template AngleAdjustment::RotationCenter ToCenter(const orv_rotation_center&);
template Profile::RotationCenter ToCenter(const orv_rotation_center&);

orv_single_parameter ToC(const Alignment::SingleParameter& in) {
    orv_single_parameter out{};
    ORV_SINGLE_MEMBERS(ORV_TO_C)
    return out;
}

orv_flat_parameter ToC(const Alignment::FlatParameter& in) {
    orv_flat_parameter out{};
    ORV_FLAT_MEMBERS(ORV_TO_C)
    return out;
}

orv_focus_parameter ToC(const Alignment::FocusParameter& in) {
    orv_focus_parameter out{};
    ORV_FOCUS_MEMBERS(ORV_TO_C)
    return out;
}

orv_rotation_parameter ToC(const Alignment::TwoChRotationParameter& in,
                           const Alignment::MMFRotationParameter& mmf) {
    orv_rotation_parameter out{};
    ORV_TWO_CH_MEMBERS(ORV_TO_C) {
        const auto& in = mmf;  // the members only the MMF rotation has
        ORV_MMF_ONLY_MEMBERS(ORV_TO_C)
    }
    return out;
}

orv_angle_adjust_parameter ToC(const AngleAdjustment::AngleAdjustParameter& in) {
    orv_angle_adjust_parameter out{};
    ORV_ADJUST_MEMBERS(ORV_TO_C)
    return out;
}

orv_scan_parameter ToC(const Profile::ProfileParameter& in) {
    orv_scan_parameter out{};
    ORV_SCAN_MEMBERS(ORV_TO_C)
    return out;
}

orv_rotation_center ToC(const Alignment::RotationCenter& in) {
    orv_rotation_center out{};
    ORV_CENTER_MEMBERS(ORV_TO_C)
    return out;
}

}  // namespace OrvC
