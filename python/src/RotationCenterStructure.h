#pragma once

// Alignment, AngleAdjustment and Profile each declare a RotationCenter of the same shape.

#include "Struct.h"

namespace OrvPy {

template <class T, class Scope>
void BindRotationCenter(Scope& scope) {
    StructBinder<T>(scope, "RotationCenter", "Stage axes and centre of the rotation.")
        .Field("stageAxisID1", &T::stageAxisID1)
        .Field("stageAxisID2", &T::stageAxisID2)
        .Field("stageAxisID3", &T::stageAxisID3)
        .Field("subStageAxisID1", &T::subStageAxisID1)
        .Field("subStageAxisID2", &T::subStageAxisID2)
        .Field("subStageAxisID3", &T::subStageAxisID3)
        .Field("centerX", &T::centerX)
        .Field("centerY", &T::centerY)
        .Field("centerZ", &T::centerZ)
        .Finish();
}

}  // namespace OrvPy
