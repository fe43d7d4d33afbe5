// Set, start and stop against a controller whose state the test sets: what is checked, what
// is written and what is not.

#include <gtest/gtest.h>

#include <iostream>
#include <type_traits>

#include "alignment/AlignmentCommandEncoder.h"
#include "alignment/AlignmentParameterBlock.h"
#include "link/AdsConnection.h"
#include "support/CutNumbers.h"
#include "support/LinkProbe.h"
#include "tests/alignment/AlignmentFixture.h"

namespace {

using namespace AlignTest;
using Orvane::Motion::Alignment;
using Orvane::Sim::ControllerState;

// These tests drive Alignment objects against a simulated controller and judge each call twice: by
// the error code it returns and by the blocks the controller's journal received. A set stores a
// block for its unit and sends it with command code 8; start and stop send a block again under
// codes 2 and 6. The two results are independent, since a call may report an error and still
// write. State flows back through the link's snapshot, so tests change the controller first and
// wait for the snapshot before calling.
class AlignmentCommands : public StateFixture {
  protected:
    // The list holds the writes of both units in order and grows through a test, so an index or a
    // count covers everything sent so far, not just the last call.
    std::vector<Orvane::Sim::JournalEntry> AlignmentWrites() { return Writes(kAlignmentSymbol); }

