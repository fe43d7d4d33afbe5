#pragma once

// The parameter structures of the C interface and their C++ counterparts, member by member.
// A C value that the C++ member cannot hold is refused (ORV_E_INVALID_PARAMETER), a double
// that is not finite too (ORV_E_NOT_FINITE): either would reach the controller changed.

#include <optional>

#include "orvmotion/Alignment.h"
#include "orvmotion/AngleAdjustment.h"
#include "orvmotion/Profile.h"
#include "orvmotion/orvmotion_c.h"

namespace OrvC {

using Orvane::Motion::Alignment;
using Orvane::Motion::AngleAdjustment;
using Orvane::Motion::Profile;

Alignment::SingleParameter ToCpp(const orv_single_parameter& parameter);
Alignment::FlatParameter ToCpp(const orv_flat_parameter& parameter);
Alignment::FocusParameter ToFocus(const orv_focus_parameter& parameter);
Alignment::LoopBackParameter ToLoopBack(const orv_focus_parameter& parameter);
Alignment::TwoChRotationParameter ToTwoChRotation(const orv_rotation_parameter& parameter);
Alignment::MMFRotationParameter ToMmfRotation(const orv_rotation_parameter& parameter);
AngleAdjustment::AngleAdjustParameter ToCpp(const orv_angle_adjust_parameter& parameter);
Profile::ProfileParameter ToCpp(const orv_scan_parameter& parameter);

// The three C++ rotation centres share their members.
template <class Center>
Center ToCenter(const orv_rotation_center& center);

// The centre a C call gives, or none for NULL.
template <class Center>
std::optional<Center> CenterOf(const orv_rotation_center* center) {
    if (center == nullptr) return std::nullopt;
    return ToCenter<Center>(*center);
}

orv_single_parameter ToC(const Alignment::SingleParameter& parameter);
orv_flat_parameter ToC(const Alignment::FlatParameter& parameter);
orv_focus_parameter ToC(const Alignment::FocusParameter& parameter);
// The two-channel rotation's members with the MMF members of `mmf`.
orv_rotation_parameter ToC(const Alignment::TwoChRotationParameter& parameter,
                           const Alignment::MMFRotationParameter& mmf);
orv_angle_adjust_parameter ToC(const AngleAdjustment::AngleAdjustParameter& parameter);
orv_scan_parameter ToC(const Profile::ProfileParameter& parameter);
orv_rotation_center ToC(const Alignment::RotationCenter& center);

}  // namespace OrvC
