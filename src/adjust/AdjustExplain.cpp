// The explanations of ParameterRules.h for the angle adjustment and the profile scan.

#include "adjust/AngleAdjustmentParameterBlock.h"
#include "adjust/ProfileParameterBlock.h"
#include "link/AdsConnection.h"
#include "orvmotion/ParameterRules.h"
#include "rules/RuleWords.h"

namespace Orvane::Motion::ParameterRules {

// Builds the block with the same calls as AngleAdjustment::SetParameter, so the rules judge the
// values that method would send. A null center leaves the block as built from the parameter alone.
// The unit counts are read from the shared connection on each call.
std::vector<BrokenRule> Explain(const AngleAdjustment::AngleAdjustParameter& parameter,
                                const AngleAdjustment::RotationCenter* center) {
    AngleAdjustmentParameterBlock block = MakeAngleAdjustmentBlock(parameter);
    if (center) ApplyRotationCenter(block, *center);
    Rules::RuleSink sink(true);
    ApplyAngleAdjustmentRules(sink, block, AdsConnection::GetInstance().GetUnitCounts());
    return Rules::InWords(sink.Broken(), {.structure = "AngleAdjustParameter"});
}

// Takes the same path with the profile block and its rules. The center must be applied before the
// rules run, or they would judge the block without it.
std::vector<BrokenRule> Explain(const Profile::ProfileParameter& parameter,
                                const Profile::RotationCenter* center) {
    ProfileParameterBlock block = MakeProfileBlock(parameter);
    if (center) ApplyRotationCenter(block, *center);
    Rules::RuleSink sink(true);
    ApplyProfileRules(sink, block, AdsConnection::GetInstance().GetUnitCounts());
    return Rules::InWords(sink.Broken(), {.structure = "ProfileParameter"});
}

}  // namespace Orvane::Motion::ParameterRules
