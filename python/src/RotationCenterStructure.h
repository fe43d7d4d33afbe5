#pragma once

// Alignment, AngleAdjustment and Profile each declare a RotationCenter of the same shape.

#include "Struct.h"

namespace OrvPy {

template <class T, class Scope>
void BindRotationCenter(Scope& scope) {
    StructBinder<T>(scope, Orvane::Motion::ParameterFields::Of<T>(),
                    "Stage axes and centre of the rotation.")
        .Finish();
}

}  // namespace OrvPy
