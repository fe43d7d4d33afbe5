/*
 * Publishes the angle-adjustment parameter types to Python as classes nested in the scope the
 * caller passes, which in this module is the Python class of the unit itself. BindAngleAdjustment
 * calls it before it defines the unit's methods, because pybind11 writes a method's signature text
 * when the method is defined and can name only Python types already registered by then.
 */
#pragma once

#include "RotationCenterStructure.h"
#include "Struct.h"
#include "orvmotion/AngleAdjustment.h"

namespace OrvPy {

// The parameter structures of AngleAdjustment, every member in declaration order.

template <class Scope>
void BindAngleAdjustmentStructures(Scope& scope) {
    {
        using T = Orvane::Motion::AngleAdjustment::AngleAdjustParameter;
        // A member pointer that no longer matches the C++ structure stops the compile, but the
        // text beside it is unchecked: after a rename, change both, or Python keeps the old name.
        StructBinder<T>(
            scope, "AngleAdjustParameter",
            "The controller's adjustment values; members start at the library's defaults.")
            .Field("adjustParamA", &T::adjustParamA)
            .Field("analogChannel", &T::analogChannel)
            .Field("analogParam", &T::analogParam)
            .Field("digitalOutputPort", &T::digitalOutputPort)
            .Field("optionFlagA", &T::optionFlagA)
            .Field("optionFlagB", &T::optionFlagB)
            .Field("adjustParamB", &T::adjustParamB)
            .Field("zAxisID", &T::zAxisID)
            .Field("zParamA", &T::zParamA)
            .Field("zParamB", &T::zParamB)
            .Field("zParamC", &T::zParamC)
            .Field("zParamD", &T::zParamD)
            .Field("zParamE", &T::zParamE)
            .Field("txAxisID", &T::txAxisID)
            .Field("tyAxisID", &T::tyAxisID)
            .Field("tiltParamATx", &T::tiltParamATx)
            .Field("tiltParamATy", &T::tiltParamATy)
            .Field("tiltParamBTx", &T::tiltParamBTx)
            .Field("tiltParamBTy", &T::tiltParamBTy)
            .Field("tiltParamCTx", &T::tiltParamCTx)
            .Field("tiltParamCTy", &T::tiltParamCTy)
            .Field("tiltParamDTx", &T::tiltParamDTx)
            .Field("tiltParamDTy", &T::tiltParamDTy)
            .Field("tiltParamETx", &T::tiltParamETx)
            .Field("tiltParamETy", &T::tiltParamETy)
            .Field("tiltParamFTx", &T::tiltParamFTx)
            .Field("tiltParamFTy", &T::tiltParamFTy)
            .Field("tiltParamG", &T::tiltParamG)
            .Field("tiltParamH", &T::tiltParamH)
            .Finish();
    }
    // Profile declares a RotationCenter of its own, a different C++ type, so the shared binder
    // gets the type and the scope from each caller.
    BindRotationCenter<Orvane::Motion::AngleAdjustment::RotationCenter>(scope);
}

}  // namespace OrvPy
