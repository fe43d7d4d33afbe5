/*
 * Checks a parameter block against the rules that apply to one search mode. ScopeOf turns the mode
 * into a ModeScope that says how many axes, angles and channels count and which optional groups
 * apply. ApplyAlignmentRules then takes the block through the axis, channel and rotation helpers,
 * which report to one shared RuleSink. CheckParameterBlock reduces that sink to 0 or 3. The limits
 * come from the caller or, in the two-argument form, from the link's counts at that moment.
 */
#include "alignment/AlignmentRules.h"

#include <cstddef>

#include "link/AdsConnection.h"
#include "link/ControllerFeatures.h"
#include "rules/FieldRule.h"

namespace Orvane::Motion {
namespace {

using Rules::FieldKind;
using Rules::FieldRef;
using Rules::RuleSink;
namespace R = Rules;

// Which elements and optional rules a mode checks.
struct ModeScope {
    // The counts start at element 0, so axes = 2 means X and Y, and whatever is left in Z is not
    // looked at.
    int axes = 0;          // axis elements checked (R1, R12, R13)
    int angles = 0;        // angle elements (R3)
    int channels = 1;      // signal channels (R7 to R10)
    bool subMode = false;  // R4
    // False where Y takes no part in the search: axisID[1] may then hold a leftover number, and
    // the auxiliary axis must not be refused for matching it.
    bool auxDiffersFromY = true;
    bool rotation = false;    // R5
    bool mmf = false;         // R6
    bool searchH = false;     // R11
    bool axisParamB = false;  // R13
};

// Replaces the whole scope, so a member not named in a case goes back to its default, such as
// channels = 1 for Flat. For a mode outside 0 to 5 it returns false and leaves the scope as it
// was; the cast is still valid there because the enum has a fixed underlying type.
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
            // Three axes but two angles: the Z angle is not part of the command record, so it gets
            // no check.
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

// Here and in the two helpers below, the index is the 0-based position in the block's array, not
// the axis or channel number stored there.
FieldRef Axis(const char* stem, int i) {
    return {stem, FieldKind::PerAxis, i};
}
FieldRef Channel(const char* stem, int c) {
    return {stem, FieldKind::PerChannel, c};
}
FieldRef AxisNumber(int i) {
    return {"axisID", FieldKind::AxisNumber, i};
}

void AxisRules(RuleSink& sink, const AlignmentParameterBlock& b, const ModeScope& s,
               const RuleLimits& limits) {
    // Done is tested once per axis, so all the rules of one axis run before the loop can stop.
    for (int i = 0; i < s.axes && !sink.Done(); ++i) {
        sink.Check(AxisNumber(i), b.axisID[i], R::kSearchAxis, limits.axisCount);  // R1
        sink.Check(Axis("axisParamA", i), b.axisParamA[i], R::kAxisParamA);        // R12
        sink.Check(Axis("axisParamC", i), b.axisParamC[i], R::kAxisParamC);
        sink.Check(Axis("axisParamD", i), b.axisParamD[i], R::kAxisParamD);
        sink.Check(Axis("axisParamE", i), b.axisParamE[i], R::kAxisParamE);
        sink.Check(Axis("axisParamF", i), b.axisParamF[i], R::kAxisParamF);
        sink.Check(Axis("axisParamG", i), b.axisParamG[i], R::kAxisParamG);
        if (s.axisParamB) sink.Check(Axis("axisParamB", i), b.axisParamB[i], R::kAxisParamB);
    }
    // One value for the whole search, so it sits outside the loop, but it applies in the same
    // modes as axisParamB.
    if (s.axisParamB) sink.Check({"searchParamI"}, b.searchParamI, R::kSearchParamI);  // R13
    for (int i = 0; i < s.angles && !sink.Done(); ++i) {
        sink.Check(Axis("angle", i), b.angle[i], R::kAngle);  // R3
    }
    const FieldRef aux{"auxiliaryAxisID"};  // R2
    sink.Check(aux, b.auxiliaryAxisID, R::kAuxiliaryAxis, limits.axisCount);
    // An auxiliary axis of 0 (none) equals only an axis number of 0, which R1 refuses already;
    // naming it twice would only confuse.
    if (b.auxiliaryAxisID == 0) return;
    sink.Differs(aux, b.auxiliaryAxisID, AxisNumber(0), b.axisID[0]);
    // With X = 3 and Y = 4, an auxiliary axis of 4 breaks this rule in Flat but passes in Single,
    // which compares it with X only.
    if (s.auxDiffersFromY) sink.Differs(aux, b.auxiliaryAxisID, AxisNumber(1), b.axisID[1]);
}

void ChannelRules(RuleSink& sink, const AlignmentParameterBlock& b, const ModeScope& s,
                  const RuleLimits& limits) {
    // Two-channel modes need two different power meters: the defaults 1 and 2 pass, 2 and 2 do
    // not.
    if (s.channels == 2) {  // R7
        sink.Differs(Channel("powerMeterChannel", 1), b.powerMeterChannel[1],
                     Channel("powerMeterChannel", 0), b.powerMeterChannel[0]);
    }
    // With one channel only element 0 is checked, so a bad second channel does not fail a Flat
    // search.
    for (int c = 0; c < s.channels && !sink.Done(); ++c) {
        sink.Check(Channel("powerMeterChannel", c), b.powerMeterChannel[c], R::kPowerMeterChannel,
                   limits.powerMeterCount);  // R7
        sink.Check(Channel("analogChannel", c), b.analogChannel[c], R::kAnalogChannel,
                   limits.analogInputCount);                                                   // R8
        sink.Check(Channel("powerMeterRange", c), b.powerMeterRange[c], R::kPowerMeterRange);  // R9
        sink.Check(Channel("channelParamA", c), b.channelParamA[c], R::kChannelParamA);  // R10
        sink.Check(Channel("channelParamB", c), b.channelParamB[c], R::kChannelParamB);
    }
}

void RotationRules(RuleSink& sink, const AlignmentParameterBlock& b, const ModeScope& s,
                   const RuleLimits& limits) {
    // TwoChRotation sets only this flag, MMFRotation sets both, and the other modes skip the
    // function's checks altogether.
    if (s.rotation) {  // R5
        sink.Check({"rotationAxisID"}, b.rotationAxisID, R::kRotationAxis, limits.axisCount);
        sink.Check({"rotationParamA"}, b.rotationParamA, R::kRotationParamA);
        sink.Check({"rotationDirection"}, b.rotationDirection, R::kRotationDirection);
        sink.Check({"rotationParamB"}, b.rotationParamB, R::kRotationParamB);
    }
    if (s.mmf) {  // R6
        sink.Check({"mmfAxisID"}, b.mmfAxisID, R::kMmfAxis, limits.axisCount);
        sink.Check({"mmfParamA"}, b.mmfParamA, R::kMmfParamA);
    }
}

}  // namespace

// The mode argument alone selects the rules; b.mode is not read, so a caller must pass the mode
// the block is meant for.
void ApplyAlignmentRules(RuleSink& sink, std::int32_t mode, const AlignmentParameterBlock& b,
                         const RuleLimits& limits) {
    ModeScope scope;
    if (!ScopeOf(mode, scope)) {
        // Any mode ScopeOf rejects, such as 6 or -1, lies outside 0 to 5, so this check records it
        // as a broken rule. A new mode needs this bound raised together with its case in ScopeOf.
        sink.Range({"mode"}, mode, 0, 5, true);
        return;
    }
    if (scope.subMode) sink.Check({"subMode"}, b.subMode, R::kSubMode);  // R4
    AxisRules(sink, b, scope, limits);                                   // R1-R3, R12, R13
    ChannelRules(sink, b, scope, limits);                                // R7-R10
    if (scope.searchH) sink.Check({"searchParamH"}, b.searchParamH, R::kSearchParamH);  // R11
    RotationRules(sink, b, scope, limits);                                              // R5, R6
    sink.Check({"searchParamJ"}, b.searchParamJ, R::kRounds);                           // R14
    sink.Check({"searchParamK"}, b.searchParamK, R::kRounds);
    // The stage axis numbers default to 0 and count only once a centre is enabled.
    if (b.rotationCenterEnabled) {  // R15
        Rules::RotationCenterRules(sink, b.stageAxisID, b.subStageAxisID, limits.axisCount);
    }
}

int CheckParameterBlock(std::int32_t mode, const AlignmentParameterBlock& b,
                        const RuleLimits& limits) {
    RuleSink sink(false);
    ApplyAlignmentRules(sink, mode, b, limits);
    return sink.Holds() ? kRulesHold : kRulesBroken;
}

RuleLimits CurrentRuleLimits() {
    AdsConnection& link = AdsConnection::GetInstance();
    const UnitCounts counts = link.GetUnitCounts();
    // Below 1.3.0 the link zeroes the analog input count, yet those controllers run every
    // search; the bound of 0 would refuse every block there, so the count before the first
    // connection stands in for it.
    const std::uint32_t analogInputs = Has(link, ControllerFeature::IoAndAdjustment)
                                           ? counts.analogInputCount
                                           : UnitCounts{}.analogInputCount;
    // Filled by position in the order RuleLimits declares its members; all three are the same
    // type, so swapped counts would still compile.
    return {counts.axisCount, counts.powerMeterCount, analogInputs};
}

// Reads the counts anew on each call, so the same block can get a different result after the
// link's counts change.
int CheckParameterBlock(std::int32_t mode, const AlignmentParameterBlock& block) {
    return CheckParameterBlock(mode, block, CurrentRuleLimits());
}

}  // namespace Orvane::Motion
