/*
 * Hands out one key table per parameter structure, each built on first use and kept until the
 * process ends. The accessors differ only in the structure and in the words that name it in
 * messages; FieldsOf does the work for them.
 */
#include "ParameterTables.h"

namespace OrvTool {

namespace Motion = Orvane::Motion;

namespace {

// The keys of `S` from the library's table, named `what` in messages.
template <class S>
const ParameterFields<S>& FieldsOf(const char* what) {
    // One static exists per S, so `what` counts only on the first call for that type.
    // ParameterFields stores a reference to the table, so what Of<S>() returns must live as long
    // as this object. The unqualified ParameterFields is the tool's class template, the qualified
    // one the library's namespace.
    static const ParameterFields<S> fields(what, Motion::ParameterFields::Of<S>());
    return fields;
}

}  // namespace

// The phrase carries its own article because it ends a sentence: "unknown key 'x' for a single
// search".
const ParameterFields<Motion::Alignment::SingleParameter>& SingleFields() {
    return FieldsOf<Motion::Alignment::SingleParameter>("a single search");
}

const ParameterFields<Motion::Alignment::FlatParameter>& FlatFields() {
    return FieldsOf<Motion::Alignment::FlatParameter>("a flat search");
}

const ParameterFields<Motion::Alignment::FocusParameter>& FocusFields() {
    return FieldsOf<Motion::Alignment::FocusParameter>("a focus search");
}

const ParameterFields<Motion::Alignment::LoopBackParameter>& LoopBackFields() {
    return FieldsOf<Motion::Alignment::LoopBackParameter>("a loop-back search");
}

const ParameterFields<Motion::Alignment::TwoChRotationParameter>& TwoChRotationFields() {
    return FieldsOf<Motion::Alignment::TwoChRotationParameter>("a two-channel rotation search");
}

const ParameterFields<Motion::Alignment::MMFRotationParameter>& MMFRotationFields() {
    return FieldsOf<Motion::Alignment::MMFRotationParameter>("an MMF rotation search");
}

// Two more accessors below use the same words for their own centre types; in messages the source
// name tells them apart.
const ParameterFields<Motion::Alignment::RotationCenter>& AlignmentCenterFields() {
    return FieldsOf<Motion::Alignment::RotationCenter>("a rotation centre");
}

const ParameterFields<Motion::AngleAdjustment::AngleAdjustParameter>& AngleAdjustFields() {
    return FieldsOf<Motion::AngleAdjustment::AngleAdjustParameter>("an angle adjustment");
}

const ParameterFields<Motion::AngleAdjustment::RotationCenter>& AngleAdjustCenterFields() {
    return FieldsOf<Motion::AngleAdjustment::RotationCenter>("a rotation centre");
}

const ParameterFields<Motion::Profile::ProfileParameter>& ProfileFields() {
    return FieldsOf<Motion::Profile::ProfileParameter>("a profile scan");
}

const ParameterFields<Motion::Profile::RotationCenter>& ProfileCenterFields() {
    return FieldsOf<Motion::Profile::RotationCenter>("a rotation centre");
}

}  // namespace OrvTool
