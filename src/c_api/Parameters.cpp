/*
 * Copies parameter structures between the C interface and the C++ classes, one member at a time
 * from the lists in ParameterMembers.h. Towards C++ each value goes through Fit, which refuses
 * what the target type cannot hold; towards C the values are only cast. The macros use the names
 * in and out, so every function that expands a list must have both in scope. A refusal ends the
 * conversion midway, and since the result is a local, the caller never sees a half-filled
 * structure.
 */
#include "c_api/Parameters.h"

#include <cmath>
#include <type_traits>
#include <utility>

#include "c_api/CallGuard.h"
#include "c_api/ParameterMembers.h"

// The target type is taken from the C++ member itself, so changing that member's type changes the
// check with it.
#define ORV_TO_CPP(member) out.member = Fit<decltype(out.member)>(in.member);
#define ORV_TO_C(member) out.member = static_cast<decltype(out.member)>(in.member);

namespace OrvC {
namespace {

// A C member's value as the C++ member holds it, refused when it would change.
template <class To, class From>
To Fit(From value) {
    // Has to be the first branch: bool is an integral type too, but std::in_range does not accept
    // it. Any nonzero value counts as true, so 2 is taken and not refused.
    if constexpr (std::is_same_v<To, bool>) {
        return value != 0;
    } else if constexpr (std::is_floating_point_v<To>) {
        if (!std::isfinite(value)) Refuse(ORV_E_NOT_FINITE);
        return value;
    } else {
        // Compares the values mathematically, whatever the signs of the two types. For an unsigned
        // short, 65535 passes while 65536 and -1 are refused; a cast alone would turn them into 0
        // and 65535.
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

// Leaves the MMF members of the C structure unread, so their values do not matter for this
// rotation.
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

// The header only declares the template, so other sources, CenterOf among them, link against these
// three instantiations. A further centre type needs its own line here.
template Alignment::RotationCenter ToCenter(const orv_rotation_center&);
template AngleAdjustment::RotationCenter ToCenter(const orv_rotation_center&);
template Profile::RotationCenter ToCenter(const orv_rotation_center&);

orv_single_parameter ToC(const Alignment::SingleParameter& in) {
    // The braces zero the whole structure first, so a member that no list names reaches the caller
    // as 0 and not as leftover memory.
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
    // The block opens a scope in which in can be declared again, now for the MMF structure. The
    // macro reads from whatever in names, so the same ORV_TO_C fills the remaining three members,
    // while out is still the outer one.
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
