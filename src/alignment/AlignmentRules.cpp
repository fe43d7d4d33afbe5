/*
 * Decides whether a parameter block is acceptable for its search mode. The mode selects a scope,
 * and the scope says which array elements and optional rules are compared with fixed ranges and
 * with the controller's unit counts. The comparisons go to a RuleSink, so the yes-or-no check here
 * and the worded explanations share one rule list. Elements outside the scope are not looked at.
 * CheckParameterBlock takes its limits from the caller or, in the short form, from the connection.
 */
#include "alignment/AlignmentRules.h"

#include <cstddef>

#include "link/AdsConnection.h"

namespace Orvane::Motion {
namespace {

using Rules::FieldKind;
using Rules::FieldRef;
using Rules::RuleSink;

// Which elements and optional rules a mode checks.
struct ModeScope {
    int axes = 0;          // axis elements checked (R1, R12, R13)
    int angles = 0;        // angle elements (R3)
    int channels = 1;      // signal channels (R7 to R10)
    bool subMode = false;  // R4
    // Only Single turns this off, since it has no Y axis to compare with.
    bool auxDiffersFromY = true;
    bool rotation = false;    // R5
    bool mmf = false;         // R6
    bool searchH = false;     // R11
    bool axisParamB = false;  // R13
};

// Fills the scope for a known mode; for an unknown one it returns false and leaves the scope as it
// was. Each case assigns a whole new ModeScope, so members it does not name fall back to the
// defaults above: Flat gets one channel and no subMode check.
bool ScopeOf(std::int32_t mode, ModeScope& scope) {
    switch (static_cast<AlignmentMode>(mode)) {
        case AlignmentMode::Single:
            scope = {.axes = 1, .angles = 1, .subMode = true, .auxDiffersFromY = false};
            return true;
        case AlignmentMode::Flat:
            scope = {.axes = 2, .angles = 2, .axisParamB = true};
            return true;
        case AlignmentMode::Focus:
        case AlignmentMode::LoopBack:
            // Three axes but two angles: there is no Z angle in the public structures, and the
            // block's third element is never sent.
            scope = {.axes = 3, .angles = 2, .subMode = true, .searchH = true, .axisParamB = true};
            return true;
        case AlignmentMode::TwoChRotation:
            scope = {.axes = 2, .angles = 2, .channels = 2, .rotation = true, .axisParamB = true};
            return true;
        case AlignmentMode::MMFRotation:
            scope = {.axes = 2,
                     .angles = 2,
                     .channels = 2,
                     .rotation = true,
                     .mmf = true,
                     .axisParamB = true};
            return true;
    }
    return false;
}

// Steps of ten only, so -20 passes and -25 is refused although it lies between the ends.
constexpr std::int32_t kRanges[] = {-60, -50, -40, -30, -20, -10, 0, 10, 20};
constexpr std::int32_t kDirections[] = {1, -1};
constexpr const char* kAxisCount = "the axis count";

FieldRef Axis(const char* stem, int i) {
    return {stem, FieldKind::PerAxis, i};
}
FieldRef Channel(const char* stem, int c) {
    return {stem, FieldKind::PerChannel, c};
}
FieldRef AxisNumber(int i) {
    return {"axisID", FieldKind::AxisNumber, i};
}

// Checks the per-axis values, the angles and the auxiliary axis. Elements beyond s.axes are
// skipped: a flat search does not look at index 2, whose axis number of 0 would break R1.
void AxisRules(RuleSink& sink, const AlignmentParameterBlock& b, const ModeScope& s,
               const RuleLimits& limits) {
    // Done() is asked before each round, so the loop ends early once the sink wants no more.
    for (int i = 0; i < s.axes && !sink.Done(); ++i) {
        sink.Range(AxisNumber(i), b.axisID[i], 1, limits.axisCount, true, kAxisCount);  // R1
        sink.Above(Axis("axisParamA", i), b.axisParamA[i]);                             // R12
        sink.Above(Axis("axisParamC", i), b.axisParamC[i]);
        sink.Above(Axis("axisParamD", i), b.axisParamD[i]);
        sink.AtMost(Axis("axisParamE", i), b.axisParamE[i], 1000);
        sink.Range(Axis("axisParamF", i), b.axisParamF[i], 0.0, 99.99);
        sink.AtLeast(Axis("axisParamG", i), b.axisParamG[i]);
        if (s.axisParamB) sink.Above(Axis("axisParamB", i), b.axisParamB[i]);  // R13
    }
    // Stands outside the loop because the block holds one value for all axes, but it applies to
    // the same modes as axisParamB.
    if (s.axisParamB) sink.AtLeast({"searchParamI"}, b.searchParamI);  // R13
    for (int i = 0; i < s.angles && !sink.Done(); ++i) {
        sink.Range(Axis("angle", i), b.angle[i], -45.0, 45.0);  // R3
    }
    const FieldRef aux{"auxiliaryAxisID"};  // R2
    // Unlike the search axes, this one has no lower bound of 1, because 0 is allowed and means
    // none.
    sink.AtMost(aux, b.auxiliaryAxisID, limits.axisCount, kAxisCount);
    // An auxiliary axis of 0 (none) equals only an axis number of 0, which R1 refuses already;
    // naming it twice would only confuse.
    if (b.auxiliaryAxisID == 0) return;
    // With auxiliary axis 3 and search axes 3 and 4 the first comparison fails; with 5 both pass,
    // given at least five axes.
    sink.Differs(aux, b.auxiliaryAxisID, AxisNumber(0), b.axisID[0]);
    if (s.auxDiffersFromY) sink.Differs(aux, b.auxiliaryAxisID, AxisNumber(1), b.axisID[1]);
}

void ChannelRules(RuleSink& sink, const AlignmentParameterBlock& b, const ModeScope& s,
                  const RuleLimits& limits) {
    // Two-channel searches need two different power-meter channels; the defaults 1 and 2 satisfy
    // this. Analog channels are not compared with each other.
    if (s.channels == 2) {  // R7
        sink.Differs(Channel("powerMeterChannel", 1), b.powerMeterChannel[1],
                     Channel("powerMeterChannel", 0), b.powerMeterChannel[0]);
    }
    for (int c = 0; c < s.channels && !sink.Done(); ++c) {
        sink.Range(Channel("powerMeterChannel", c), b.powerMeterChannel[c], 1,
                   limits.powerMeterCount, true, "the power-meter channel count");  // R7
        sink.Range(Channel("analogChannel", c), b.analogChannel[c], 1, limits.analogInputCount,
                   true, "the analog input count");                                // R8
        sink.OneOf(Channel("powerMeterRange", c), b.powerMeterRange[c], kRanges);  // R9
        sink.Range(Channel("channelParamA", c), b.channelParamA[c], 0.0, 10.0);    // R10
        sink.Range(Channel("channelParamB", c), b.channelParamB[c], 0.0, 99.99);
    }
}

// The two groups are switched separately: TwoChRotation checks the first, MMFRotation both, and
// the other modes neither. The default rotation axis 4 passes only if the controller reports at
// least four axes.
void RotationRules(RuleSink& sink, const AlignmentParameterBlock& b, const ModeScope& s,
                   const RuleLimits& limits) {
    if (s.rotation) {  // R5
        sink.Range({"rotationAxisID"}, b.rotationAxisID, 1, limits.axisCount, true, kAxisCount);
        sink.Above({"rotationParamA"}, b.rotationParamA);
        sink.OneOf({"rotationDirection"}, b.rotationDirection, kDirections);
        sink.Above({"rotationParamB"}, b.rotationParamB);
    }
    if (s.mmf) {  // R6
        sink.Range({"mmfAxisID"}, b.mmfAxisID, 1, limits.axisCount, true, kAxisCount);
        sink.Above({"mmfParamA"}, b.mmfParamA);
    }
}

}  // namespace

// Runs the rules that apply to the mode. The scope follows the mode argument, not b.mode, so a
// caller holding a block must pass the mode it means. The R numbers name the rules and do not give
// the order in which they run.
void ApplyAlignmentRules(RuleSink& sink, std::int32_t mode, const AlignmentParameterBlock& b,
                         const RuleLimits& limits) {
    ModeScope scope;
    // Without a scope there is nothing to select the other checks by. A mode of 6, for example, is
    // reported as outside 0 to 5 and the rest of the block is left unchecked.
    if (!ScopeOf(mode, scope)) {
        sink.Range({"mode"}, mode, 0, 5, true);
        return;
    }
    if (scope.subMode) sink.AtMost({"subMode"}, b.subMode, 2);                    // R4
    AxisRules(sink, b, scope, limits);                                            // R1-R3, R12, R13
    ChannelRules(sink, b, scope, limits);                                         // R7-R10
    if (scope.searchH) sink.Range({"searchParamH"}, b.searchParamH, 0.0, 99.99);  // R11
    RotationRules(sink, b, scope, limits);                                        // R5, R6
    sink.Range({"searchParamJ"}, b.searchParamJ, 1, 99, true);                    // R14
    sink.Range({"searchParamK"}, b.searchParamK, 1, 99, true);
    // Applies to every known mode, but only after ApplyRotationCenter has set the flag; otherwise
    // zero stage axis numbers are not examined.
    if (b.rotationCenterEnabled) {  // R15
        Rules::RotationCenterRules(sink, b.stageAxisID, b.subStageAxisID, limits.axisCount);
    }
}

// Gives only the verdict: the sink is asked whether the rules hold, not which were broken. Limits
// come in as an argument, so this form does not touch the connection.
int CheckParameterBlock(std::int32_t mode, const AlignmentParameterBlock& b,
                        const RuleLimits& limits) {
    RuleSink sink(false);
    ApplyAlignmentRules(sink, mode, b, limits);
    return sink.Holds() ? kRulesHold : kRulesBroken;
}

// Asks the connection afresh on each call and caches nothing, so limits follow the counts the link
// currently reports.
RuleLimits CurrentRuleLimits() {
    AdsConnection& link = AdsConnection::GetInstance();
    const UnitCounts counts = link.GetUnitCounts();
    // Below 1.3.0 the link zeroes the analog input count, yet those controllers run every
    // search; the bound of 0 would refuse every block there, so the count before the first
    // connection stands in for it.
    const std::uint32_t analogInputs =
        link.IsVersionAtLeast({1, 3, 0}) ? counts.analogInputCount : UnitCounts{}.analogInputCount;
    return {counts.axisCount, counts.powerMeterCount, analogInputs};
}

// Fetches the limits for one check. To judge several blocks against the same counts, take
// CurrentRuleLimits once and use the form above.
int CheckParameterBlock(std::int32_t mode, const AlignmentParameterBlock& block) {
    return CheckParameterBlock(mode, block, CurrentRuleLimits());
}

}  // namespace Orvane::Motion
