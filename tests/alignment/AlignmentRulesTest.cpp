// The parameter rules per mode, as tables: each case changes one field of a block that
// passes every mode and gives the expected result for each of the six modes.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <string>

#include "alignment/AlignmentParameterBlock.h"
#include "alignment/AlignmentRules.h"

namespace {

using Orvane::Motion::AlignmentParameterBlock;
using Orvane::Motion::CheckParameterBlock;
using Orvane::Motion::MakeDefaultParameterBlock;
using Orvane::Motion::RuleLimits;

// Drives CheckParameterBlock through rows of single changes. For each row and mode, ExpectTable
// takes a fresh passing block, sets the mode, applies the change and compares the result with the
// entry at that mode's index. Because the starting block passes everywhere, an F is down to the
// changed field alone, and the pattern of F entries along a row shows which modes read that field.
// The first test proves that starting point, and the tables mean little if it fails.
constexpr int P = 0;  // passes
// Results are compared for equality, so a different nonzero code would not count as this failure.
constexpr int F = 3;  // fails
// Every ordered comparison with NaN is false, so a check that only rejects values below or above a
// bound would let it through. The NaN rows catch that.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Axis numbers may run up to 12, meter channels and analog channels up to 4. The rows with 12, 13,
// 4 and 5 sit on either side of these bounds.
constexpr RuleLimits kLimits{12, 4, 4};

// Results in mode order: single, flat, focus, two-channel rotation, MMF rotation, loop-back.
using PerMode = std::array<int, 6>;

// One row of a table. The change receives a block whose mode is already set, and the expected
// results are indexed by mode number.
struct RuleCase {
    std::string name;
    std::function<void(AlignmentParameterBlock&)> change;
    PerMode expected;
};

// The default block fails because its axis numbers are 0; 1, 2 and 3 are all it takes to pass.
// Rows such as "auxiliary = Y" depend on these exact numbers.
AlignmentParameterBlock PassingBlock() {
    AlignmentParameterBlock block = MakeDefaultParameterBlock();
    block.axisID = {1, 2, 3};
    return block;
}

// Runs every row in all six modes and keeps going after a mismatch, naming the row and the mode.
void ExpectTable(const std::vector<RuleCase>& cases) {
    for (const RuleCase& rule : cases) {
        for (std::int32_t mode = 0; mode < 6; ++mode) {
            // A new block for each mode, so that no change carries over into the next check.
            AlignmentParameterBlock block = PassingBlock();
            block.mode = mode;
            rule.change(block);
            // The mode is also the index into the row, so the loop bound has to match the size of
            // PerMode.
            EXPECT_EQ(CheckParameterBlock(mode, block, kLimits), rule.expected[mode])
                << rule.name << ", mode " << mode;
        }
    }
}

TEST(AlignmentRules, PassingBlockPassesAndDefaultBlockFailsEveryMode) {
    for (std::int32_t mode = 0; mode < 6; ++mode) {
        EXPECT_EQ(CheckParameterBlock(mode, PassingBlock(), kLimits), P) << mode;
        EXPECT_EQ(CheckParameterBlock(mode, MakeDefaultParameterBlock(), kLimits), F) << mode;
    }
    // A mode outside 0 to 5 is answered with the failing result, even for a block that passes all
    // real modes.
    EXPECT_EQ(CheckParameterBlock(6, PassingBlock(), kLimits), F);
    EXPECT_EQ(CheckParameterBlock(-1, PassingBlock(), kLimits), F);
}

// The rows show how many axes each mode reads: single takes X, flat and the two rotation modes
// take X and Y, focus and loop-back take all three. An auxiliary axis of 0 means none; otherwise
// it must be 1 to 12 and differ from X, and from Y where Y is read. Z isn't compared, so auxiliary
// 3 passes even in focus.
TEST(AlignmentRules, AxisNumbersAndAuxiliaryAxis) {
    ExpectTable({
        {"X axis 0", [](auto& b) { b.axisID[0] = 0; }, {F, F, F, F, F, F}},
        {"X axis 12", [](auto& b) { b.axisID[0] = 12; }, {P, P, P, P, P, P}},
        {"X axis 13", [](auto& b) { b.axisID[0] = 13; }, {F, F, F, F, F, F}},
        {"Y axis 0", [](auto& b) { b.axisID[1] = 0; }, {P, F, F, F, F, F}},
        {"Z axis 0", [](auto& b) { b.axisID[2] = 0; }, {P, P, F, P, P, F}},
        {"Z axis 13", [](auto& b) { b.axisID[2] = 13; }, {P, P, F, P, P, F}},
        {"auxiliary 0", [](auto& b) { b.auxiliaryAxisID = 0; }, {P, P, P, P, P, P}},
        {"auxiliary 12", [](auto& b) { b.auxiliaryAxisID = 12; }, {P, P, P, P, P, P}},
        {"auxiliary 13", [](auto& b) { b.auxiliaryAxisID = 13; }, {F, F, F, F, F, F}},
        {"auxiliary = X", [](auto& b) { b.auxiliaryAxisID = 1; }, {F, F, F, F, F, F}},
        {"auxiliary = Y", [](auto& b) { b.auxiliaryAxisID = 2; }, {P, F, F, F, F, F}},
        {"auxiliary = Z", [](auto& b) { b.auxiliaryAxisID = 3; }, {P, P, P, P, P, P}},
    });
}

// Both ends of the angle range belong to it: 45.0 passes and 45.001 fails. The Y angle counts in
// every mode but single. Sub-mode 3 is accepted by flat and the two rotation modes, while the
// other three stop at 2.
TEST(AlignmentRules, AnglesAndSubMode) {
    ExpectTable({
        {"angle X 45", [](auto& b) { b.angle[0] = 45.0; }, {P, P, P, P, P, P}},
        {"angle X -45", [](auto& b) { b.angle[0] = -45.0; }, {P, P, P, P, P, P}},
        {"angle X 45.001", [](auto& b) { b.angle[0] = 45.001; }, {F, F, F, F, F, F}},
        {"angle X -45.001", [](auto& b) { b.angle[0] = -45.001; }, {F, F, F, F, F, F}},
        {"angle X NaN", [](auto& b) { b.angle[0] = kNaN; }, {F, F, F, F, F, F}},
        {"angle Y 46", [](auto& b) { b.angle[1] = 46.0; }, {P, F, F, F, F, F}},
        {"angle Z 90 never checked", [](auto& b) { b.angle[2] = 90.0; }, {P, P, P, P, P, P}},
        {"sub-mode 2", [](auto& b) { b.subMode = 2; }, {P, P, P, P, P, P}},
        {"sub-mode 3", [](auto& b) { b.subMode = 3; }, {F, P, F, P, P, F}},
    });
}

// Values of the second channel count only in the two rotation modes, so their rows fail at indexes
// 3 and 4 alone. The range isn't a plain interval: -60 and 20 pass, yet -15 between them fails.
// Channel A includes both of its ends, 0 and 10, whereas channel B excludes 100.
TEST(AlignmentRules, SignalChannels) {
    ExpectTable({
        {"meter 1 channel 0", [](auto& b) { b.powerMeterChannel[0] = 0; }, {F, F, F, F, F, F}},
        {"meter 1 channel 4", [](auto& b) { b.powerMeterChannel[0] = 4; }, {P, P, P, P, P, P}},
        {"meter 1 channel 5", [](auto& b) { b.powerMeterChannel[0] = 5; }, {F, F, F, F, F, F}},
        {"meter 2 channel 5", [](auto& b) { b.powerMeterChannel[1] = 5; }, {P, P, P, F, F, P}},
        {"equal meter channels",
         [](auto& b) {
             // 3 is a valid channel, so the failure in the rotation modes comes from the two being
             // equal.
             b.powerMeterChannel = {3, 3};
         },
         {P, P, P, F, F, P}},
        {"equal analog channels",
         [](auto& b) {
             // The same pair passes for the analog inputs, which may share a channel.
             b.analogChannel = {3, 3};
         },
         {P, P, P, P, P, P}},
        {"analog 1 channel 5", [](auto& b) { b.analogChannel[0] = 5; }, {F, F, F, F, F, F}},
        {"analog 2 channel 0", [](auto& b) { b.analogChannel[1] = 0; }, {P, P, P, F, F, P}},
        {"range 1 -60", [](auto& b) { b.powerMeterRange[0] = -60; }, {P, P, P, P, P, P}},
        {"range 1 20", [](auto& b) { b.powerMeterRange[0] = 20; }, {P, P, P, P, P, P}},
        {"range 1 -15", [](auto& b) { b.powerMeterRange[0] = -15; }, {F, F, F, F, F, F}},
        {"range 1 30", [](auto& b) { b.powerMeterRange[0] = 30; }, {F, F, F, F, F, F}},
        {"range 2 -15", [](auto& b) { b.powerMeterRange[1] = -15; }, {P, P, P, F, F, P}},
        {"channel A 10", [](auto& b) { b.channelParamA[0] = 10.0; }, {P, P, P, P, P, P}},
        {"channel A 0", [](auto& b) { b.channelParamA[0] = 0.0; }, {P, P, P, P, P, P}},
        {"channel A 10.01", [](auto& b) { b.channelParamA[0] = 10.01; }, {F, F, F, F, F, F}},
        {"channel A -0.01", [](auto& b) { b.channelParamA[0] = -0.01; }, {F, F, F, F, F, F}},
        {"channel B 99.99", [](auto& b) { b.channelParamB[0] = 99.99; }, {P, P, P, P, P, P}},
        {"channel B 100", [](auto& b) { b.channelParamB[0] = 100.0; }, {F, F, F, F, F, F}},
        {"channel B NaN", [](auto& b) { b.channelParamB[0] = kNaN; }, {F, F, F, F, F, F}},
        {"channel 2 B 100", [](auto& b) { b.channelParamB[1] = 100.0; }, {P, P, P, F, F, P}},
        {"channel 2 A NaN", [](auto& b) { b.channelParamA[1] = kNaN; }, {P, P, P, F, F, P}},
    });
}

// Axis values are checked only for the axes a mode reads, so Z rows fail in focus and loop-back
// alone. Single also skips the B values and searchParamI, and searchParamH counts only where Z is
// searched.
TEST(AlignmentRules, AxisValues) {
    // The bounds differ by field: A, B, C and D must be above 0, G may be 0, E includes 1000, F
    // and H stay below 100, and J runs from 1 to 99. The 2^32-1 row guards the unsigned type: read
    // as signed it would be -1 and slip under the upper bound.
    ExpectTable({
        {"A X 0", [](auto& b) { b.axisParamA[0] = 0.0; }, {F, F, F, F, F, F}},
        {"A Y NaN", [](auto& b) { b.axisParamA[1] = kNaN; }, {P, F, F, F, F, F}},
        {"A Z 0", [](auto& b) { b.axisParamA[2] = 0.0; }, {P, P, F, P, P, F}},
        {"B X 0", [](auto& b) { b.axisParamB[0] = 0.0; }, {P, F, F, F, F, F}},
        {"B Z -1", [](auto& b) { b.axisParamB[2] = -1.0; }, {P, P, F, P, P, F}},
        {"I -0.5", [](auto& b) { b.searchParamI = -0.5; }, {P, F, F, F, F, F}},
        {"I NaN", [](auto& b) { b.searchParamI = kNaN; }, {P, F, F, F, F, F}},
        {"C X 0", [](auto& b) { b.axisParamC[0] = 0.0; }, {F, F, F, F, F, F}},
        {"D X -1", [](auto& b) { b.axisParamD[0] = -1.0; }, {F, F, F, F, F, F}},
        {"E X 1000", [](auto& b) { b.axisParamE[0] = 1000; }, {P, P, P, P, P, P}},
        {"E X 1001", [](auto& b) { b.axisParamE[0] = 1001; }, {F, F, F, F, F, F}},
        {"E X 2^32-1", [](auto& b) { b.axisParamE[0] = 0xFFFFFFFFu; }, {F, F, F, F, F, F}},
        {"E Z 1001", [](auto& b) { b.axisParamE[2] = 1001; }, {P, P, F, P, P, F}},
        {"F X 99.99", [](auto& b) { b.axisParamF[0] = 99.99; }, {P, P, P, P, P, P}},
        {"F X 100", [](auto& b) { b.axisParamF[0] = 100.0; }, {F, F, F, F, F, F}},
        {"F Y -0.01", [](auto& b) { b.axisParamF[1] = -0.01; }, {P, F, F, F, F, F}},
        {"G X 0", [](auto& b) { b.axisParamG[0] = 0.0; }, {P, P, P, P, P, P}},
        {"G X -0.1", [](auto& b) { b.axisParamG[0] = -0.1; }, {F, F, F, F, F, F}},
        {"H 99.99", [](auto& b) { b.searchParamH = 99.99; }, {P, P, P, P, P, P}},
        {"H 100", [](auto& b) { b.searchParamH = 100.0; }, {P, P, F, P, P, F}},
        {"H NaN", [](auto& b) { b.searchParamH = kNaN; }, {P, P, F, P, P, F}},
        {"J 0", [](auto& b) { b.searchParamJ = 0; }, {F, F, F, F, F, F}},
        {"J 1", [](auto& b) { b.searchParamJ = 1; }, {P, P, P, P, P, P}},
        {"J 99", [](auto& b) { b.searchParamJ = 99; }, {P, P, P, P, P, P}},
        {"J 100", [](auto& b) { b.searchParamJ = 100; }, {F, F, F, F, F, F}},
        {"K 0", [](auto& b) { b.searchParamK = 0; }, {F, F, F, F, F, F}},
        {"K 100", [](auto& b) { b.searchParamK = 100; }, {F, F, F, F, F, F}},
    });
}

// Modes 3 and 4 read the rotation values, and only mode 4 reads the MMF axis and its first value.
// The direction is a sign, so 1 and -1 pass while 0 and 2 fail.
TEST(AlignmentRules, RotationAndMmf) {
    ExpectTable({
        {"direction 0", [](auto& b) { b.rotationDirection = 0; }, {P, P, P, F, F, P}},
        {"direction -1", [](auto& b) { b.rotationDirection = -1; }, {P, P, P, P, P, P}},
        {"direction 2", [](auto& b) { b.rotationDirection = 2; }, {P, P, P, F, F, P}},
        {"rotation axis 0", [](auto& b) { b.rotationAxisID = 0; }, {P, P, P, F, F, P}},
        {"rotation axis 13", [](auto& b) { b.rotationAxisID = 13; }, {P, P, P, F, F, P}},
        {"rotation A 0", [](auto& b) { b.rotationParamA = 0.0; }, {P, P, P, F, F, P}},
        {"rotation B NaN", [](auto& b) { b.rotationParamB = kNaN; }, {P, P, P, F, F, P}},
        {"MMF axis 0", [](auto& b) { b.mmfAxisID = 0; }, {P, P, P, P, F, P}},
        {"MMF A -1", [](auto& b) { b.mmfParamA = -1.0; }, {P, P, P, P, F, P}},
        {"MMF B NaN not checked", [](auto& b) { b.mmfParamB = kNaN; }, {P, P, P, P, P, P}},
    });
}

TEST(AlignmentRules, RotationCentre) {
    const auto centre = [](std::array<std::uint32_t, 3> stage, std::array<std::uint32_t, 3> sub) {
        // Captures the two arrays by copy, because the table calls this function after centre has
        // returned.
        return [=](AlignmentParameterBlock& b) {
            b.rotationCenterEnabled = true;
            b.stageAxisID = stage;
            b.subStageAxisID = sub;
        };
    };
    // The centre rules don't depend on the mode, so a whole row is either all P or all F.
    constexpr PerMode kAll{P, P, P, P, P, P};
    constexpr PerMode kNone{F, F, F, F, F, F};
    // Stage axes must be 1 to 12 and differ from each other. A sub-stage of 0 means none and may
    // repeat, but any other must be in range and unique among stages and sub-stages: {7, 0, 7}
    // fails for its two sevens, not for the 0.
    ExpectTable({
        {"distinct stage, no sub-stage", centre({4, 5, 6}, {0, 0, 0}), kAll},
        {"stage axes may repeat the search axes", centre({1, 2, 3}, {0, 0, 0}), kAll},
        {"stage axis 0", centre({0, 5, 6}, {0, 0, 0}), kNone},
        {"stage axis 13", centre({4, 5, 13}, {0, 0, 0}), kNone},
        {"equal stage axes", centre({4, 4, 6}, {0, 0, 0}), kNone},
        {"distinct sub-stage", centre({4, 5, 6}, {7, 8, 12}), kAll},
        {"sub-stage 13", centre({4, 5, 6}, {13, 0, 0}), kNone},
        {"sub-stage = stage", centre({4, 5, 6}, {0, 6, 0}), kNone},
        {"equal sub-stages", centre({4, 5, 6}, {7, 0, 7}), kNone},
        {"disabled centre is not checked",
         [](auto& b) {
             // With the flag off, stage numbers that would fail twice over, 0 and 99, are ignored.
             b.rotationCenterEnabled = false;
             b.stageAxisID = {0, 0, 99};
         },
         kAll},
    });
}

TEST(AlignmentRules, CountsComeFromTheLimits) {
    AlignmentParameterBlock block = PassingBlock();
    block.axisID = {20, 21, 22};
    block.powerMeterChannel = {7, 8};
    block.mode = 4;
    // Axes 20 to 22 exceed 12 and channels 7 and 8 exceed 4. With limits of 24 and 8 the same
    // block passes, so the bounds come from the argument. Mode 4 is used because it reads both
    // meter channels.
    EXPECT_EQ(CheckParameterBlock(4, block, kLimits), F);
    EXPECT_EQ(CheckParameterBlock(4, block, RuleLimits{24, 8, 4}), P);
}

}  // namespace