    // Changes the controller state and waits until the link's snapshot shows it.
    template <class Change, class Shown>
    void SetAndSee(Change change, Shown shown) {
        Controller().Modify(change);
        // On a timeout the assertion leaves only this helper, as gtest's fatal checks do; the test
        // body goes on with the failure recorded.
        ASSERT_TRUE(OrvTest::WaitUntil(shown)) << "the snapshot did not follow";
    }
};

TEST_F(AlignmentCommands, SetThenStartThenStopFlat) {
    Alignment unit(1);
    ServoOnAll();
    Alignment::FlatParameter flat = ValidFlat();
    flat.axisParamAY = 123.0;
    ASSERT_EQ(unit.SetFlat(flat), Alignment::NoError);
    auto writes = AlignmentWrites();
    ASSERT_EQ(writes.size(), 1u);
    const auto set = writes[0];
    EXPECT_EQ(set.bytes.size(), 389u);
    EXPECT_EQ(CommandCode(set), 8u);
    EXPECT_EQ(Field<std::uint16_t>(set, 2), 1u);
    EXPECT_EQ(Field<std::int16_t>(set, 8), 1);
    EXPECT_EQ(Field<std::uint32_t>(set, 12), 1u);
    EXPECT_EQ(Field<std::uint32_t>(set, 16), 2u);
    EXPECT_EQ(Field<double>(set, 184), 123.0);
    EXPECT_EQ(Field<double>(set, 192), 500.0);  // default Z element

    SetAndSee([](ControllerState&) {}, [] { return OrvTest::AxisStateOf(2).servoOn == 1; });
    ASSERT_EQ(unit.StartFlat(), Alignment::NoError);
    ASSERT_EQ(unit.Stop(), Alignment::NoError);
    writes = AlignmentWrites();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(CommandCode(writes[1]), 2u);
    EXPECT_EQ(CommandCode(writes[2]), 6u);
    for (std::size_t k : {1u, 2u}) {  // the same block after the command code
        ASSERT_EQ(writes[k].bytes.size(), 389u);
        for (std::size_t i = 2; i < 389; ++i) {
            ASSERT_EQ(writes[k].bytes[i], set.bytes[i]) << "write " << k << " byte " << i;
        }
    }
}

// Axis number 0 makes the block invalid. SetFlat reports that but still writes it, while StartFlat
// refuses before writing, so the journal stays at one entry.
TEST_F(AlignmentCommands, BrokenBlockIsStoredAndSentButNotStarted) {
    Alignment unit(1);
    Alignment::FlatParameter flat = ValidFlat();
    flat.xAxisID = 0;
    EXPECT_EQ(unit.SetFlat(flat), Alignment::InvalidParameterError);
    ASSERT_EQ(AlignmentWrites().size(), 1u);
    EXPECT_EQ(CommandCode(AlignmentWrites()[0]), 8u);
    EXPECT_EQ(unit.StartFlat(), Alignment::InvalidParameterError);
    EXPECT_EQ(AlignmentWrites().size(), 1u);
}

// Each mode needs its own valid set before it can start. After SetFocus the flat start is still
// refused, and the single write counted at the end is that set, so none of the refused starts sent
// anything.
TEST_F(AlignmentCommands, ModesNeverSetDoNotStart) {
    Alignment unit(2);
    EXPECT_EQ(unit.StartSingle(), Alignment::InvalidParameterError);
    EXPECT_EQ(unit.StartFlat(), Alignment::InvalidParameterError);
    EXPECT_EQ(unit.StartFocus(), Alignment::InvalidParameterError);
    EXPECT_EQ(unit.StartTwoChRotation(), Alignment::InvalidParameterError);
    EXPECT_EQ(unit.StartMMFRotation(), Alignment::InvalidParameterError);
    EXPECT_EQ(unit.StartLoopBack(), Alignment::InvalidParameterError);
    // A set of one mode does not make another startable.
    ASSERT_EQ(unit.SetFocus(ValidFocus()), Alignment::NoError);
    EXPECT_EQ(unit.StartFlat(), Alignment::InvalidParameterError);
    ASSERT_EQ(AlignmentWrites().size(), 1u);
}

// With nothing set, Stop reports an error yet still sends code 6, so a stop request reaches the
// controller regardless. The block carries the unit number, mode 0, axis 0 and default values such
// as 875.0 at offset 72.
TEST_F(AlignmentCommands, StopWithoutSetSendsTheDefaultBlock) {
    Alignment unit(2);
    EXPECT_EQ(unit.Stop(), Alignment::InvalidParameterError);
    const auto writes = AlignmentWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(CommandCode(writes[0]), 6u);
    EXPECT_EQ(Field<std::uint16_t>(writes[0], 2), 2u);
    EXPECT_EQ(Field<std::int16_t>(writes[0], 8), 0);
    EXPECT_EQ(Field<std::uint32_t>(writes[0], 12), 0u);
    EXPECT_EQ(Field<double>(writes[0], 72), 875.0);
}

TEST_F(AlignmentCommands, StartWhileAligningIsBusy) {
    Alignment unit(1);
    ASSERT_EQ(unit.SetFlat(ValidFlat()), Alignment::NoError);
    // Statuses are indexed from zero, so entry 0 belongs to unit 1. Unit 2 keeps its own status,
    // which is why its start succeeds further down.
    SetAndSee([](ControllerState& s) { s.alignmentStatuses[0].status = 2; },
              [&] { return unit.GetStatus() == Alignment::Aligning; });
    EXPECT_EQ(unit.GetErrorCode(), Alignment::BusyError);
    EXPECT_EQ(unit.StartFlat(), Alignment::BusyError);
    EXPECT_EQ(AlignmentWrites().size(), 1u);
    // The other unit is not busy.
    Alignment other(2);
    ASSERT_EQ(other.SetFlat(ValidFlat()), Alignment::NoError);
    EXPECT_EQ(other.StartFlat(), Alignment::NoError);
}

TEST_F(AlignmentCommands, StopChecksTheSearchAxesOfTheLastSet) {
    struct Case {
        const char* name;
        std::function<Alignment::ErrorCode(Alignment&)> set;
        std::size_t faultyAxis;  // 1-based
        bool alarm;              // else servo off
        Alignment::ErrorCode expected;
    };
    Alignment::SingleParameter single;
    single.axisID = 3;
    const std::vector<Case> cases = {
        {"single, its axis in alarm", [=](Alignment& a) { return a.SetSingle(single); }, 3, true,
         Alignment::AxisError},
        {"single, another axis in alarm", [=](Alignment& a) { return a.SetSingle(single); }, 1,
         true, Alignment::NoError},
        {"flat, Y servo off", [](Alignment& a) { return a.SetFlat(ValidFlat()); }, 2, false,
         Alignment::AxisError},
        {"flat, axis 3 is not its axis", [](Alignment& a) { return a.SetFlat(ValidFlat()); }, 3,
         true, Alignment::NoError},
        {"focus, Z in alarm", [](Alignment& a) { return a.SetFocus(ValidFocus()); }, 3, true,
         Alignment::AxisError},
    };
    Alignment unit(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.set(unit), Alignment::NoError);
        SetAndSee(
            [&](ControllerState& s) {
                for (auto& axis : s.axes) axis = {};
                for (auto& axis : s.axes) axis.servoOn = true;
                if (c.alarm)
                    s.axes[c.faultyAxis - 1].servoAlarm = true;
                else
                    s.axes[c.faultyAxis - 1].servoOn = false;
            },
            [&] {
                const AxisState state = OrvTest::AxisStateOf(c.faultyAxis);
                return c.alarm ? state.servoAlarm == 1 : state.servoOn == 0;
            });
        const std::size_t before = AlignmentWrites().size();
        EXPECT_EQ(unit.Stop(), c.expected);
        ASSERT_EQ(AlignmentWrites().size(), before + 1);
        EXPECT_EQ(CommandCode(AlignmentWrites().back()), 6u);
    }
}

