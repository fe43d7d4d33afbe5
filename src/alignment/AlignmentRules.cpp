#include "alignment/AlignmentRules.h"

#include <algorithm>
#include <cstddef>

#include "link/AdsConnection.h"
#include "link/RotationCenterRule.h"

namespace Orvane::Motion {
namespace {

// Which elements and optional rules a mode checks.
struct ModeScope {
    std::size_t axes = 0;      // axis elements checked (R1, R12, R13)
    std::size_t angles = 0;    // angle elements (R3)
    std::size_t channels = 1;  // signal channels (R7 to R10)
    bool subMode = false;      // R4
    bool auxDiffersFromY = true;
    bool rotation = false;    // R5
    bool mmf = false;         // R6
    bool searchH = false;     // R11
    bool axisParamB = false;  // R13
};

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

// Comparisons written so that NaN fails every one of them.
bool Within(double value, double low, double high) {
    return value >= low && value <= high;
}
bool Positive(double value) {
    return value > 0.0;
}
bool NotNegative(double value) {
    return value >= 0.0;
}
bool Numbered(std::uint32_t number, std::uint32_t count) {
    return number >= 1 && number <= count;
}

bool IsAllowedRange(std::int32_t range) {
    constexpr std::int32_t kRanges[] = {-60, -50, -40, -30, -20, -10, 0, 10, 20};
    return std::find(std::begin(kRanges), std::end(kRanges), range) != std::end(kRanges);
}

bool AxesHold(const AlignmentParameterBlock& b, const ModeScope& s, const RuleLimits& limits) {
    for (std::size_t i = 0; i < s.axes; ++i) {
        if (!Numbered(b.axisID[i], limits.axisCount)) return false;  // R1
        const bool r12 = Positive(b.axisParamA[i]) && Positive(b.axisParamC[i]) &&
                         Positive(b.axisParamD[i]) && b.axisParamE[i] <= 1000 &&
                         Within(b.axisParamF[i], 0.0, 99.99) && NotNegative(b.axisParamG[i]);
        if (!r12) return false;
        if (s.axisParamB && !Positive(b.axisParamB[i])) return false;  // R13
    }
    if (s.axisParamB && !NotNegative(b.searchParamI)) return false;  // R13
    for (std::size_t i = 0; i < s.angles; ++i) {
        if (!Within(b.angle[i], -45.0, 45.0)) return false;  // R3
    }
    // R2
    if (b.auxiliaryAxisID > limits.axisCount || b.auxiliaryAxisID == b.axisID[0]) return false;
    return !(s.auxDiffersFromY && b.auxiliaryAxisID == b.axisID[1]);
}

bool ChannelsHold(const AlignmentParameterBlock& b, const ModeScope& s, const RuleLimits& limits) {
    if (s.channels == 2 && b.powerMeterChannel[1] == b.powerMeterChannel[0]) return false;  // R7
    for (std::size_t c = 0; c < s.channels; ++c) {
        if (!Numbered(b.powerMeterChannel[c], limits.powerMeterCount)) return false;  // R7
        if (!Numbered(b.analogChannel[c], limits.analogInputCount)) return false;     // R8
        if (!IsAllowedRange(b.powerMeterRange[c])) return false;                      // R9
        if (!Within(b.channelParamA[c], 0.0, 10.0)) return false;                     // R10
        if (!Within(b.channelParamB[c], 0.0, 99.99)) return false;                    // R10
    }
    return true;
}

bool RotationHolds(const AlignmentParameterBlock& b, const ModeScope& s, const RuleLimits& limits) {
    if (s.rotation) {  // R5
        if (!Numbered(b.rotationAxisID, limits.axisCount) || !Positive(b.rotationParamA) ||
            (b.rotationDirection != 1 && b.rotationDirection != -1) ||
            !Positive(b.rotationParamB)) {
            return false;
        }
    }
    if (s.mmf && (!Numbered(b.mmfAxisID, limits.axisCount) || !Positive(b.mmfParamA))) {
        return false;  // R6
    }
    return true;
}

bool RotationCenterHolds(const AlignmentParameterBlock& b, const RuleLimits& limits) {
    return !b.rotationCenterEnabled ||
           RotationCenterAxesValid(b.stageAxisID, b.subStageAxisID, limits.axisCount);
}

}  // namespace

int CheckParameterBlock(std::int32_t mode, const AlignmentParameterBlock& b,
                        const RuleLimits& limits) {
    ModeScope scope;
    if (!ScopeOf(mode, scope)) return kRulesBroken;
    const bool holds = (!scope.subMode || b.subMode <= 2) &&                      // R4
                       AxesHold(b, scope, limits) &&                              // R1-R3, R12, R13
                       ChannelsHold(b, scope, limits) &&                          // R7-R10
                       (!scope.searchH || Within(b.searchParamH, 0.0, 99.99)) &&  // R11
                       RotationHolds(b, scope, limits) &&                         // R5, R6
                       Numbered(b.searchParamJ, 99) && Numbered(b.searchParamK, 99) &&  // R14
                       RotationCenterHolds(b, limits);                                  // R15
    return holds ? kRulesHold : kRulesBroken;
}

int CheckParameterBlock(std::int32_t mode, const AlignmentParameterBlock& block) {
    AdsConnection& link = AdsConnection::GetInstance();
    const UnitCounts counts = link.GetUnitCounts();
    // Below 1.3.0 the link zeroes the analog input count, yet those controllers run every
    // search; the bound of 0 would refuse every block there, so the count before the first
    // connection stands in for it.
    const std::uint32_t analogInputs =
        link.IsVersionAtLeast({1, 3, 0}) ? counts.analogInputCount : UnitCounts{}.analogInputCount;
    return CheckParameterBlock(mode, block,
                               {counts.axisCount, counts.powerMeterCount, analogInputs});
}

}  // namespace Orvane::Motion
