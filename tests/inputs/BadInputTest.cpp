// Bad numbers at every exported operation that takes them, beyond what each class's own
// tests cover: 64-bit unit, axis and packet numbers above 2^32 that would pass a check by
// truncation, the largest values of every type, zero, and NaN and both infinities in every
// floating-point rule. Each case states the result the operation must give and checks that
// a refused call sent nothing.

#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>

#include "link/AdsException.h"
#include "orvmotion/Alignment.h"
#include "orvmotion/AngleAdjustment.h"
#include "orvmotion/Axis2D.h"
#include "orvmotion/Axis3D.h"
#include "orvmotion/AxisComponents.h"
#include "orvmotion/IO.h"
#include "orvmotion/PowerMeter.h"
#include "orvmotion/Profile.h"
#include "support/ControllerFixture.h"
#include "support/CutNumbers.h"

namespace {

using namespace Orvane::Motion;

// 2^32 + 1, which becomes 1 when cut to 32 bits. A check made after such a cut would take it for
// the first axis, unit, channel or packet, all of which are valid.
constexpr unsigned long kAbove32 = OrvTest::CutsTo(1);
// Cut to 32 bits this is still the largest value there, and read as a signed number it is -1, so
// it also catches a check that looks only at an upper bound after a signed conversion.
constexpr unsigned long kMaxLong = std::numeric_limits<unsigned long>::max();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Results are held as int so that enumerations of different classes fit one table.
struct CodeCase {
    const char* name;
    std::function<int()> call;
    int expected;
    const char* symbol;  // the command variable; a refusal sends nothing to it
};

class BadInputTest : public OrvTest::ControllerFixture {
  protected:
    std::size_t Writes(const char* symbol) { return Controller().WritesTo(symbol).size(); }

