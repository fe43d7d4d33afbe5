/*
 * Checks the parameter rules of a profile directly on the block, without a controller. The tests
 * start from a block that just passes and change one thing at a time, so a refusal points to the
 * changed member. The default UnitCounts stand for 12 axes and 4 analog inputs, which is where the
 * boundary cases lie.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "adjust/ProfileParameterBlock.h"

namespace {

using Orvane::Motion::Profile;
using Block = ProfileParameterBlock;

// Any ordered comparison with NaN is false. A rule that only rejects values below zero would let
// it through, so the rule has to accept on a true comparison instead.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// No scan axis is required: a channel and positive D to F are enough.
Block PassingBlock() {
    Block block;
    block.analogChannel1 = 1;
    block.profileParamD = 1.0;
    block.profileParamE = 1.0;
    block.profileParamF = 1.0;
    return block;
}

TEST(ProfileRules, ZeroBlockFailsAndMinimalBlockPasses) {
    EXPECT_EQ(CheckProfileBlock(Block{}, UnitCounts{}), Profile::InvalidParameterError);
    EXPECT_EQ(CheckProfileBlock(PassingBlock(), UnitCounts{}), Profile::NoError);
}

TEST(ProfileRules, MemberRulesAtTheirBoundaries) {
    // The name appears in the failure output, change is applied to a passing block, and passes
    // tells whether the block must still be accepted.
    struct RuleCase {
        std::string name;
        std::function<void(Block&)> change;
        bool passes;
    };
    const std::vector<RuleCase> cases = {
        {"axes 12, 12, 12", [](Block& b) { b.axisID1 = b.axisID2 = b.axisID3 = 12; }, true},
        {"axisID1 13", [](Block& b) { b.axisID1 = 13; }, false},
        {"axisID2 13", [](Block& b) { b.axisID2 = 13; }, false},
        {"axisID3 13", [](Block& b) { b.axisID3 = 13; }, false},
        {"analogChannel1 0", [](Block& b) { b.analogChannel1 = 0; }, false},
        {"analogChannel1 4", [](Block& b) { b.analogChannel1 = 4; }, true},
        {"analogChannel1 5", [](Block& b) { b.analogChannel1 = 5; }, false},
        {"analogChannel2 4", [](Block& b) { b.analogChannel2 = 4; }, true},
        {"analogChannel2 5", [](Block& b) { b.analogChannel2 = 5; }, false},
        {"A, B, C 0.0", [](Block& b) { b.profileParamA = b.profileParamB = b.profileParamC = 0.0; },
         true},
        {"A -0.1", [](Block& b) { b.profileParamA = -0.1; }, false},
        {"B NaN", [](Block& b) { b.profileParamB = kNaN; }, false},
        {"C -1", [](Block& b) { b.profileParamC = -1.0; }, false},
        {"D 0.0", [](Block& b) { b.profileParamD = 0.0; }, false},
        {"E 0.0", [](Block& b) { b.profileParamE = 0.0; }, false},
        {"F NaN", [](Block& b) { b.profileParamF = kNaN; }, false},
        {"G any", [](Block& b) { b.profileParamG = 0xFFFFFFFF; }, true},
    };
    for (const RuleCase& rule : cases) {
        // Each case gets a fresh block, so no change carries over into the next one.
        Block block = PassingBlock();
        rule.change(block);
        EXPECT_EQ(CheckProfileBlock(block, UnitCounts{}),
                  rule.passes ? Profile::NoError : Profile::InvalidParameterError)
            << rule.name;
    }
}

TEST(ProfileRules, RotationCentreRule) {
    Block block = PassingBlock();
    block.rotationCenterEnabled = true;
    block.stageAxisID = {1, 2, 3};
    EXPECT_EQ(CheckProfileBlock(block, UnitCounts{}), Profile::NoError);
    // The stage axes are still valid here, so the repeated 4 among the sub-stage axes causes the
    // refusal.
    block.subStageAxisID = {4, 4, 0};
    EXPECT_EQ(CheckProfileBlock(block, UnitCounts{}), Profile::InvalidParameterError);
    // Zeros mean unused and may repeat. Clearing the sub-stage axes leaves the repeated stage axis
    // 1 as the only broken rule.
    block.subStageAxisID = {0, 0, 0};
    block.stageAxisID = {1, 1, 2};
    EXPECT_EQ(CheckProfileBlock(block, UnitCounts{}), Profile::InvalidParameterError);
}

TEST(ProfileRules, MakeBlockZeroExtendsTheSixteenBitMembers) {
    Profile::ProfileParameter parameter;
    // Both values have the top bit of 16 set. Widened with a sign, 0xFFFF would become 0xFFFFFFFF
    // and 0x8000 would become 0xFFFF8000.
    parameter.axisID1 = 0xFFFF;
    parameter.analogChannel2 = 0x8000;
    parameter.profileParamG = 123456789;
    const Block block = MakeProfileBlock(parameter);
    EXPECT_EQ(block.axisID1, 0xFFFFu);
    EXPECT_EQ(block.analogChannel2, 0x8000u);
    EXPECT_EQ(block.profileParamG, 123456789u);
    UnitCounts counts;
    // With both counts at 65535, neither axis 65535 nor channel 32768 is above its limit.
    counts.axisCount = 0xFFFF;
    counts.analogInputCount = 0xFFFF;
    EXPECT_EQ(CheckProfileBlock(block, counts), Profile::InvalidParameterError)  // channel 1 is 0
        << "a zero-extended 0xFFFF must not wrap to a small number";
}

}  // namespace
