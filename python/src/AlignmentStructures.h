#pragma once

#include "RotationCenterStructure.h"
#include "Struct.h"
#include "orvmotion/Alignment.h"

namespace OrvPy {

// The parameter structures of Alignment, their members from the library's tables.

template <class Scope>
void BindAlignmentStructures(Scope& scope) {
    BindParameterStructure<Orvane::Motion::Alignment::SingleParameter>(
        scope, "The single search: one search axis.");
    BindParameterStructure<Orvane::Motion::Alignment::FlatParameter>(
        scope, "The flat search: X and Y search axes, one signal channel.");
    BindParameterStructure<Orvane::Motion::Alignment::FocusParameter>(
        scope, "The focus search: X, Y and Z search axes, one signal channel.");
    BindParameterStructure<Orvane::Motion::Alignment::LoopBackParameter>(
        scope, "The loop-back search: as the focus search without its sub-mode.");
    BindParameterStructure<Orvane::Motion::Alignment::TwoChRotationParameter>(
        scope,
        "The two-channel rotation: X and Y search axes, a rotation axis, two signal channels.");
    BindParameterStructure<Orvane::Motion::Alignment::MMFRotationParameter>(
        scope, "The MMF rotation: the two-channel rotation with a second (MMF) axis.");
    BindRotationCenter<Orvane::Motion::Alignment::RotationCenter>(scope);
}

}  // namespace OrvPy