    // Relies on the order of the result codes: from `refusedFrom` up they are refusals and must
    // leave the number of writes unchanged, below it they are acceptances and must add exactly
    // one. With InvalidParameterError as the limit, a NoError row falls in the second group.
    void ExpectCodes(std::initializer_list<CodeCase> cases, int refusedFrom) {
        for (const auto& item : cases) {
            // Counted anew around each call, so a stray command is reported under the row that
            // sent it.
            const std::size_t before = Controller().WritesTo(item.symbol).size();
            EXPECT_EQ(item.call(), item.expected) << item.name;
            const std::size_t after = Controller().WritesTo(item.symbol).size();
            if (item.expected >= refusedFrom) {
                EXPECT_EQ(after, before) << item.name << ": a refused call sent a command";
            } else {
                EXPECT_EQ(after, before + 1) << item.name << ": an accepted call sent nothing";
            }
        }
    }
};

// Constructors end the process with the message on standard output; the death test's child
// sends standard output to standard error so that the message can be matched.
void ConstructAndReport(const std::function<void()>& construct) {
    dup2(STDERR_FILENO, STDOUT_FILENO);
    construct();
    // Reached only if the constructor returned. The exit code 0 then fails the death test, and the
    // text shows up in its report; leaving here also keeps the child from running on.
    std::fprintf(stderr, "constructed\n");
    std::exit(0);
}

struct ConstructorCase {
    const char* name;
    std::function<void()> construct;
    const char* message;
};

// Before any connection (the counts are the defaults: 12 axes), so that the death tests
// fork a process without the link's thread.
TEST(BadInputConstructionTest, ConstructorsRefuseNumbersBeyondTheirRangeWithoutTruncating) {
    const ConstructorCase cases[] = {
        {"axis 2^32+1", [] { AxisComponents axis(kAbove32); }, "Exception : argument out of range"},
        {"axis max", [] { AxisComponents axis(kMaxLong); }, "Exception : argument out of range"},
        {"group main 2^32+1", [] { Axis2D group(kAbove32, 2); },
         "Exception : argument out of range"},
        {"group sub 2^32+2, equal when cut", [] { Axis2D group(2, OrvTest::CutsTo(2)); },
         "Exception : argument out of range"},
        {"stage X 2^32+1", [] { Axis3D stage(kAbove32, 2, 3); },
         "Exception : argument out of range"},
        {"stage Z max", [] { Axis3D stage(1, 2, kMaxLong); }, "Exception : argument out of range"},
        {"alignment 2^32+1", [] { Alignment unit(kAbove32); }, "Exception : invalid operation"},
        {"alignment max", [] { Alignment unit(kMaxLong); }, "Exception : invalid operation"},
        {"adjustment 2^32+1", [] { AngleAdjustment unit(kAbove32); },
         "Exception : invalid operation"},
        {"adjustment max", [] { AngleAdjustment unit(kMaxLong); }, "Exception : invalid operation"},
    };
    for (const auto& test : cases) {
        // The anchors make the message the whole output of the child, so an additional line fails
        // the case too. The messages contain no characters that are special in a regular
        // expression.
        EXPECT_EXIT(ConstructAndReport(test.construct), ::testing::ExitedWithCode(1),
                    std::string("^") + test.message + "\n$")
            << test.name;
    }
}

TEST_F(BadInputTest, AxisSettersRefuseNaNInfinityAndOutOfRangeValues) {
    AxisComponents axis(1);
    const char* command = "Main.machine.axisCompCommand";
    using A = AxisComponents;
    const auto invalid = A::InvalidParameterError;
    // The next double above 6553.5. Together with the accepted 6553.5 in the last row it pins the
    // limit as inclusive and without any tolerance.
    const double aboveTorque = std::nextafter(6553.5, kInf);
    // NaN needs rows of its own because every ordered comparison with it is false, so a rule
    // written as "refuse if below the minimum" would let it pass. Negative zero compares equal to
    // zero: it is refused as a speed, which must be positive, and accepted as a torque limit,
    // where zero is allowed. The smallest denormal shows that a step length needs only to be above
    // zero.
    ExpectCodes(
        {
            {"max speed -inf", [&] { return axis.SetMaxSpeed(-kInf); }, invalid, command},
            {"max speed -0", [&] { return axis.SetMaxSpeed(-0.0); }, invalid, command},
            {"accel NaN", [&] { return axis.SetAccelTime(kNaN); }, invalid, command},
            {"accel -inf", [&] { return axis.SetAccelTime(-kInf); }, invalid, command},
            {"decel NaN", [&] { return axis.SetDecelTime(kNaN); }, invalid, command},
            {"fulcrum NaN", [&] { return axis.SetFulcrumSpan(kNaN); }, invalid, command},
            {"fulcrum 0", [&] { return axis.SetFulcrumSpan(0.0); }, invalid, command},
            {"step NaN", [&] { return axis.SetEncoderStepLength(kNaN); }, invalid, command},
            {"step smallest",
             [&] { return axis.SetEncoderStepLength(std::numeric_limits<double>::denorm_min()); },
             A::NoError, command},
            {"cw torque +inf", [&] { return axis.SetCWTorqueLimit(kInf); }, invalid, command},
            {"cw torque -inf", [&] { return axis.SetCWTorqueLimit(-kInf); }, invalid, command},
            {"cw torque NaN", [&] { return axis.SetCWTorqueLimit(kNaN); }, invalid, command},
            {"cw torque just above", [&] { return axis.SetCWTorqueLimit(aboveTorque); }, invalid,
             command},
            {"cw torque -0", [&] { return axis.SetCWTorqueLimit(-0.0); }, A::NoError, command},
            {"ccw torque +inf", [&] { return axis.SetCCWTorqueLimit(kInf); }, invalid, command},
            {"ccw torque max", [&] { return axis.SetCCWTorqueLimit(6553.5); }, A::NoError, command},
        },
        invalid);
}

TEST_F(BadInputTest, GroupAndStageSettersRefuseNaNAndNumbersAbove32Bits) {
    Axis2D group(1, 2);
    Axis3D stage(4, 5, 6);
    const char* groupCommand = "Main.machine.axis2DCommand";
    const auto invalid = AxisComponents::InvalidParameterError;
    // Group and stage write to different command variables, so each row names the one where its
    // refusal must leave no trace.
    ExpectCodes(
        {
            {"group speed NaN", [&] { return group.SetSpeed(kNaN); }, invalid, groupCommand},
            {"group speed -inf", [&] { return group.SetSpeed(-kInf); }, invalid, groupCommand},
            {"group accel NaN", [&] { return group.SetAccelRate(kNaN); }, invalid, groupCommand},
            {"stage speed NaN", [&] { return stage.SetSpeed(kNaN); }, invalid,
             "Main.machine.mAxisCommand"},
            {"stage accel -inf", [&] { return stage.SetAccelRate(-kInf); }, invalid,
             "Main.machine.mAxisCommand"},
            {"stage decel NaN", [&] { return stage.SetDecelRate(kNaN); }, invalid,
             "Main.machine.mAxisCommand"},
        },
        invalid);

    // Renumbering: refused without truncation, old numbers kept.
    EXPECT_EQ(group.SetAxisNumber(OrvTest::CutsTo(3), 4), invalid);  // 3 when cut
    // The first number is good and the second is not. The pair must be refused as a whole, and the
    // checks below would find a 3 if the first had been stored already.
    EXPECT_EQ(group.SetAxisNumber(3, kMaxLong), invalid);
    EXPECT_EQ(group.GetAxisNumber()[0], 1ul);
    EXPECT_EQ(group.GetAxisNumber()[1], 2ul);
    // Taken just before the three refused renumberings, since their writes are counted below.
    const std::size_t stageWrites = Writes("Main.machine.mAxisCommand");
    EXPECT_EQ(stage.SetStageNumber(OrvTest::CutsTo(7), 8, 9), invalid);  // 7 when cut
    EXPECT_EQ(stage.SetStageNumber(7, 8, kMaxLong), invalid);
    // Would name axis 1 if it were cut, which is inside the range.
    EXPECT_EQ(stage.SetSubStageNumber(kAbove32, 0, 0), invalid);
    // The three refused calls together must leave the first and last axis as constructed, 4 and 6.
    EXPECT_EQ(stage.GetAxisNumber()[0], 4ul);
    EXPECT_EQ(stage.GetAxisNumber()[2], 6ul);
    // Refused stage numbers are still sent, with the numbers kept.
    EXPECT_EQ(Writes("Main.machine.mAxisCommand"), stageWrites + 3);
}

TEST_F(BadInputTest, ProfilePacketsAbove32BitsAreBeyondTheLastNotPacketOne) {
    Orvane::Sim::Recording recording;
    // 1200 points make a packet of 1000 and one of 200. The total differs from both sizes, so the
    // count alone tells a bare header from the data of a real packet.
    recording.points.assign(1200, {1.0, 2.0, 3.0, 4.0, 5.0});
    for (auto kind : {Orvane::Sim::RecordingKind::Profile, Orvane::Sim::RecordingKind::FieldSearch,
                      Orvane::Sim::RecordingKind::AngleAdjustmentZ}) {
        Controller().SetRecording(kind, 1, recording);
    }
    Profile profile;
    Alignment alignment(1);
    AngleAdjustment adjustment(1);
    // Wraps the three classes in one signature, so the same checks run against the profile, the
    // alignment and the adjustment.
    const std::function<ProfileData(unsigned long)> requests[] = {
        [&](unsigned long packet) { return profile.RequestProfileData(packet); },
        [&](unsigned long packet) {
            return alignment.RequestProfileData(Alignment::FieldSearch, packet);
        },
        [&](unsigned long packet) {
            return adjustment.RequestProfileData(AngleAdjustment::AngleAdjustmentZ, packet);
        },
    };
    int index = 0;
    for (const auto& request : requests) {
        // Puts the position in `requests` into failure messages: 0 is the profile, 1 the
        // alignment, 2 the adjustment.
        SCOPED_TRACE(index++);
        // The control: the recording is there and packet 1 can be read, so what follows is due to
        // the packet number.
        EXPECT_EQ(request(1).dataCount, 1000u);
        // No such packet: refused, or the header with the total and no data; never the
        // data of the packet the number is cut to.
        for (const unsigned long packet : {kAbove32, OrvTest::CutsTo(2), kMaxLong}) {
            try {
                const ProfileData data = request(packet);
                // A number cut to 1 would give 1000 here and one cut to 2 would give 200. The
                // recorded points all have 1.0 in column 1, so 0.0 below shows that no data was
                // filled in.
                EXPECT_EQ(data.dataCount, 1200u) << packet;
                EXPECT_EQ(data.column1[0], 0.0) << packet;
            } catch (const AdsException&) {
                // A code from the controller would mean that the oversized number had got past the
                // check on this side, so it is a failure and not one of the two permitted
                // outcomes.
                ADD_FAILURE() << packet << " was asked of the controller";
            } catch (const std::exception& error) {
                EXPECT_STREQ(error.what(), "Exception : argument out of range") << packet;
            }
        }
    }
}

TEST_F(BadInputTest, ProfileKindsOutsideTheirEnumerationAreRefusedBeforeAnyRead) {
    Alignment alignment(1);
    AngleAdjustment adjustment(1);
    // The casts build values that the enumeration does not name. The -1 catches a check with an
    // upper bound only, and the largest int an index computed from the kind.
    const auto alignmentKinds = {
        static_cast<Alignment::ProfileDataType>(6), static_cast<Alignment::ProfileDataType>(-1),
        static_cast<Alignment::ProfileDataType>(std::numeric_limits<int>::max())};
    for (const auto kind : alignmentKinds) {
        // Any standard exception will do here; unlike the packet test, the message is not fixed.
        EXPECT_THROW(alignment.RequestProfileData(kind, 1), std::exception) << kind;
        EXPECT_THROW(alignment.GetProfilePacketSumIndex(kind), std::exception) << kind;
    }
    const auto adjustmentKinds = {static_cast<AngleAdjustment::ProfileDataType>(3),
                                  static_cast<AngleAdjustment::ProfileDataType>(-1)};
    for (const auto kind : adjustmentKinds) {
        EXPECT_THROW(adjustment.RequestProfileData(kind, 1), std::exception) << kind;
        EXPECT_THROW(adjustment.GetProfilePacketSumIndex(kind), std::exception) << kind;
    }
}

TEST_F(BadInputTest, AlignmentChannelsAbove32BitsAreRefused) {
    Alignment alignment(1);
    const std::size_t before = Writes("Main.machine.alignmentCommand");
    for (const unsigned long channel : {kAbove32, OrvTest::CutsTo(2), kMaxLong}) {
        // The setter has a result code to report the bad channel with, whereas the two getters
        // return a value and have to raise.
        EXPECT_EQ(alignment.SetMeasurementWaveLength(channel, 1550.0),
                  Alignment::InvalidParameterError)
            << channel;
        EXPECT_THROW(alignment.GetPower(channel), std::exception) << channel;
        EXPECT_THROW(alignment.GetMeasurementWaveLength(channel), std::exception) << channel;
    }
    // Compared once after all channels, so a single command from any of the refused calls shows.
    EXPECT_EQ(Writes("Main.machine.alignmentCommand"), before);
}

TEST_F(BadInputTest, IoChannelsAndPortsAtZeroAndMaximumAreRangeFailures) {
    IO io;
    // The number below the range, one above it and the largest the type can hold. The parameters
    // are 16 bits wide, so values above 2^32 cannot be passed here.
    const unsigned short bad[] = {0, 5, std::numeric_limits<unsigned short>::max()};
    const std::size_t analogBefore = Writes("MAIN.machine.mAnalogOutputControlCommand");
    const std::size_t digitalBefore = Writes("MAIN.machine.mDOutControlCommand");
    for (const unsigned short number : bad) {
        // Three outcomes are told apart: no exception means the number was accepted, another
        // message means the call failed for a different reason, and only the range message passes.
        const auto expectRange = [&](const std::function<void()>& call, const char* what) {
            try {
                call();
                ADD_FAILURE() << what << " " << number << " accepted";
            } catch (const std::exception& error) {
                EXPECT_STREQ(error.what(), "Exception : argument out of range") << what;
            }
        };
        expectRange([&] { io.GetAnalogValue(IO::AnalogInput, number); }, "analog input");
        expectRange([&] { io.GetAnalogValue(IO::AnalogOutput, number); }, "analog output");
        // The IO setters raise as well, where those of the power meter and the alignment return a
        // code, so callers of this class need a handler even for commands.
        expectRange([&] { io.SetAnalogValue(number, 1.0); }, "set analog");
        expectRange([&] { io.GetPortState(IO::DigitalInput, number); }, "digital input");
        expectRange([&] { io.SetPortState(number, true); }, "set port");
        expectRange([&] { io.SetPulseOutput(number, 1, 1, 1, IO::RepetitionCountForever); },
                    "pulse");
    }
    // Covers all three numbers at once; the digital count below takes in both the port and the
    // pulse calls.
    EXPECT_EQ(Writes("MAIN.machine.mAnalogOutputControlCommand"), analogBefore);
    EXPECT_EQ(Writes("MAIN.machine.mDOutControlCommand"), digitalBefore);
}

TEST_F(BadInputTest, PowerMeterChannelsAtZeroAndMaximumAreRefused) {
    PowerMeter meter;
    const std::size_t before = Writes("MAIN.machine.mPowerMeterControlCommand");
    // The casts give the list a single element type, without which it could not be deduced from
    // int literals next to an unsigned short.
    for (const unsigned short channel :
         {static_cast<unsigned short>(0), static_cast<unsigned short>(5),
          std::numeric_limits<unsigned short>::max()}) {
        // The range is one that the command test uses successfully on channel 1, so only the
        // channel can be the cause of the refusal.
        EXPECT_EQ(meter.SetRange(channel, PowerMeter::RangeMinus30),
                  PowerMeter::InvalidChannelError)
            << channel;
        EXPECT_EQ(meter.SetWaveLength(channel, 1310.0), PowerMeter::InvalidChannelError) << channel;
        // A reading has no spare value that could mean a bad channel, so the three getters raise
        // where the setters return InvalidChannelError.
        EXPECT_THROW(meter.GetPower(channel), std::exception) << channel;
        EXPECT_THROW(meter.GetRange(channel), std::exception) << channel;
        EXPECT_THROW(meter.GetWaveLength(channel), std::exception) << channel;
    }
    EXPECT_EQ(Writes("MAIN.machine.mPowerMeterControlCommand"), before);
}

}  // namespace
