#pragma once

#include "RotationCenterStructure.h"
#include "Struct.h"
#include "orvmotion/Alignment.h"

namespace OrvPy {

// The parameter structures of Alignment, their members from the library's tables.

template <class Scope>
void BindAlignmentStructures(Scope& scope) {
    {
        using T = Orvane::Motion::Alignment::SingleParameter;
        StructBinder<T>(scope, Orvane::Motion::ParameterFields::Of<T>(),
                        "The single search: one search axis.")
            .Finish();
    }
    {
        using T = Orvane::Motion::Alignment::FlatParameter;
        StructBinder<T>(scope, Orvane::Motion::ParameterFields::Of<T>(),
                        "The flat search: X and Y search axes, one signal channel.")
            .Finish();
    }
    {
        using T = Orvane::Motion::Alignment::FocusParameter;
        StructBinder<T>(scope, Orvane::Motion::ParameterFields::Of<T>(),
                        "The focus search: X, Y and Z search axes, one signal channel.")
            .Finish();
    }
    {
        using T = Orvane::Motion::Alignment::LoopBackParameter;
        StructBinder<T>(scope, Orvane::Motion::ParameterFields::Of<T>(),
                        "The loop-back search: as the focus search without its sub-mode.")
            .Finish();
    }
    {
        using T = Orvane::Motion::Alignment::TwoChRotationParameter;
        StructBinder<T>(
            scope, Orvane::Motion::ParameterFields::Of<T>(),
            "The two-channel rotation: X and Y search axes, a rotation axis, two signal channels.")
            .Finish();
    }
    {
        using T = Orvane::Motion::Alignment::MMFRotationParameter;
        StructBinder<T>(scope, Orvane::Motion::ParameterFields::Of<T>(),
                        "The MMF rotation: the two-channel rotation with a second (MMF) axis.")
            .Finish();
    }
    BindRotationCenter<Orvane::Motion::Alignment::RotationCenter>(scope);
}

}  // namespace OrvPy
