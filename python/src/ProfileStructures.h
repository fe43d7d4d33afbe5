/*
 * Registers the parameter structures of Profile as Python classes inside scope. The chain of Field
 * calls records the members and Finish then adds the constructor, repr and comparison that work
 * from that record.
 */
#pragma once

#include "RotationCenterStructure.h"
#include "Struct.h"
#include "orvmotion/Profile.h"

namespace OrvPy {

// The parameter structures of Profile, every member in declaration order.

template <class Scope>
void BindProfileStructures(Scope& scope) {
    {
        using T = Orvane::Motion::Profile::ProfileParameter;
        // The order of the Field calls is part of the Python interface: ProfileParameter(1, 2)
        // sets axisID1 and axisID2, so moving a line changes what positional arguments mean.
        StructBinder<T>(scope, "ProfileParameter",
                        "The controller's scan values; every member starts at 0.")
            .Field("axisID1", &T::axisID1)
            .Field("axisID2", &T::axisID2)
            .Field("axisID3", &T::axisID3)
            .Field("analogChannel1", &T::analogChannel1)
            .Field("analogChannel2", &T::analogChannel2)
            .Field("profileParamA", &T::profileParamA)
            .Field("profileParamB", &T::profileParamB)
            .Field("profileParamC", &T::profileParamC)
            .Field("profileParamD", &T::profileParamD)
            .Field("profileParamE", &T::profileParamE)
            .Field("profileParamF", &T::profileParamF)
            .Field("profileParamG", &T::profileParamG)
            .Finish();
    }
    BindRotationCenter<Orvane::Motion::Profile::RotationCenter>(scope);
}

}  // namespace OrvPy
