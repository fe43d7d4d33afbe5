// The explanation of refused parameters: the same rules as the checks, named as the
// structures spell their members. The link is never connected here, so the counts are the
// defaults (12 axes, 4 power-meter channels, 4 analog inputs, 2 digital outputs).

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "adjust/AngleAdjustmentParameterBlock.h"
#include "adjust/ProfileParameterBlock.h"
#include "alignment/AlignmentParameterBlock.h"
#include "alignment/AlignmentRules.h"
#include "orvmotion/ParameterRules.h"

namespace {

using namespace Orvane::Motion;
using ParameterRules::BrokenRule;
using ParameterRules::Describe;
using ParameterRules::Explain;

// NaN compares false with any bound, so a rule written as "below the minimum or above the maximum"
// would let it through. Two tables below use it to hold the rules to refusing it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Keeps the order in which Explain returned the rules, so comparing the result checks wording,
// number and order at once.
std::vector<std::string> Lines(const std::vector<BrokenRule>& broken) {
    std::vector<std::string> lines;
    for (const BrokenRule& rule : broken) lines.push_back(Describe(rule));
    return lines;
}

// The {} applies the structure's own defaults, and those must already satisfy the remaining rules.
// axisParamBY, for example, has to start above 0, because a case below breaks its rule just by
// setting 0. The two axis numbers differ and lie within 1 to 12.
Alignment::FlatParameter PassingFlat() {
    Alignment::FlatParameter flat{};
    flat.xAxisID = 1;
    flat.yAxisID = 2;
    return flat;
}

// Built like PassingFlat. powerMeterChannel1 has to default to 1, since a later test sets only
// channel 2 to 1 and expects the two to clash.
Alignment::TwoChRotationParameter PassingRotation() {
    Alignment::TwoChRotationParameter rotation{};
    rotation.xAxisID = 1;
    rotation.yAxisID = 2;
    return rotation;
}

// The other tests change one of these structures and blame the change for what is reported, which
// only works while the unchanged ones report nothing. The profile needs four values filled in, the
// same four that ProfileRules finds broken when they are left at 0.
TEST(ParameterRules, PassingStructuresHaveNoBrokenRule) {
    EXPECT_TRUE(Explain(PassingFlat()).empty());
    EXPECT_TRUE(Explain(PassingRotation()).empty());
    Profile::ProfileParameter profile{};
    profile.analogChannel1 = 1;
    profile.profileParamD = profile.profileParamE = profile.profileParamF = 1.0;
    EXPECT_TRUE(Explain(profile).empty());
}

// The texts are compared whole, so a change to the wording, the number format or a limit in the
// rule table shows up here.
TEST(ParameterRules, EachBrokenRuleNamesMemberValueAndAllowedValues) {
    struct Case {
        std::function<void(Alignment::FlatParameter&)> change;
        std::vector<std::string> expected;
    };
    // The rows cover the different forms of a rule: a fixed list, a range, a range ending at a
    // configured count, two members that must differ, one-sided limits and NaN. The auxiliary axis
    // clashes because PassingFlat has already given 2 to yAxisID.
    const std::vector<Case> cases = {
        {[](auto& p) { p.powerMeterRange = -25; },
         {"powerMeterRange = -25: must be one of -60, -50, -40, -30, -20, -10, 0, 10, 20"}},
        {[](auto& p) { p.xAxisID = 13; }, {"xAxisID = 13: must be from 1 to 12 (the axis count)"}},
        {[](auto& p) { p.auxiliaryAxisID = 2; },
         {"auxiliaryAxisID = 2: must be different from yAxisID, which is also 2"}},
        {[](auto& p) { p.angleY = 45.5; }, {"angleY = 45.5: must be from -45 to 45"}},
        {[](auto& p) { p.axisParamBY = 0.0; }, {"axisParamBY = 0: must be above 0"}},
        {[](auto& p) { p.axisParamEX = 1001; }, {"axisParamEX = 1001: must be at most 1000"}},
        {[](auto& p) { p.channelParamB = kNaN; }, {"channelParamB = NaN: must be from 0 to 99.99"}},
        {[](auto& p) { p.searchParamI = -0.5; }, {"searchParamI = -0.5: must be 0 or more"}},
        // Every broken rule is named, not only the first.
        {[](auto& p) {
             // 5 is the first number past the default count of 4 analog inputs.
             p.analogChannel = 5;
             p.searchParamJ = 0;
         },
         {"analogChannel = 5: must be from 1 to 4 (the analog input count)",
          "searchParamJ = 0: must be from 1 to 99"}},
    };
    // A fresh structure for each case keeps one change from leaking into the next. The first
    // expected line doubles as the failure label, so a row must expect at least one line.
    for (const Case& c : cases) {
        Alignment::FlatParameter flat = PassingFlat();
        c.change(flat);
        EXPECT_EQ(Lines(Explain(flat)), c.expected) << c.expected.front();
    }
}

// Some members exist once per channel or axis in one structure and only once in another. The
// reported name must be the one the caller can find in the structure that was passed.
TEST(ParameterRules, SuffixesFollowTheStructure) {
    Alignment::TwoChRotationParameter rotation = PassingRotation();
    rotation.powerMeterChannel2 = 1;
    rotation.rotationDirection = 0;
    EXPECT_EQ(Lines(Explain(rotation)),
              (std::vector<std::string>{
                  "powerMeterChannel2 = 1: must be different from powerMeterChannel1, which is "
                  "also 1",
                  "rotationDirection = 0: must be one of 1, -1"}));

    // axisID is left unset and is reported first, and the negative value adds the second rule. The
    // size is asserted, not just expected, because the lines after it index the vector.
    Alignment::SingleParameter single{};
    single.axisParamA = -1.0;
    const std::vector<BrokenRule> broken = Explain(single);
    ASSERT_EQ(broken.size(), 2u);
    EXPECT_EQ(broken[0].structure, "SingleParameter");
    EXPECT_EQ(broken[0].member, "axisID");
    EXPECT_EQ(broken[1].member, "axisParamA");

    // With x and y filled in, only the third axis is left at 0, which is not an axis number.
    Alignment::FocusParameter focus{};
    focus.xAxisID = 1;
    focus.yAxisID = 2;
    EXPECT_EQ(Lines(Explain(focus)),
              (std::vector<std::string>{"zAxisID = 0: must be from 1 to 12 (the axis count)"}));
}

// The centre goes in through an optional pointer beside a passing structure, so both reported
// rules must come from the centre itself.
TEST(ParameterRules, RotationCentreMembersAreNamedWithTheirStructure) {
    // By the expected texts, the first two values are stageAxisID1 and stageAxisID2, both 1, and
    // the next two are stageAxisID3 and subStageAxisID1, both 3. The zeros after them raise
    // nothing, neither as out of range nor as equal to each other.
    const Alignment::RotationCenter center{1, 1, 3, 3, 0, 0, 0.0, 0.0, 0.0};
    const std::vector<BrokenRule> broken = Explain(PassingFlat(), &center);
    ASSERT_EQ(broken.size(), 2u);
    EXPECT_EQ(broken[0].structure, "RotationCenter");
    EXPECT_EQ(Describe(broken[0]),
              "RotationCenter.stageAxisID2 = 1: must be different from stageAxisID1, which is "
              "also 1");
    EXPECT_EQ(Describe(broken[1]),
              "RotationCenter.subStageAxisID1 = 3: must be different from stageAxisID3, which is "
              "also 3");
}

// Tx is in use (axis 4) and Ty is not (axis 0), so the same bad value 0.0 counts for tiltParamATx
// and is ignored for tiltParamATy.
TEST(ParameterRules, AngleAdjustmentRulesCarryTheirCondition) {
    AngleAdjustment::AngleAdjustParameter parameter{};
    parameter.analogChannel = 1;
    parameter.zAxisID = 1;
    parameter.txAxisID = 4;
    parameter.tyAxisID = 0;
    parameter.tiltParamATx = 0.0;
    parameter.tiltParamATy = 0.0;  // Ty unused: not a broken rule
    // This rule applies when either tilt axis is in use, so Tx alone is enough to trigger it.
    parameter.tiltParamG = 0;
    EXPECT_EQ(Lines(Explain(parameter)),
              (std::vector<std::string>{
                  "tiltParamATx = 0: must be above 0 (while txAxisID is not 0)",
                  "tiltParamG = 0: must be from 1 to 99 (while txAxisID or tyAxisID is not 0)"}));
}

// An untouched profile breaks exactly these four rules, reported in this order.
TEST(ParameterRules, ProfileRules) {
    const Profile::ProfileParameter profile{};
    EXPECT_EQ(Lines(Explain(profile)),
              (std::vector<std::string>{"analogChannel1 = 0: must be from 1 to 4 (the analog "
                                        "input count)",
                                        "profileParamD = 0: must be above 0",
                                        "profileParamE = 0: must be above 0",
                                        "profileParamF = 0: must be above 0"}));
}

// The check and the explanation read one table: for blocks that break any rule of any mode,
// the check refuses exactly when the explanation names something.
TEST(ParameterRules, CheckRefusesExactlyWhenTheExplanationNamesARule) {
    // The first entry changes nothing, so the default block is compared as well. A change may
    // matter in some modes only; the test does not say which, just that both sides agree.
    const std::vector<std::function<void(AlignmentParameterBlock&)>> changes = {
        [](auto&) {},
        [](auto& b) { b.axisID[2] = 0; },
        [](auto& b) { b.subMode = 3; },
        [](auto& b) { b.searchParamH = 100.0; },
        [](auto& b) { b.powerMeterChannel[1] = b.powerMeterChannel[0]; },
        [](auto& b) { b.analogChannel[1] = 9; },
        [](auto& b) { b.mmfParamA = kNaN; },
        [](auto& b) { b.rotationParamB = 0.0; },
        [](auto& b) { b.auxiliaryAxisID = 2; },
        [](auto& b) { b.axisParamB[2] = 0.0; },
        [](auto& b) {
            // Axis 4 is given twice among the sub-stage axes, while the stage axes are all
            // different.
            b.rotationCenterEnabled = true;
            b.stageAxisID = {1, 2, 3};
            b.subStageAxisID = {4, 4, 0};
        },
    };
    // The same counts as the defaults named at the top, passed by hand because these functions
    // take their limits as an argument.
    const RuleLimits limits{12, 4, 4};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // The modes start at a negative number, so the two sides are also compared outside the
        // ordinary numbering.
        for (std::int32_t mode = -1; mode <= 6; ++mode) {
            AlignmentParameterBlock block = MakeDefaultParameterBlock();
            // Filled in before the change is applied, so that a change to axisID, such as the one
            // that clears the third axis, is not overwritten.
            block.axisID = {1, 2, 3};
            changes[i](block);
            // A new sink for each mode, so rules collected for one mode do not count for the next.
            Rules::RuleSink all(true);
            ApplyAlignmentRules(all, mode, block, limits);
            EXPECT_EQ(CheckParameterBlock(mode, block, limits) == kRulesHold, all.Broken().empty())
                << "change " << i << ", mode " << mode;
        }
    }
}

}  // namespace
