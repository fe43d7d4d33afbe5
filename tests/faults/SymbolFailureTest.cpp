// Every symbol of the controller failing in turn with its own ADS code, while the supervisor
// and application threads are busy: checked reads raise AdsException carrying that code,
// commands report nothing, state queries never raise.

#include <functional>

#include "faults/FaultSupport.h"
#include "orvmotion/Alignment.h"
#include "orvmotion/AngleAdjustment.h"
#include "orvmotion/Axis2D.h"
#include "orvmotion/Axis3D.h"
#include "orvmotion/IO.h"
#include "orvmotion/PowerMeter.h"
#include "orvmotion/Profile.h"

namespace OrvFault {
namespace {

using namespace Orvane::Motion;
using Orvane::Sim::JournalEntry;

// One row of the two suites below. The tests run `call` again and again, before or during the
// failure and after it is lifted, so the operation must be repeatable and must keep alive whatever
// object it needs between calls.
struct SymbolCase {
    const char* symbol;
    std::uint32_t code;
    std::function<void()> call;  // one exported operation that uses the symbol
    // Only CommandFailureTest reads this. A row overrides it where the operation uses the symbol
    // only on an older controller, as the 1.3.2 row does; with the default, that symbol would get
    // no request and the wait for a refusal would time out.
    const char* version = "1.3.11";
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SymbolCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const SymbolCase& symbolCase, std::ostream* out) {
    *out << symbolCase.symbol;
}

std::string TestName(const ::testing::TestParamInfo<SymbolCase>& info) {
    std::string name = info.param.symbol;
    // Test names may not contain dots, so only the last part is kept: "Main.machine.axis2DCommand"
    // becomes "axis2DCommand". For a symbol without a dot, rfind gives npos, npos + 1 wraps to 0
    // and the whole text stays. The last parts must differ within a suite, because GoogleTest
    // refuses duplicate names.
    name = name.substr(name.rfind('.') + 1);
    return name;
}

class SymbolFailureFixture : public FaultFixture {
  protected:
    // Handle requests for `symbol` answered with `code`, as the journal shows them.
    std::size_t RefusedHandles(const std::string& symbol, std::uint32_t code) {
        // Counts over the journal as it stands, so a test that wants only the refusals from some
        // point on clears the journal at that point.
        std::size_t count = 0;
        for (const JournalEntry& entry : Controller().Journal()) {
            // rfind from position 0 is a prefix test: a declared name that goes on after the
            // symbol counts too. The comparison is case-sensitive, so rows must spell "Main" or
            // "MAIN" just as the operation declares it.
            if (entry.kind == JournalEntry::Kind::HandleRequest && entry.result == code &&
                entry.declared.rfind(symbol, 0) == 0) {
                ++count;
            }
        }
        return count;
    }

    // Gives the three kinds of recording that the read rows use ten points, so that packet 1
    // exists and the header and data reads can succeed while nothing is failing.
    void GiveProfilesAPacket() {
        Orvane::Sim::Recording recording;
        recording.points.assign(10, {1.0, 2.0, 3.0, 4.0, 5.0});
        for (auto kind :
             {Orvane::Sim::RecordingKind::Profile, Orvane::Sim::RecordingKind::FieldSearch,
              Orvane::Sim::RecordingKind::AngleAdjustmentZ}) {
            Controller().SetRecording(kind, 1, recording);
        }
    }
};

// The parameter comes in through WithParamInterface and not TestWithParam, because the fixture
// already brings the GoogleTest base class and a second copy of it would be ambiguous.
class ReadFailureTest : public SymbolFailureFixture,
                        public ::testing::WithParamInterface<SymbolCase> {};

TEST_P(ReadFailureTest, CheckedReadRaisesTheCodeAndTheLinkStays) {
    const SymbolCase& failing = GetParam();
    GiveProfilesAPacket();
    // Proves that the row works on a healthy controller, so a later exception can be put down to
    // the refused symbol. It also constructs the function-local static objects of the rows before
    // the failure is set.
    ASSERT_NO_THROW(failing.call()) << "the operation fails before the fault";
    Workload workload;
    Controller().ClearJournal();
    Controller().FailSymbol(failing.symbol, failing.code);

    // Three rounds show that a refusal is not remembered: the count below demands at least three
    // refused handle requests, so an operation that answered a later call from a stored failure
    // would not pass.
    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            failing.call();
            ADD_FAILURE() << "no AdsException";
        } catch (const AdsException& error) {
            EXPECT_EQ(error.GetAdsErrorCode(), static_cast<std::int32_t>(failing.code));
            // The text ends after the colon and leaves the code out; callers can get it only from
            // GetAdsErrorCode.
            EXPECT_STREQ(error.what(), "AdsError : ");
        }
    }
    EXPECT_GE(RefusedHandles(failing.symbol, failing.code), 3u);
    // A refused symbol is an answer from a working controller, so the link must not take it for a
    // lost connection.
    EXPECT_TRUE(System().IsConnected());

