/*
 * Pins down which angle-adjustment blocks CheckAngleAdjustmentBlock accepts and that building a
 * block copies the parameters unaltered. Most tests start from PassingBlock, change a few members
 * and compare the verdict with the expected one, so a refusal can be traced to the change. The
 * tables cover single members, rules that depend on the tilt axes in use, and the rotation centre;
 * a further test varies the unit counts instead of the block. No controller is involved, since
 * blocks and counts are plain values made here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "adjust/AngleAdjustmentParameterBlock.h"

namespace {

using Orvane::Motion::AngleAdjustment;
using Block = AngleAdjustmentParameterBlock;

// NaN compares false with everything, so its cases catch a rule that is written as a test for bad
// values instead of good ones.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The smallest block that passes with the default counts (12 axes, 4 analog inputs,
// 2 digital outputs): the defaults with an analog channel and a Z axis.
Block PassingBlock() {
    // The defaults leave both tilt axes in use, Tx 4 and Ty 5, so the tilt rules are in force in a
    // case unless it sets those axes to 0.
    Block block = MakeDefaultAngleAdjustmentBlock();
    block.analogChannel = 1;
    block.zAxisID = 1;
    return block;
}

// One row of a table: `change` is applied to a fresh passing block, and `passes` says whether
// NoError or InvalidParameterError is expected.
struct RuleCase {
    std::string name;
    std::function<void(Block&)> change;
    bool passes;
};

TEST(AngleAdjustmentRules, DefaultBlockFailsAndMinimalBlockPasses) {
    // The unchanged defaults must be refused, so a caller has to choose at least an analog channel
    // and a Z axis. The second check proves the baseline: if PassingBlock itself failed, the rows
    // expecting a refusal would prove nothing.
    EXPECT_EQ(CheckAngleAdjustmentBlock(MakeDefaultAngleAdjustmentBlock(), UnitCounts{}),
              AngleAdjustment::InvalidParameterError);
    EXPECT_EQ(CheckAngleAdjustmentBlock(PassingBlock(), UnitCounts{}), AngleAdjustment::NoError);
}

TEST(AngleAdjustmentRules, MemberRulesAtTheirBoundaries) {
    // Limits are tested from both sides where it matters. With 4 analog inputs, channel 4 passes
    // and 5 fails; with 12 axes, Z axis 12 passes and 13 fails. Zero differs by member: it is
    // accepted for the digital output port but refused for the analog channel and the Z axis.
    const std::vector<RuleCase> cases = {
        {"analogChannel 0", [](Block& b) { b.analogChannel = 0; }, false},
        {"analogChannel 4", [](Block& b) { b.analogChannel = 4; }, true},
        {"analogChannel 5", [](Block& b) { b.analogChannel = 5; }, false},
        {"analogParam -5.0", [](Block& b) { b.analogParam = -5.0; }, true},
        {"analogParam 20.0", [](Block& b) { b.analogParam = 20.0; }, true},
        {"analogParam -5.0001", [](Block& b) { b.analogParam = -5.0001; }, false},
        {"analogParam 20.0001", [](Block& b) { b.analogParam = 20.0001; }, false},
        {"analogParam NaN", [](Block& b) { b.analogParam = kNaN; }, false},
        {"digitalOutputPort 0", [](Block& b) { b.digitalOutputPort = 0; }, true},
        {"digitalOutputPort 2", [](Block& b) { b.digitalOutputPort = 2; }, true},
        {"digitalOutputPort 3", [](Block& b) { b.digitalOutputPort = 3; }, false},
        {"zAxisID 0", [](Block& b) { b.zAxisID = 0; }, false},
        {"zAxisID 12", [](Block& b) { b.zAxisID = 12; }, true},
        {"zAxisID 13", [](Block& b) { b.zAxisID = 13; }, false},
        {"zParamB 0.0", [](Block& b) { b.zParamB = 0.0; }, false},
        {"zParamB NaN", [](Block& b) { b.zParamB = kNaN; }, false},
        {"zParamC 1000", [](Block& b) { b.zParamC = 1000; }, true},
        {"zParamC 1001", [](Block& b) { b.zParamC = 1001; }, false},
        {"zParamE 0.0", [](Block& b) { b.zParamE = 0.0; }, true},
        {"zParamE -0.1", [](Block& b) { b.zParamE = -0.1; }, false},
        {"zParamE NaN", [](Block& b) { b.zParamE = kNaN; }, false},
        {"unchecked members",
         [](Block& b) {
             // Extreme values are expected to pass, which fixes that these members carry no rule.
             // Giving one of them a rule that refuses its value here turns this row red.
             b.adjustParamA = kNaN;
             b.adjustParamB = -1e300;
             b.zParamA = kNaN;
             b.zParamD = 0xFFFFFFFF;
             b.tiltParamDTx = 0xFFFFFFFF;
             b.tiltParamDTy = 0xFFFFFFFF;
         },
         true},
        {"txAxisID 13", [](Block& b) { b.txAxisID = 13; }, false},
        {"tyAxisID 13", [](Block& b) { b.tyAxisID = 13; }, false},
        {"tiltParamATx 0.0", [](Block& b) { b.tiltParamATx = 0.0; }, false},
        {"tiltParamATy NaN", [](Block& b) { b.tiltParamATy = kNaN; }, false},
        {"tiltParamBTx 0.0", [](Block& b) { b.tiltParamBTx = 0.0; }, false},
        {"tiltParamBTy -1.0", [](Block& b) { b.tiltParamBTy = -1.0; }, false},
        {"tiltParamCTx 1000", [](Block& b) { b.tiltParamCTx = 1000; }, true},
        {"tiltParamCTx 1001", [](Block& b) { b.tiltParamCTx = 1001; }, false},
        {"tiltParamCTy 1001", [](Block& b) { b.tiltParamCTy = 1001; }, false},
        {"tiltParamETx 0", [](Block& b) { b.tiltParamETx = 0; }, false},
        {"tiltParamETx 1", [](Block& b) { b.tiltParamETx = 1; }, true},
        {"tiltParamETx 99", [](Block& b) { b.tiltParamETx = 99; }, true},
        {"tiltParamETx 100", [](Block& b) { b.tiltParamETx = 100; }, false},
        {"tiltParamETy 100", [](Block& b) { b.tiltParamETy = 100; }, false},
        {"tiltParamFTx 0.0", [](Block& b) { b.tiltParamFTx = 0.0; }, true},
        {"tiltParamFTx -0.01", [](Block& b) { b.tiltParamFTx = -0.01; }, false},
        {"tiltParamFTy NaN", [](Block& b) { b.tiltParamFTy = kNaN; }, false},
        {"tiltParamG 0", [](Block& b) { b.tiltParamG = 0; }, false},
        {"tiltParamG 100", [](Block& b) { b.tiltParamG = 100; }, false},
        {"tiltParamH 0", [](Block& b) { b.tiltParamH = 0; }, false},
        {"tiltParamH 99", [](Block& b) { b.tiltParamH = 99; }, true},
    };
    for (const RuleCase& rule : cases) {
        // A new block for each row keeps one row's change from leaking into the next.
        Block block = PassingBlock();
        rule.change(block);
        // EXPECT_EQ lets the loop go on after a mismatch, and the row's name tells which of the
        // many cases it was.
        EXPECT_EQ(CheckAngleAdjustmentBlock(block, UnitCounts{}),
                  rule.passes ? AngleAdjustment::NoError : AngleAdjustment::InvalidParameterError)
            << rule.name;
    }
}

TEST(AngleAdjustmentRules, TiltRulesApplyOnlyToTheTiltAxesInUse) {
    // Breaks all five Tx members at once, so the row with Tx off passes only if every one of their
    // rules is skipped. G and H are left alone because they belong to both tilt axes.
    const auto breakTx = [](Block& b) {
        b.tiltParamATx = 0.0;
        b.tiltParamBTx = kNaN;
        b.tiltParamCTx = 5000;
        b.tiltParamETx = 0;
        b.tiltParamFTx = -1.0;
    };
    const auto breakTy = [](Block& b) {
        b.tiltParamATy = -1.0;
        b.tiltParamBTy = 0.0;
        b.tiltParamCTy = 1001;
        b.tiltParamETy = 100;
        b.tiltParamFTy = kNaN;
    };
    // The rows come in pairs: the same broken members must be accepted with their axis at 0 and
    // refused with it in use. The lambdas refer to breakTx and breakTy, which live until the loop
    // below has finished.
    const std::vector<RuleCase> cases = {
        {"Tx off, Tx rules broken",
         [&](Block& b) {
             b.txAxisID = 0;
             breakTx(b);
         },
         true},
        {"Tx on, Tx rules broken", [&](Block& b) { breakTx(b); }, false},
        {"Ty off, Ty rules broken",
         [&](Block& b) {
             b.tyAxisID = 0;
             breakTy(b);
         },
         true},
        {"Ty on, Ty rules broken", [&](Block& b) { breakTy(b); }, false},
        {"both off, G and H 0",
         [&](Block& b) {
             // G and H may be 0 only because both tilt axes are off; the two rows after this one
             // show that either axis alone brings their rules back.
             b.txAxisID = 0;
             b.tyAxisID = 0;
             breakTx(b);
             breakTy(b);
             b.tiltParamG = 0;
             b.tiltParamH = 0;
         },
         true},
        {"Ty only, G 0",
         [](Block& b) {
             // Ty is still 5 here, so G must lie in its range although Tx is off.
             b.txAxisID = 0;
             b.tiltParamG = 0;
         },
         false},
        {"Tx only, H 100",
         [](Block& b) {
             b.tyAxisID = 0;
             b.tiltParamH = 100;
         },
         false},
    };
    for (const RuleCase& rule : cases) {
        Block block = PassingBlock();
        rule.change(block);
        EXPECT_EQ(CheckAngleAdjustmentBlock(block, UnitCounts{}),
                  rule.passes ? AngleAdjustment::NoError : AngleAdjustment::InvalidParameterError)
            << rule.name;
    }
}

TEST(AngleAdjustmentRules, RotationCentreRule) {
    struct CentreCase {
        std::array<std::uint32_t, 3> stage;
        std::array<std::uint32_t, 3> subStage;
        bool passes;
    };
    // With 12 axes, the refused rows cover a repeated non-zero sub-stage axis (4, 4), a repeated
    // stage axis (1, 1), a sub-stage axis that is also a stage axis (3), a stage axis of 0, and 13
    // in either array. The accepted rows show that sub-stage zeros may repeat and that stage axis
    // 1 may equal the block's Z axis, which is also 1.
    const std::vector<CentreCase> cases = {
        {{1, 2, 3}, {0, 0, 0}, true},    {{1, 2, 3}, {4, 4, 0}, false},
        {{1, 1, 2}, {0, 0, 0}, false},   {{1, 2, 3}, {4, 5, 6}, true},
        {{1, 2, 3}, {3, 0, 0}, false},   {{0, 2, 3}, {0, 0, 0}, false},
        {{1, 2, 13}, {0, 0, 0}, false},  {{1, 2, 12}, {0, 0, 13}, false},
        {{10, 11, 12}, {0, 9, 0}, true},
    };
    for (const CentreCase& centre : cases) {
        Block block = PassingBlock();
        // The rule applies only with this flag set, so without it the refused rows would pass.
        block.rotationCenterEnabled = true;
        block.stageAxisID = centre.stage;
        block.subStageAxisID = centre.subStage;
        EXPECT_EQ(CheckAngleAdjustmentBlock(block, UnitCounts{}),
                  centre.passes ? AngleAdjustment::NoError : AngleAdjustment::InvalidParameterError)
            << centre.stage[0] << "," << centre.stage[1] << "," << centre.stage[2] << " / "
            << centre.subStage[0] << "," << centre.subStage[1] << "," << centre.subStage[2];
        // The same axis numbers, good or bad, must pass once the flag is off.
        block.rotationCenterEnabled = false;
        EXPECT_EQ(CheckAngleAdjustmentBlock(block, UnitCounts{}), AngleAdjustment::NoError);
    }
}

TEST(AngleAdjustmentRules, BoundsComeFromTheCountsOfTheCheck) {
    Block block = PassingBlock();  // Tx 4, Ty 5
    // A port of 0 is accepted as it stands, so the block needs port 1 for the later step with no
    // digital outputs to be refused.
    block.digitalOutputPort = 1;
    UnitCounts counts;
    // The highest axis in the block is Ty 5: a count of 5 just admits it, and the count of 4 below
    // refuses it while Tx 4 still fits.
    counts.axisCount = 5;
    EXPECT_EQ(CheckAngleAdjustmentBlock(block, counts), AngleAdjustment::NoError);
    counts.axisCount = 4;
    EXPECT_EQ(CheckAngleAdjustmentBlock(block, counts), AngleAdjustment::InvalidParameterError);
    // Back to the default counts, so that the missing digital outputs are the only reason for the
    // refusal and not the axis count of 4.
    counts = UnitCounts{};
    counts.digitalOutputCount = 0;
    EXPECT_EQ(CheckAngleAdjustmentBlock(block, counts), AngleAdjustment::InvalidParameterError);
    counts = UnitCounts{};
    // The block uses analog channel 1, which is above a count of 0.
    counts.analogInputCount = 0;
    EXPECT_EQ(CheckAngleAdjustmentBlock(block, counts), AngleAdjustment::InvalidParameterError);
}

TEST(AngleAdjustmentRules, MakeBlockCopiesEveryMemberUnchanged) {
    AngleAdjustment::AngleAdjustParameter parameter;
    parameter.adjustParamA = 1.5;
    // 60000 and the zParamC below lie far outside what the check accepts. They must arrive
    // unchanged, which shows that building a block neither checks nor clamps; refusing is left to
    // CheckAngleAdjustmentBlock.
    parameter.analogChannel = 60000;
    parameter.zParamC = 0xFFFFFFF0;
    parameter.tiltParamH = 77;
    parameter.optionFlagB = true;
    const Block block = MakeAngleAdjustmentBlock(parameter);
    EXPECT_EQ(block.adjustParamA, 1.5);
    EXPECT_EQ(block.analogChannel, 60000);
    EXPECT_EQ(block.zParamC, 0xFFFFFFF0u);
    EXPECT_EQ(block.tiltParamH, 77);
    EXPECT_TRUE(block.optionFlagB);
    // The test sets nothing for the rotation centre, and a block built from the parameter alone
    // must start with it off.
    EXPECT_FALSE(block.rotationCenterEnabled);
    // This member was not assigned above, so the expected 0.05 is a default that has to reach the
    // block too.
    EXPECT_EQ(block.tiltParamFTy, 0.05);
}

}  // namespace
