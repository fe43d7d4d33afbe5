/*
 * Checks the profile scan interface: the commands it writes, the order of its checks, the packets
 * it returns, and one full scan. ProfileTest runs without models and sets axis and status values
 * by hand, while ProfileScanTest lets the models carry out the scan. A parameter set is stored and
 * sent first, and Start then judges the stored block, the axes and the status in that order. A
 * process can make only one Profile, so the tests outside the death test create a single object
 * and use it throughout.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "adjust/AdjustTestSupport.h"
#include "orvmotion/Profile.h"
#include "support/ControllerFixture.h"

namespace {

using Orvane::Motion::Profile;
using OrvTest::FieldAt;
using namespace std::chrono_literals;

constexpr const char* kCommand = "Main.machine.mProfileCommandStruct";

// Gives a parameter set that passes the rules. Axis 0 passes too and stands for no scan axis,
// which lets a test start without preparing any servo.
Profile::ProfileParameter ScanParameter(unsigned short axis) {
    Profile::ProfileParameter parameter;
    parameter.axisID1 = axis;
    parameter.analogChannel1 = 1;
    parameter.analogChannel2 = 2;
    parameter.profileParamB = 2.0;   // range beyond the start
    parameter.profileParamC = 20.0;  // dwell per point, ms
    parameter.profileParamD = 0.5;   // step
    parameter.profileParamE = 100.0;
    parameter.profileParamF = 100.0;
    return parameter;
}

class ProfileTest : public OrvTest::ControllerFixture {
  protected:
    bool WithModels() const override { return false; }

    std::vector<Orvane::Sim::JournalEntry> Commands() { return Controller().WritesTo(kCommand); }

    // Waits until the library sees both flags, since Start and Stop judge the axes by that view. A
    // call with the default for moving also clears an earlier movement.
    void SetAxis(int axis, bool servoOn, bool moving = false) {
        Controller().Modify([&](Orvane::Sim::ControllerState& state) {
            state.axes[axis - 1].servoOn = servoOn;
            state.axes[axis - 1].moving = moving;
        });
        ASSERT_TRUE(OrvTest::LinkSeesAxis(axis, [&](const AxisState& seen) {
            return (seen.servoOn != 0) == servoOn && (seen.moving != 0) == moving;
        }));
    }
};

TEST_F(ProfileTest, SetStoresAndSendsEvenWhenARuleFails) {
    Profile profile;
    Profile::ProfileParameter parameter = ScanParameter(1);
    parameter.analogChannel1 = 0;
    EXPECT_EQ(profile.SetProfile(parameter), Profile::InvalidParameterError);
    // The refused block stays stored, so Start fails on the same rule and adds no write to the one
    // from the set.
    EXPECT_EQ(profile.Start(), Profile::InvalidParameterError);
    const auto writes = Commands();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].bytes.size(), 125u);
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[0].bytes, 0), 1);
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[0].bytes, 16), 1);
    EXPECT_EQ(FieldAt<double>(writes[0].bytes, 40), 2.0);
    // 34 characters of the symbol name and a terminating zero make 35.
    EXPECT_EQ(OrvTest::HandleRequestLengths(Controller(), kCommand),
              std::vector<std::uint32_t>{35});
}

TEST_F(ProfileTest, EveryRecordCarriesProfileOneAndCommandValueZero) {
    Profile profile;
    // Stop works before any set. The record then carries the initial block, and no axis is there
    // to report a fault.
    EXPECT_EQ(profile.Stop(), Profile::NoError) << "the zero block reads no axis";
    Profile::RotationCenter centre;
    centre.stageAxisID1 = 1, centre.stageAxisID2 = 2, centre.stageAxisID3 = 3;
    centre.centerZ = 7.5;
    EXPECT_EQ(profile.SetProfile(ScanParameter(0), centre), Profile::NoError);
    EXPECT_EQ(profile.Start(), Profile::NoError) << "no scan axis: no axis check";
    const auto writes = Commands();
    ASSERT_EQ(writes.size(), 3u);
    // The codes in the order of the calls above: stop, set, start.
    const std::uint16_t codes[] = {3, 1, 2};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(FieldAt<std::uint16_t>(writes[i].bytes, 0), codes[i]);
        EXPECT_EQ(FieldAt<std::uint16_t>(writes[i].bytes, 2), 1);
        // Compares the raw bytes because -0.0 would compare equal to 0.0 as a double.
        for (std::size_t b = 8; b < 16; ++b) EXPECT_EQ(writes[i].bytes[b], 0) << "0.0 at 8";
    }
    // The three centre coordinates start at 88 with 8 bytes each, so centerZ is at 88 + 16 = 104.
    // The third stage axis is at 112 + 4 = 116.
    EXPECT_EQ(FieldAt<double>(writes[1].bytes, 104), 7.5);
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[1].bytes, 116), 3);
    EXPECT_EQ(writes[1].bytes[124], 1);
}

// Brings up one obstacle after another and removes it before the next, so that each refusal has
// one cause. Where two causes overlap, the result shows which check comes first.
TEST_F(ProfileTest, StartChecksTheScanAxesAndTheStatus) {
    Profile profile;
    Profile::ProfileParameter parameter = ScanParameter(1);
    parameter.axisID3 = 6;
    ASSERT_EQ(profile.SetProfile(parameter), Profile::NoError);  // axes 1, 1, 6
    SetAxis(1, true);
    EXPECT_EQ(profile.Start(), Profile::AxisError) << "axis 6 is off";
    SetAxis(6, true);
    // Axis 6 is on by now, so the movement of axis 1 is the only thing left for Start to refuse.
    SetAxis(1, true, true);
    EXPECT_EQ(profile.Start(), Profile::AxisError) << "axis 1 moves";
    EXPECT_EQ(profile.Stop(), Profile::NoError) << "moving is no stop error";
    // Entry 5 is axis 6. Ending the movement of axis 1 in the same call leaves the limit signal as
    // the only obstacle.
    Controller().Modify([](Orvane::Sim::ControllerState& state) {
        state.axes[0].moving = false;
        state.axes[5].cwLimitSignal = true;
    });
    ASSERT_TRUE(OrvTest::LinkSeesAxis(6, [](const AxisState& seen) { return seen.cwLimitSignal; }));
    EXPECT_EQ(profile.Start(), Profile::AxisError) << "limit on axis 6";
    Controller().Modify([](Orvane::Sim::ControllerState& state) {
        state.axes[5].cwLimitSignal = false;
        state.profileStatuses[0] = 2;
    });
    // The axes are all in order again, but Start reads the status the library has received, so the
    // scanning state must arrive first.
    ASSERT_TRUE(
        OrvTest::WaitUntil([&] { return profile.GetProfileStatus() == Profile::Scanning; }));
    EXPECT_EQ(profile.Start(), Profile::BusyError);
    // The status is still scanning. An axis error now means that the axes are checked ahead of it.
    SetAxis(6, false);
    EXPECT_EQ(profile.Start(), Profile::AxisError) << "the axes before the status";
    EXPECT_EQ(profile.Stop(), Profile::AxisError);
    // With the axis back on, only the broken rule and the busy status compete in the Start below.
    SetAxis(6, true);
    Profile::ProfileParameter broken = parameter;
    broken.profileParamD = 0.0;
    EXPECT_EQ(profile.SetProfile(broken), Profile::InvalidParameterError);
    EXPECT_EQ(profile.Start(), Profile::InvalidParameterError) << "the rules before the status";

    const auto writes = Commands();
    ASSERT_EQ(writes.size(), 4u) << "the set, two stops and the second set, no start";
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[1].bytes, 0), 3);
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[2].bytes, 0), 3);
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[3].bytes, 0), 1);
}

TEST_F(ProfileTest, PacketZeroIsAZeroRecordWithoutTraffic) {
    Profile profile;
    // Making the object may cause traffic of its own, so the journal is emptied before the two
    // requests.
    Controller().ClearJournal();
    const Profile::ProfileData data = profile.RequestProfileData(0);
    const Profile::ProfileData same = profile.RequestProfileData(0, true);
    for (const auto* record : {&data, &same}) {
        // Looks at the raw bytes, which covers the header, the counts and all columns at once.
        const auto* bytes = reinterpret_cast<const unsigned char*>(record);
        EXPECT_TRUE(std::all_of(bytes, bytes + sizeof(Profile::ProfileData),
                                [](unsigned char b) { return b == 0; }));
    }
    // Other traffic may go on in the background, so only entries with Profile in their symbol
    // count as a failure.
    for (const auto& entry : Controller().Journal()) {
        EXPECT_EQ(entry.symbol.find("Profile"), std::string::npos) << entry.symbol;
    }
}

TEST_F(ProfileTest, TheFlagOfRequestProfileDataChangesNothing) {
    Orvane::Sim::Recording recording;
    recording.headerValues = {1, 2, 3, 4, 5};
    // A packet holds up to 1000 points, so 2500 points make three packets. The third starts at
    // point 2000, whose first column is 2000.0, and has the remaining 500.
    for (int i = 0; i < 2500; ++i) recording.points.push_back({i * 1.0, 2.0, 3.0, 4.0, 5.0});
    Controller().SetRecording(Orvane::Sim::RecordingKind::Profile, 1, recording);
    Profile profile;
    EXPECT_EQ(profile.GetProfilePacketSumIndex(), 3u);
    const Profile::ProfileData withTrue = profile.RequestProfileData(3, true);
    const Profile::ProfileData withFalse = profile.RequestProfileData(3, false);
    EXPECT_EQ(withTrue.dataCount, 500u);
    EXPECT_EQ(withTrue.column1[0], 2000.0);
    // Compares the whole record, including the unused rows after the 500 points.
    EXPECT_EQ(std::memcmp(&withTrue, &withFalse, sizeof withTrue), 0);
}

void ConstructOnStderr() {
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    Profile profile;
}

TEST(ProfileConstruction, ASecondProfileEndsTheProcessEvenAfterTheFirstIsGone) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            { Profile first; }
            ConstructOnStderr();
        },
        testing::ExitedWithCode(1), "^Exception : invalid operation\n$");
}

// With the models: a scan of axis 1 over 0 to 2 in steps of 0.5.
class ProfileScanTest : public OrvTest::ControllerFixture {};

TEST_F(ProfileScanTest, ScanRecordsTheChannelsAlongTheFirstAxis) {
    Controller().Modify([](Orvane::Sim::ControllerState& state) {
        state.axes[0].servoOn = true;
        state.axes[1].servoOn = true;
        state.analogInputOverrides[0] = 1.5;
        state.analogInputOverrides[1] = 2.5;
    });
    // Both servos are switched on in one call, so the wait looks at the second axis only.
    ASSERT_TRUE(OrvTest::LinkSeesAxis(2, [](const AxisState& seen) { return seen.servoOn; }));
    Profile profile;
    Profile::ProfileParameter parameter = ScanParameter(1);
    parameter.axisID2 = 2;
    ASSERT_EQ(profile.SetProfile(parameter), Profile::NoError);
    ASSERT_EQ(profile.Start(), Profile::NoError);
    EXPECT_TRUE(
        OrvTest::WaitUntil([&] { return profile.GetProfileStatus() == Profile::Scanning; }));
    // Scanning was seen before this wait, so status 1 stands for the end of this scan and not for
    // a state left from earlier.
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return profile.GetProfileStatus() == 1; }, 10s));

    EXPECT_EQ(profile.GetProfilePacketSumIndex(), 1u);
    const Profile::ProfileData data = profile.RequestProfileData(1);
    EXPECT_EQ(data.packetIndex, 1u);
    ASSERT_EQ(data.dataCount, 5u);
    // The header repeats the setup of the scan: axes 1 and 2 here, analog channels 1 and 2 in
    // values 4 and 5.
    EXPECT_EQ(data.headerValue1, 1);
    EXPECT_EQ(data.headerValue2, 2);
    EXPECT_EQ(data.headerValue4, 1);
    EXPECT_EQ(data.headerValue5, 2);
    for (std::size_t i = 0; i < 5; ++i) {
        // A range of 2.0 in steps of 0.5 gives four steps and, with the start, five points: 0.0,
        // 0.5, 1.0, 1.5 and 2.0.
        EXPECT_NEAR(data.column1[i], 0.5 * i, 1e-6) << i;
        EXPECT_EQ(data.column2[i], 1.5);
        EXPECT_EQ(data.column3[i], 2.5);
    }
    // The row after the last point stays zero, so dataCount is what tells a recorded 0.0 from an
    // unused row.
    EXPECT_EQ(data.column1[5], 0.0);
}

}  // namespace