    // The same operation, on the same static object where the row has one, must work again without
    // a reconnect or any reset.
    Controller().ClearSymbolFailures();
    EXPECT_NO_THROW(failing.call());
    StopUnharmed(workload);
    EXPECT_EQ(System().GetCurrentErrorCode(), 0);
    // The failure goes to the caller alone: neither the error code of the system nor the error log
    // may show a trace of it.
    EXPECT_TRUE(ErrorLogLines().empty());
}

// The numeric codes differ from row to row, so an exception that carried a fixed code or one left
// over from another symbol would be noticed.
INSTANTIATE_TEST_SUITE_P(
    Symbols, ReadFailureTest,
    ::testing::Values(
        SymbolCase{"Main.machine.axisComponentsTargetPosition", kAdsErrSymbolNotFound,
                   [] { AxisComponents(1).GetTargetPosition(); }},
        SymbolCase{"Main.machine.axis2DTargetPosition", 0x704,
                   [] { Axis2D(1, 2).GetTargetPosition(); }},
        SymbolCase{"Main.machine.mAxis3DTargetPosition", 0x706,
                   [] {
                       // Static, so the constructor runs on the first call only and the repeated
                       // calls exercise just the read. In this suite that first call is the one
                       // made before the symbol fails.
                       static Axis3D stage(1, 2, 3);
                       stage.GetTargetPosition();
                   }},
        SymbolCase{"MAIN.machine.mAOutCurrentValue", 0x707,
                   [] { IO().GetAnalogValue(IO::AnalogOutput, 1); }},
        SymbolCase{"MAIN.machine.mDInOn", 0x708, [] { IO().GetPortState(IO::DigitalInput, 1); }},
        SymbolCase{"MAIN.machine.mDOutOn", 0x719, [] { IO().GetPortState(IO::DigitalOutput, 2); }},
        SymbolCase{"Main.machine.mPowerMeterRange", 0x722,
                   [] {
                       static PowerMeter meter;
                       meter.GetRange(1);
                   }},
        SymbolCase{"Main.machine.mPowerMeterWaveLength", 0x711,
                   [] {
                       static PowerMeter meter;
                       meter.GetWaveLength(2);
                   }},
        SymbolCase{"Main.machine.mProfileHeaderStruct", 0x701,
                   [] {
                       static Profile profile;
                       profile.GetProfilePacketSumIndex();
                   }},
        SymbolCase{"Main.machine.mProfileDataStructList", 0x705,
                   [] {
                       static Profile profile;
                       profile.RequestProfileData(1);
                   }},
        SymbolCase{"Main.machine.mFieldSearchHeaderStruct", 0x700,
                   [] {
                       static Alignment alignment(1);
                       alignment.GetProfilePacketSumIndex(Alignment::FieldSearch);
                   }},
        SymbolCase{"Main.machine.mFieldSearchDataStructList", 0x1,
                   [] {
                       static Alignment alignment(1);
                       alignment.RequestProfileData(Alignment::FieldSearch, 1);
                   }},
        SymbolCase{"MAIN.machine.mAngleAdjustmentZHeaderStruct", 0x19,
                   [] {
                       static AngleAdjustment adjustment(1);
                       adjustment.GetProfilePacketSumIndex(AngleAdjustment::AngleAdjustmentZ);
                   }},
        SymbolCase{"MAIN.machine.mAngleAdjustmentZDataStructList", 0x702,
                   [] {
                       static AngleAdjustment adjustment(1);
                       adjustment.RequestProfileData(AngleAdjustment::AngleAdjustmentZ, 1);
                   }}),
    TestName);

