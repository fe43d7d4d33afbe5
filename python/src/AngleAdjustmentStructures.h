#pragma once

#include "RotationCenterStructure.h"
#include "Struct.h"
#include "orvmotion/AngleAdjustment.h"

namespace OrvPy {

// The parameter structures of AngleAdjustment, their members from the library's tables.

template <class Scope>
void BindAngleAdjustmentStructures(Scope& scope) {
    {
        using T = Orvane::Motion::AngleAdjustment::AngleAdjustParameter;
        StructBinder<T>(
            scope, Orvane::Motion::ParameterFields::Of<T>(),
            "The controller's adjustment values; members start at the library's defaults.")
            .Finish();
    }
    BindRotationCenter<Orvane::Motion::AngleAdjustment::RotationCenter>(scope);
}

}  // namespace OrvPy
