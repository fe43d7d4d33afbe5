// What the controller offers by its version, in one answer, and the constructors' checks
// answered instead of ending the process, against the virtual controller.

#include <gtest/gtest.h>

#include <array>

#include "orvmotion/Alignment.h"
#include "orvmotion/Capabilities.h"
#include "orvmotion/Profile.h"
#include "tests/alignment/AlignmentFixture.h"

namespace {

using namespace AlignTest;
namespace Caps = Orvane::Motion::Capabilities;
using Caps::Refusal;

// By Caps::Feature: StatusCodes, Io, AngleAdjustment, LoopBack, AnalogInfo, MotionParameters,
// PowerMeters, PowerMeterPause.
using Flags = std::array<bool, Caps::kFeatureCount>;

// The version text is a template argument, so it must be an array with static storage such as the
// kVersion constants; a string literal would not compile. Comparing it with the reported version
// makes a fixture that runs on the wrong controller fail here too.
template <const char* Text>
void ExpectFlags(const Flags& expected) {
    const Caps::Controller controller = Caps::Current();
    EXPECT_EQ(controller.versionText, Text);
    EXPECT_EQ(controller.features, expected) << Text;
}

class CapsBelow130 : public VersionFixture<kVersion129> {};
class CapsAt130 : public VersionFixture<kVersion130> {};
class CapsAt132 : public VersionFixture<kVersion132> {};
class CapsAt133 : public VersionFixture<kVersion133> {};
class CapsAt1310 : public VersionFixture<kVersion1310> {};

TEST_F(CapsBelow130, HasNoneOfTheLaterFeatures) {
    ExpectFlags<kVersion129>({false, false, false, false, false, false, false, false});
    // Below 1.3.0 the link counts no digital outputs, so no angle adjustment either.
    EXPECT_EQ(Caps::CheckAngleAdjustmentUnit(1), Refusal::InvalidOperation);
}
TEST_F(CapsAt130, HasCodesIoAdjustmentAndLoopBack) {
    ExpectFlags<kVersion130>({true, true, true, true, false, false, false, false});
    // The same unit 1 is refused on 1.2.9, so the answer follows the connected controller and not
    // just the number.
    EXPECT_EQ(Caps::CheckAngleAdjustmentUnit(1), Refusal::None);
}
TEST_F(CapsAt132, AddsAnalogInfoAndMotionParameters) {
    ExpectFlags<kVersion132>({true, true, true, true, true, true, false, false});
}
TEST_F(CapsAt133, AddsPowerMeters) {
    ExpectFlags<kVersion133>({true, true, true, true, true, true, true, false});
}
TEST_F(CapsAt1310, StillLacksThePause) {
    // As text, 1.3.10 sorts before 1.3.3, so these flags hold only if the version parts are
    // compared as numbers. The last flag stays false because the pause needs 1.3.11.
    ExpectFlags<kVersion1310>({true, true, true, true, true, true, true, false});
}

// Each check gives what its constructor would: the refusal and its message, or None.
TEST_F(CapsAt133, ChecksAnswerWhatTheConstructorsWouldDo) {
    // Taking the count from the controller makes axes + 1 the first number beyond the end,
    // whatever the virtual controller is set to.
    const unsigned long axes = Caps::Current().bounds.axes;
    struct Row {
        Refusal got;
        Refusal expected;
    };
    // The kind of refusal matters as much as the refusal: an axis outside the count gives
    // ArgumentOutOfRange, a repeated axis InvalidArgument, and a unit the controller lacks
    // InvalidOperation.
    const Row rows[] = {
        {Caps::CheckAxis(1), Refusal::None},
        {Caps::CheckAxis(0), Refusal::ArgumentOutOfRange},
        {Caps::CheckAxis(axes + 1), Refusal::ArgumentOutOfRange},
        {Caps::CheckGroup(1, 2), Refusal::None},
        {Caps::CheckGroup(1, axes + 1), Refusal::ArgumentOutOfRange},
        {Caps::CheckGroup(2, 2), Refusal::InvalidArgument},
        {Caps::CheckStage(1, 2, 3), Refusal::None},
        {Caps::CheckStage(1, 2, 1), Refusal::InvalidArgument},
        {Caps::CheckStage(0, 2, 1), Refusal::ArgumentOutOfRange},
        {Caps::CheckAlignmentUnit(2), Refusal::None},
        {Caps::CheckAlignmentUnit(3), Refusal::InvalidOperation},
        {Caps::CheckAngleAdjustmentUnit(0), Refusal::InvalidOperation},
    };
    // The rows have no names, so a failure prints the row's position, counted from 0.
    for (std::size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(rows[i].got, rows[i].expected) << i;
    EXPECT_STREQ(Caps::MessageOf(Refusal::ArgumentOutOfRange), "Exception : argument out of range");
    EXPECT_STREQ(Caps::MessageOf(Refusal::None), "");
    EXPECT_STREQ(Caps::VersionNeeded(Caps::Feature::LoopBack), "1.3.0");
    EXPECT_STREQ(Caps::VersionNeeded(Caps::Feature::PowerMeterPause), "1.3.11");
}

// The counted constructions: the check follows the class-wide count.
TEST_F(CapsAt133, CountedChecksFollowTheConstructions) {
    // The order of checks and constructions is the test. Two alignment units may be constructed,
    // so the check turns to a refusal only after the second, while a single Profile uses up its
    // count. The first line expects None, so the count must start fresh for this test.
    EXPECT_EQ(Caps::CheckNextAlignment(), Refusal::None);
    const Orvane::Motion::Alignment first;
    EXPECT_EQ(Caps::CheckNextAlignment(), Refusal::None);
    const Orvane::Motion::Alignment second;
    EXPECT_EQ(Caps::CheckNextAlignment(), Refusal::InvalidOperation);
    EXPECT_EQ(Caps::CheckNextProfile(), Refusal::None);
    const Orvane::Motion::Profile profile;
    EXPECT_EQ(Caps::CheckNextProfile(), Refusal::InvalidOperation);
}

}  // namespace
