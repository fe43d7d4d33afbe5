#pragma once

#include "RotationCenterStructure.h"
#include "Struct.h"
#include "orvmotion/Profile.h"

namespace OrvPy {

// The parameter structures of Profile, their members from the library's tables.

template <class Scope>
void BindProfileStructures(Scope& scope) {
    {
        using T = Orvane::Motion::Profile::ProfileParameter;
        StructBinder<T>(scope, Orvane::Motion::ParameterFields::Of<T>(),
                        "The controller's scan values; every member starts at 0.")
            .Finish();
    }
    BindRotationCenter<Orvane::Motion::Profile::RotationCenter>(scope);
}

}  // namespace OrvPy
