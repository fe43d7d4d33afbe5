#pragma once

// Broken rules in words, for the explanations of ParameterRules.h.

#include <vector>

#include "orvmotion/ParameterRules.h"
#include "rules/RuleSink.h"

namespace Orvane::Motion::Rules {

// How the structure being explained spells its fields.
struct Spelling {
    const char* structure;
    bool oneAxis = false;      // the single search: bare names for axis 0
    bool twoChannels = false;  // the rotation searches: suffix 1 and 2
};

std::vector<ParameterRules::BrokenRule> InWords(const std::vector<BrokenRule>& broken,
                                                const Spelling& spelling);

}  // namespace Orvane::Motion::Rules
