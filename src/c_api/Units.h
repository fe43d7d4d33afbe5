#pragma once

// The numbered units of the C interface (alignment, angle adjustment, the profile scan):
// their checks before the C++ object is made, and the results of their calls as codes.

#include <cstdint>
#include <string>
#include <vector>

#include "c_api/CallGuard.h"
#include "c_api/Parameters.h"
#include "orvmotion/Alignment.h"
#include "orvmotion/AngleAdjustment.h"
#include "orvmotion/ParameterRules.h"
#include "orvmotion/Profile.h"
#include "orvmotion/orvmotion_c.h"

namespace OrvC {

// The unit's C++ object, made once the number (and for the angle adjustment the controller's
// version and digital outputs) passed the checks whose failure would end the process.
Orvane::Motion::Alignment AlignmentUnit(std::uint32_t unit);
Orvane::Motion::AngleAdjustment AngleAdjustmentUnit(std::uint32_t unit);
// The process's one Profile (a second construction ends the process), made on first use once
// the controller is known to have a scan unit.
Orvane::Motion::Profile& ScanUnit();

// The units' ErrorCode values (1 axis, 2 busy, 3 invalid parameter) as ORV_E_ codes.
std::int32_t UnitCode(int error);

// The broken rules as the explain functions write them: one line each.
std::string RuleLines(const std::vector<Orvane::Motion::ParameterRules::BrokenRule>& rules);

// Writes the broken rules of `parameter` (with the centre of type `Center` when given) into
// the caller's buffer.
template <class Center, class Parameter>
std::int32_t ExplainInto(const Parameter& parameter, const orv_rotation_center* center, char* text,
                         std::int32_t capacity, std::int32_t* needed) {
    const auto rotation = CenterOf<Center>(center);
    const auto rules =
        Orvane::Motion::ParameterRules::Explain(parameter, rotation ? &*rotation : nullptr);
    return WriteText(RuleLines(rules), text, capacity, needed);
}

}  // namespace OrvC
