#pragma once

#include "RotationCenterStructure.h"
#include "Struct.h"
#include "orvmotion/AngleAdjustment.h"

namespace OrvPy {

// The parameter structures of AngleAdjustment, their members from the library's tables.

template <class Scope>
void BindAngleAdjustmentStructures(Scope& scope) {
    BindParameterStructure<Orvane::Motion::AngleAdjustment::AngleAdjustParameter>(
        scope, "The controller's adjustment values; members start at the library's defaults.");
    BindRotationCenter<Orvane::Motion::AngleAdjustment::RotationCenter>(scope);
}

}  // namespace OrvPy