class CommandFailureTest : public SymbolFailureFixture,
                           public ::testing::WithParamInterface<SymbolCase> {
  protected:
    // The base settings are applied first and only the version is replaced. GetParam can be used
    // here because GoogleTest sets the parameter before it creates the fixture.
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        SymbolFailureFixture::Configure(config);
        config.versionText = GetParam().version;
    }
};

TEST_P(CommandFailureTest, CommandReportsNothingAndNothingIsWritten) {
    const SymbolCase& failing = GetParam();
    Workload workload;
    // Unlike the read test, this one makes no trial call first; that the row really uses its
    // symbol is shown by the refusal awaited next and by the write that arrives at the end.
    Controller().FailSymbol(failing.symbol, failing.code);
    // Once one handle request has been refused, no exchange begun before the fault is
    // still under way (they hold the link's lock from handle to release).
    ASSERT_TRUE(OrvTest::WaitUntil([&] {
        failing.call();
        return RefusedHandles(failing.symbol, failing.code) > 0;
    }));
    // Forgets commands that got through before the failure took hold, so that the check for writes
    // below sees only what happened under it.
    Controller().ClearJournal();

    // The rows drop the return values of the commands, so this checks for exceptions only.
    for (int attempt = 0; attempt < 3; ++attempt) EXPECT_NO_THROW(failing.call());
    EXPECT_GE(RefusedHandles(failing.symbol, failing.code), 3u);
    // lastAdsError is not asserted here: the workload's own exchanges overwrite it.
    EXPECT_TRUE(Controller().WritesTo(failing.symbol).empty());

    Controller().ClearSymbolFailures();
    // The list of writes was just found empty, so the first entry to appear is a command sent
    // after the symbol was restored. The command is repeated on each poll, so arrival does not
    // hang on a single call.
    EXPECT_TRUE(OrvTest::WaitUntil([&] {
        failing.call();
        return !Controller().WritesTo(failing.symbol).empty();
    })) << "the command does not arrive once the symbol works again";
    StopUnharmed(workload);
    EXPECT_EQ(System().GetCurrentErrorCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Symbols, CommandFailureTest,
    ::testing::Values(
        SymbolCase{"Main.machine.axisCompCommand", 0x704, [] { AxisComponents(5).Stop(); }},
        SymbolCase{"Main.machine.axis2DCommand", 0x706, [] { Axis2D(5, 6).Stop(); }},
        SymbolCase{"Main.machine.mAxisCommand", 0x707,
                   [] {
                       // Here the first call comes after FailSymbol, so this constructor runs
                       // while the command symbol is being refused and has to cope with that as
                       // well.
                       static Axis3D stage(5, 6, 7);
                       stage.Stop();
                   }},
        SymbolCase{"Main.machine.alignmentCommand", 0x708,
                   [] {
                       static Alignment alignment(1);
                       alignment.Stop();
                   }},
        SymbolCase{"MAIN.machine.mDeviceControlCommand", 0x719,
                   [] {
                       static Alignment alignment(1);
                       alignment.SetMeasurementWaveLength(1, 1550.0);
                   },
                   "1.3.2"},  // controllers before 1.3.3 set the wavelength this way
        SymbolCase{"MAIN.machine.mAngleAdjustmentCommandStruct", 0x722,
                   [] {
                       static AngleAdjustment adjustment(1);
                       adjustment.Stop();
                   }},
        SymbolCase{"Main.machine.mProfileCommandStruct", 0x711,
                   [] {
                       static Profile profile;
                       profile.Stop();
                   }},
        SymbolCase{"MAIN.machine.mAnalogOutputControlCommand", 0x710,
                   [] { IO().SetAnalogValue(1, 2.5); }},
        SymbolCase{"MAIN.machine.mDOutControlCommand", 0x701, [] { IO().SetPortState(1, true); }},
        SymbolCase{"MAIN.machine.mPowerMeterControlCommand", 0x705,
                   [] {
                       static PowerMeter meter;
                       meter.SetRange(1, PowerMeter::RangeMinus30);
                   }}),
    TestName);

// The two reads the link makes itself: their failure is a lost connection, never an
// exception of a state query.
class LinkReadFailureTest : public SymbolFailureFixture {};

TEST_F(LinkReadFailureTest, FailingStatusReadIsALossThatQueriesNeverRaise) {
    Workload workload;
    AxisComponents axis(4);
    // Axis numbers start at 1 and the controller's array at 0, so axis 4 is axes[3].
    Controller().Modify([](auto& state) { state.axes[3].position = 3.5; });
    // Waits until the link has read 3.5, which is then the last good value when the status starts
    // to fail.
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return axis.GetActualPosition() == 3.5; }));

    Controller().FailSymbol("Main.machine.aggregateStatus", 0x707);
    ASSERT_TRUE(OrvTest::WaitUntil([] { return System().GetCurrentErrorCode() == 1; }));
    // Moves the axis while the status cannot be read. The query must go on giving 3.5: a zero
    // would mean the kept status was wiped, and -3.5 that it was read after all.
    Controller().Modify([](auto& state) { state.axes[3].position = -3.5; });
    // Shows that the busy threads still advance and are not blocked by a link that keeps trying to
    // recover.
    EXPECT_TRUE(workload.WaitForProgress(20));
    EXPECT_NO_THROW({
        EXPECT_EQ(axis.GetActualPosition(), 3.5);
        axis.GetStatus();
        System().IsEmergencyAsserted();
    });
    EXPECT_EQ(System().GetCurrentErrorCode(), 1);

    Controller().ClearSymbolFailures();
    EXPECT_TRUE(Reconnected(3s));
    // The position changed during the outage must now come through, which proves that the status
    // is read afresh and not just kept.
    EXPECT_TRUE(OrvTest::WaitUntil([&] { return axis.GetActualPosition() == -3.5; }));
    StopUnharmed(workload);
    // However many status reads failed in between, the outage counts as one loss and leaves one
    // line.
    EXPECT_EQ(CountLines(ErrorLogLines(), "Connection lost."), 1u);
}

TEST_F(LinkReadFailureTest, FailingSystemInfoKeepsTheLinkOutAndQueriesQuiet) {
    Workload workload;
    // Set before the controller goes offline, so that the first attempt to connect again already
    // meets the refusal.
    Controller().FailSymbol("Main.machine.systemInfo", 0x722);
    Controller().GoOffline();  // the information is read at the next connection
    ASSERT_TRUE(OrvTest::WaitUntil([] { return System().GetCurrentErrorCode() == 1; }));
    Controller().GoOnline();
    // One refusal would only show that the information was asked for once; the second shows that
    // the link tries again by itself.
    ASSERT_TRUE(OrvTest::WaitUntil([&] {
        return RefusedHandles("Main.machine.systemInfo", 0x722) >= 2;
    })) << "the link does not retry the information read";
    // The controller is online again by now, but a link without the system information must not
    // call itself connected.
    EXPECT_FALSE(System().IsConnected());
    EXPECT_TRUE(workload.WaitForProgress(20));

    Controller().ClearSymbolFailures();
    EXPECT_TRUE(Reconnected(3s));
    StopUnharmed(workload);
    EXPECT_EQ(CountLines(ErrorLogLines(), "Connection lost."), 1u);
}

}  // namespace
}  // namespace OrvFault
