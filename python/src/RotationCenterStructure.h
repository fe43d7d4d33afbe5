#pragma once

// Alignment, AngleAdjustment and Profile each declare a RotationCenter of the same shape.

#include "Struct.h"

namespace OrvPy {

template <class T, class Scope>
void BindRotationCenter(Scope& scope) {
    BindParameterStructure<T>(scope, "Stage axes and centre of the rotation.");
}

}  // namespace OrvPy