// Axis 13 has no state to check, so Stop answers InvalidParameterError rather than AxisError, and
// still sends its command as the second write.
TEST_F(AlignmentCommands, StopWithAnAxisTheControllerLacksStillSends) {
    Alignment unit(1);
    ServoOnAll();
    Alignment::FlatParameter flat = ValidFlat();
    flat.yAxisID = 13;  // beyond the 12 axes
    EXPECT_EQ(unit.SetFlat(flat), Alignment::InvalidParameterError);
    EXPECT_EQ(unit.Stop(), Alignment::InvalidParameterError);
    ASSERT_EQ(AlignmentWrites().size(), 2u);
    EXPECT_EQ(CommandCode(AlignmentWrites()[1]), 6u);
}

TEST_F(AlignmentCommands, RotationCentreTravelsWithTheSet) {
    Alignment unit(1);
    // Six axis numbers come first, then three coordinates. In the block the coordinates start at
    // offset 352 and the axis numbers at 376, two bytes each, so the sixth, 7, lies at 376 + 5 * 2
    // = 386. Byte 388 tells whether a centre was given.
    const Alignment::RotationCenter centre{4, 5, 6, 0, 0, 7, 1.5, -2.5, 3.5};
    ASSERT_EQ(unit.SetFlat(ValidFlat(), centre), Alignment::NoError);
    ASSERT_EQ(unit.SetFlat(ValidFlat()), Alignment::NoError);
    // Axis 5 appears twice, which is refused; the repeated 0 in the centre above is accepted. The
    // refused block is still sent, with its centre flag set.
    const Alignment::RotationCenter clash{4, 5, 6, 5, 0, 0, 0.0, 0.0, 0.0};
    EXPECT_EQ(unit.SetFlat(ValidFlat(), clash), Alignment::InvalidParameterError);
    const auto writes = AlignmentWrites();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(Field<double>(writes[0], 352), 1.5);
    EXPECT_EQ(Field<double>(writes[0], 360), -2.5);
    EXPECT_EQ(Field<double>(writes[0], 368), 3.5);
    EXPECT_EQ(Field<std::uint16_t>(writes[0], 376), 4u);
    EXPECT_EQ(Field<std::uint16_t>(writes[0], 380), 6u);
    EXPECT_EQ(Field<std::uint16_t>(writes[0], 386), 7u);
    EXPECT_EQ(writes[0].bytes[388], 1u);
    EXPECT_EQ(Field<double>(writes[1], 352), 0.0);  // a set without a centre clears it
    EXPECT_EQ(writes[1].bytes[388], 0u);
    EXPECT_EQ(writes[2].bytes[388], 1u);
}

// A focus set on unit 2 neither makes unit 1 startable nor gives it a last set. Unit 1's refused
// start writes nothing, so the second entry is its stop, with the default axis 0.
TEST_F(AlignmentCommands, EachUnitKeepsItsOwnBlocks) {
    Alignment one(1);
    Alignment two(2);
    ASSERT_EQ(two.SetFocus(ValidFocus()), Alignment::NoError);
    EXPECT_EQ(one.StartFocus(), Alignment::InvalidParameterError);
    EXPECT_EQ(one.Stop(), Alignment::InvalidParameterError);  // unit 1's last set: none
    const auto writes = AlignmentWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(Field<std::uint16_t>(writes[0], 2), 2u);
    EXPECT_EQ(Field<std::int16_t>(writes[0], 8), 2);
    EXPECT_EQ(Field<std::uint16_t>(writes[1], 2), 1u);
    EXPECT_EQ(Field<std::uint32_t>(writes[1], 12), 0u);
}

TEST_F(AlignmentCommands, ErrorCodeFollowsTheControllerStatus) {
    // Pairs each controller status with the error code it must yield. The last two rows, 100 and
    // -1, check that values outside the 0 to 13 run give NoError.
    const std::vector<std::pair<std::int8_t, Alignment::ErrorCode>> cases = {
        {0, Alignment::NoError},
        {1, Alignment::NoError},
        {2, Alignment::BusyError},
        {3, Alignment::InvalidParameterError},
        {4, Alignment::InvalidParameterError},
        {5, Alignment::InvalidParameterError},
        {6, Alignment::InvalidParameterError},
        {7, Alignment::InvalidParameterError},
        {8, Alignment::NoError},
        {9, Alignment::AxisError},
        {10, Alignment::AxisError},
        {11, Alignment::InvalidParameterError},
        {12, Alignment::InvalidParameterError},
        {13, Alignment::NoError},
        {100, Alignment::NoError},
        {-1, Alignment::NoError},
    };
    Alignment unit(2);
    for (const auto& [status, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(status));
        // GetStatus shows the signed byte widened to 16 bits and read as unsigned, so -1 is
        // expected as 65535 while 100 stays 100.
        const int shown = static_cast<std::uint16_t>(static_cast<std::int16_t>(status));
        SetAndSee(
            [&](ControllerState& s) {
                // Entry 1 is unit 2. The error axis 5 is also part of the wait below, because
                // status 0 alone could already be showing before this change arrives.
                s.alignmentStatuses[1] = {status, 5};
                s.aligningStatuses[1] = 7;
            },
            [&] { return unit.GetStatus() == shown && unit.GetErrorAxisID() == 5u; });
        EXPECT_EQ(unit.GetErrorCode(), expected);
        EXPECT_EQ(unit.GetErrorAxisID(), 5u);
        EXPECT_EQ(unit.GetAligningStatus(), 7);
    }
}

