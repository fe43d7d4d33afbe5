// The explanations of ParameterRules.h for the six searches.

#include "alignment/AlignmentParameterBlock.h"
#include "alignment/AlignmentRules.h"
#include "orvmotion/ParameterRules.h"
#include "rules/RuleWords.h"

namespace Orvane::Motion::ParameterRules {
namespace {

// Shared body of the Explain overloads. It runs the same ApplyAlignmentRules as
// CheckParameterBlock, but reads the broken rules from the sink instead of a yes or no, so both
// follow one set of rules.
template <class Parameter>
std::vector<BrokenRule> ExplainSearch(const Parameter& parameter, AlignmentMode mode,
                                      const Alignment::RotationCenter* center,
                                      const Rules::Spelling& spelling) {
    // MakeParameterBlock leaves the mode at 0, which is Single. The mode must be set before the
    // rules run, or a focus search would be checked on one axis instead of three. With a null
    // centre rotationCenterEnabled stays false and R15 is skipped.
    AlignmentParameterBlock block = MakeParameterBlock(parameter);
    block.mode = static_cast<std::int32_t>(mode);
    if (center) ApplyRotationCenter(block, *center);
    Rules::RuleSink sink(true);
    ApplyAlignmentRules(sink, block.mode, block, CurrentRuleLimits());
    return Rules::InWords(sink.Broken(), spelling);
}

}  // namespace

std::vector<BrokenRule> Explain(const Alignment::SingleParameter& parameter,
                                const Alignment::RotationCenter* center) {
    // The members of this structure carry no axis letter, axisParamA rather than axisParamAX, and
    // the spelling is told so through oneAxis.
    return ExplainSearch(parameter, AlignmentMode::Single, center,
                         {.structure = "SingleParameter", .oneAxis = true});
}

std::vector<BrokenRule> Explain(const Alignment::FlatParameter& parameter,
                                const Alignment::RotationCenter* center) {
    return ExplainSearch(parameter, AlignmentMode::Flat, center, {.structure = "FlatParameter"});
}

std::vector<BrokenRule> Explain(const Alignment::FocusParameter& parameter,
                                const Alignment::RotationCenter* center) {
    return ExplainSearch(parameter, AlignmentMode::Focus, center, {.structure = "FocusParameter"});
}

std::vector<BrokenRule> Explain(const Alignment::LoopBackParameter& parameter,
                                const Alignment::RotationCenter* center) {
    // The rules check the same scope as for Focus; only the mode and the structure name differ.
    return ExplainSearch(parameter, AlignmentMode::LoopBack, center,
                         {.structure = "LoopBackParameter"});
}

std::vector<BrokenRule> Explain(const Alignment::TwoChRotationParameter& parameter,
                                const Alignment::RotationCenter* center) {
    // Channel members here end in 1 or 2, such as powerMeterChannel1, which is why twoChannels is
    // set.
    return ExplainSearch(parameter, AlignmentMode::TwoChRotation, center,
                         {.structure = "TwoChRotationParameter", .twoChannels = true});
}

std::vector<BrokenRule> Explain(const Alignment::MMFRotationParameter& parameter,
                                const Alignment::RotationCenter* center) {
    return ExplainSearch(parameter, AlignmentMode::MMFRotation, center,
                         {.structure = "MMFRotationParameter", .twoChannels = true});
}

}  // namespace Orvane::Motion::ParameterRules
