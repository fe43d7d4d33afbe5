#pragma once

// Why a parameter block is refused. The set and start operations of Alignment,
// AngleAdjustment and Profile answer InvalidParameterError when any rule breaks; Explain runs
// the very same rules on the same structures and names each broken one: the member as the
// structure spells it, its value, and what the rule allows, in words. An empty list means
// the set operation would answer NoError (against the counts the link holds at the call:
// the controller's after a connection, the defaults before).
//
// Thread-safe; sends nothing and raises nothing beyond std::bad_alloc.

#include <string>
#include <vector>

#include "orvmotion/Alignment.h"
#include "orvmotion/AngleAdjustment.h"
#include "orvmotion/Export.h"
#include "orvmotion/Profile.h"

namespace Orvane::Motion::ParameterRules {

struct BrokenRule {
    std::string structure;  // "FlatParameter", ..., or "RotationCenter"
    std::string member;     // the member as the structure spells it, e.g. "powerMeterRange1"
    std::string value;      // its value, e.g. "-25"
    std::string allowed;    // e.g. "one of -60, -50, -40, -30, -20, -10, 0, 10, 20"
    std::string condition;  // when the rule applies, e.g. "txAxisID is not 0"; "" for always
};

// One line: "powerMeterRange = -25: must be one of -60, ..., 20", with " (while ...)" for a
// conditional rule and a "RotationCenter." prefix for a member of the rotation centre.
ORVMOTION_API std::string Describe(const BrokenRule& rule);

// The broken rules of a search's parameters, with the rotation centre when one is given.
ORVMOTION_API std::vector<BrokenRule> Explain(const Alignment::SingleParameter& parameter,
                                              const Alignment::RotationCenter* center = nullptr);
ORVMOTION_API std::vector<BrokenRule> Explain(const Alignment::FlatParameter& parameter,
                                              const Alignment::RotationCenter* center = nullptr);
ORVMOTION_API std::vector<BrokenRule> Explain(const Alignment::FocusParameter& parameter,
                                              const Alignment::RotationCenter* center = nullptr);
ORVMOTION_API std::vector<BrokenRule> Explain(const Alignment::LoopBackParameter& parameter,
                                              const Alignment::RotationCenter* center = nullptr);
ORVMOTION_API std::vector<BrokenRule> Explain(const Alignment::TwoChRotationParameter& parameter,
                                              const Alignment::RotationCenter* center = nullptr);
ORVMOTION_API std::vector<BrokenRule> Explain(const Alignment::MMFRotationParameter& parameter,
                                              const Alignment::RotationCenter* center = nullptr);

// The broken rules of angle-adjustment parameters.
ORVMOTION_API std::vector<BrokenRule> Explain(
    const AngleAdjustment::AngleAdjustParameter& parameter,
    const AngleAdjustment::RotationCenter* center = nullptr);

// The broken rules of profile-scan parameters.
ORVMOTION_API std::vector<BrokenRule> Explain(const Profile::ProfileParameter& parameter,
                                              const Profile::RotationCenter* center = nullptr);

}  // namespace Orvane::Motion::ParameterRules