TEST_F(AlignmentCommands, BoolOverloadOfRequestProfileDataIsTheSame) {
    Orvane::Sim::Recording recording;
    recording.headerValues = {1, 2, 3, 4, 5};
    // The first column equals the point's index, so it reveals where a packet begins. 1200 points
    // make two packets: the second starts at 1000.0 and holds the remaining 200.
    for (int i = 0; i < 1200; ++i) recording.points.push_back({i * 1.0, 2.0, 3.0, 4.0, 5.0});
    Controller().SetRecording(Orvane::Sim::RecordingKind::PeakSearchY, 1, recording);
    Alignment unit(1);
    EXPECT_EQ(unit.GetProfilePacketSumIndex(Alignment::PeakSearchY), 2u);
    const auto plain = unit.RequestProfileData(Alignment::PeakSearchY, 2);
    const auto flagged = unit.RequestProfileData(Alignment::PeakSearchY, 2, true);
    EXPECT_EQ(plain.dataCount, 200u);
    EXPECT_EQ(plain.headerValue3, 3);
    EXPECT_EQ(plain.column1[0], 1000.0);
    // Compares whole structures, so the entries beyond the 200 valid ones must match too.
    EXPECT_EQ(std::memcmp(&plain, &flagged, sizeof plain), 0);
}

// The unit-number constructor converts, as the other exported classes' constructors do.
static_assert(std::is_convertible_v<unsigned long, Alignment>);
static_assert(sizeof(Alignment::ErrorCode) == 4 && sizeof(Alignment::ProfileDataType) == 4);
// An object this small has no room for parameter blocks; they are kept outside it, by unit.
static_assert(sizeof(Alignment) == 4);  // the unit number, 32-bit on every platform

using AlignmentConstruction = StateFixture;

class AlignmentUnconnected : public StateFixture {
  protected:
    bool ConnectOnSetUp() const override { return false; }
};

// Before the first connection there is no axis state to vouch for the search axes: the stop
// reports InvalidParameterError and raises nothing.
TEST_F(AlignmentUnconnected, StopBeforeTheFirstConnectionRaisesNothing) {
    Alignment unit(1);
    EXPECT_EQ(unit.SetFlat(ValidFlat()), Alignment::NoError);
    EXPECT_EQ(unit.Stop(), Alignment::InvalidParameterError);
}

// Default construction hands out unit 1, then unit 2, and a third ends the process. An explicit
// number may repeat one already taken, as again(1) does. The unit field at offset 2 of each write
// shows which number was given.
TEST_F(AlignmentConstruction, DefaultConstructionTakesUnitsOneAndTwo) {
    // In this style gtest runs the test afresh in a child process, so the child also constructs
    // first and second before it reaches third.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Alignment first;
    Alignment second;
    Alignment again(1);
    ASSERT_EQ(first.SetFlat(ValidFlat()), Alignment::NoError);
    ASSERT_EQ(second.SetFlat(ValidFlat()), Alignment::NoError);
    const auto writes = Writes(kAlignmentSymbol);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(Field<std::uint16_t>(writes[0], 2), 1u);
    EXPECT_EQ(Field<std::uint16_t>(writes[1], 2), 2u);
    // EXPECT_EXIT matches its pattern against stderr only, so the child points std::cout at that
    // buffer to have the message seen.
    EXPECT_EXIT(
        {
            std::cout.rdbuf(std::cerr.rdbuf());
            Alignment third;
        },
        ::testing::ExitedWithCode(1), "^Exception : invalid operation\n$");
}

// Checks both neighbours of the valid range, 0 and 3, and a value from CutsTo. Without a fixture,
// the refusal is shown to need no controller set up here.
TEST(AlignmentRefusal, UnitNumbersOutsideOneAndTwoEndTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (unsigned long unit : {0ul, 3ul, OrvTest::CutsTo(1)}) {
        SCOPED_TRACE(unit);
        EXPECT_EXIT(
            {
                std::cout.rdbuf(std::cerr.rdbuf());
                Alignment refused(unit);
            },
            ::testing::ExitedWithCode(1), "^Exception : invalid operation\n$");
    }
    // Runs in the test process itself, so a wrong refusal of unit 2 would end the whole run.
    Alignment accepted(2);
    (void)accepted;
}

}  // namespace
