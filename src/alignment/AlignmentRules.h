#pragma once

// The fixed rules a parameter block must meet before its search may start, per mode.

#include <cstdint>

#include "alignment/AlignmentParameterBlock.h"
#include "rules/RuleSink.h"

namespace Orvane::Motion {

// The controller's counts that bound axis and channel numbers.
struct RuleLimits {
    std::uint32_t axisCount = 12;
    std::uint32_t powerMeterCount = 4;
    std::uint32_t analogInputCount = 4;
};

inline constexpr int kRulesHold = 0;
inline constexpr int kRulesBroken = 3;  // Alignment::InvalidParameterError

// 0 when every rule of `mode` holds, else 3; an unknown mode gives 3.
int CheckParameterBlock(std::int32_t mode, const AlignmentParameterBlock& block,
                        const RuleLimits& limits);
// As above with the link's current counts.
int CheckParameterBlock(std::int32_t mode, const AlignmentParameterBlock& block);

// The link's current counts as the checks use them.
RuleLimits CurrentRuleLimits();

// Every rule of `mode` on `block`: the one table behind the check and its explanation.
void ApplyAlignmentRules(Rules::RuleSink& sink, std::int32_t mode,
                         const AlignmentParameterBlock& block, const RuleLimits& limits);

}  // namespace Orvane::Motion
