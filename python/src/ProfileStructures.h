#pragma once

#include "RotationCenterStructure.h"
#include "Struct.h"
#include "orvmotion/Profile.h"

namespace OrvPy {

// The parameter structures of Profile, their members from the library's tables.

template <class Scope>
void BindProfileStructures(Scope& scope) {
    BindParameterStructure<Orvane::Motion::Profile::ProfileParameter>(
        scope, "The controller's scan values; every member starts at 0.");
    BindRotationCenter<Orvane::Motion::Profile::RotationCenter>(scope);
}

}  // namespace OrvPy
