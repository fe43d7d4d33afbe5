// The power-meter class: its record, its refusals, the range readings and the version gates.

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

#include "orvmotion/PowerMeter.h"
#include "tests/alignment/AlignmentFixture.h"

namespace {

using namespace AlignTest;
using Orvane::Motion::PowerMeter;
using Orvane::Sim::ControllerState;

// Ranges travel as 16 bits, and the tests below use values that are no enumerators, such as -15,
// as well as both ends, -32768 and 32767. A short holds all of them.
static_assert(std::is_same_v<std::underlying_type_t<PowerMeter::AllowedRange>, short>);
static_assert(sizeof(PowerMeter::ErrorCode) == 4);

using PowerMeters = StateFixture;
class PowerMeterAt132 : public VersionFixture<kVersion132> {};
class PowerMeterAt1310 : public VersionFixture<kVersion1310> {};

TEST_F(PowerMeters, SettingsAndTheirRecords) {
    PowerMeter meter;
    struct Case {
        const char* name;
        // The table only stores the calls. They run in the loop below, in table order, on the one
        // meter declared above.
        std::function<PowerMeter::ErrorCode()> call;
        PowerMeter::ErrorCode result;
        std::uint16_t code;  // 0: nothing sent
        std::uint16_t channel;
        double value;
    };
    // Rows with two faults fix the order of the checks: channel 0 with an unknown range or an
    // infinite wavelength must report the channel. Only RangeUnknown is refused as a range; -15 is
    // sent as it stands.
    const std::vector<Case> cases = {
        {"range -60", [&] { return meter.SetRange(1, PowerMeter::RangeMinus60); },
         PowerMeter::NoError, 1, 1, -60.0},
        {"range unknown", [&] { return meter.SetRange(1, PowerMeter::RangeUnknown); },
         PowerMeter::InvalidRangeError, 0, 0, 0.0},
        {"channel 0 before range", [&] { return meter.SetRange(0, PowerMeter::RangeUnknown); },
         PowerMeter::InvalidChannelError, 0, 0, 0.0},
        {"channel 5", [&] { return meter.SetRange(5, PowerMeter::Range0); },
         PowerMeter::InvalidChannelError, 0, 0, 0.0},
        {"range 32767", [&] { return meter.SetRange(2, PowerMeter::Range32767); },
         PowerMeter::NoError, 1, 2, 32767.0},
        {"other 16-bit range sent as is",
         [&] { return meter.SetRange(4, static_cast<PowerMeter::AllowedRange>(-15)); },
         PowerMeter::NoError, 1, 4, -15.0},
        {"wavelength", [&] { return meter.SetWaveLength(4, 1310.5); }, PowerMeter::NoError, 2, 4,
         1310.5},
        {"wavelength channel 5", [&] { return meter.SetWaveLength(5, 1550.0); },
         PowerMeter::InvalidChannelError, 0, 0, 0.0},
        {"wavelength NaN",
         [&] { return meter.SetWaveLength(1, std::numeric_limits<double>::quiet_NaN()); },
         PowerMeter::InvalidParameterError, 0, 0, 0.0},
        {"wavelength infinity",
         [&] { return meter.SetWaveLength(2, std::numeric_limits<double>::infinity()); },
         PowerMeter::InvalidParameterError, 0, 0, 0.0},
        {"channel before wavelength",
         [&] { return meter.SetWaveLength(0, std::numeric_limits<double>::infinity()); },
         PowerMeter::InvalidChannelError, 0, 0, 0.0},
        {"pause", [&] { return meter.PauseCommunication(1, true); }, PowerMeter::NoError, 3, 1,
         1.0},
        {"resume", [&] { return meter.PauseCommunication(3, false); }, PowerMeter::NoError, 3, 3,
         0.0},
        {"pause channel 0", [&] { return meter.PauseCommunication(0, true); },
         PowerMeter::InvalidChannelError, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list of writes grows over the whole test, so each case is measured against the count
        // just before its call.
        const std::size_t before = Writes(kPowerMeterSymbol).size();
        EXPECT_EQ(c.call(), c.result);
        const auto writes = Writes(kPowerMeterSymbol);
        // A refused case ends here, since the last record in the list would belong to an earlier
        // case.
        if (c.code == 0) {
            EXPECT_EQ(writes.size(), before);
            continue;
        }
        // ASSERT protects back() from an empty list. It leaves the whole test, so the cases after
        // a failing one do not run.
        ASSERT_EQ(writes.size(), before + 1);
        const auto& record = writes.back();
        ASSERT_EQ(record.bytes.size(), 16u);
        EXPECT_EQ(CommandCode(record), c.code);
        EXPECT_EQ(Field<std::uint16_t>(record, 2), c.channel);
        // Bytes 4 to 7 lie between the 16-bit channel and the double at byte 8, and must go out as
        // zero.
        EXPECT_EQ(Field<std::uint32_t>(record, 4), 0u);
        // Each setting travels as a double, whatever its type in the call: range -60 as -60.0, a
        // pause as 1.0 and a resume as 0.0.
        EXPECT_EQ(Field<double>(record, 8), c.value);
    }
}

TEST_F(PowerMeters, RangeReadingsMapToAllowedRanges) {
    PowerMeter meter;
    const std::vector<std::pair<std::int16_t, PowerMeter::AllowedRange>> cases = {
        {-60, PowerMeter::RangeMinus60}, {-50, PowerMeter::RangeMinus50},
        {-40, PowerMeter::RangeMinus40}, {-30, PowerMeter::RangeMinus30},
        {-20, PowerMeter::RangeMinus20}, {-10, PowerMeter::RangeMinus10},
        {0, PowerMeter::Range0},         {10, PowerMeter::Range10},
        {20, PowerMeter::Range20},       {32767, PowerMeter::Range32767},
        {-15, PowerMeter::RangeUnknown}, {30, PowerMeter::RangeUnknown},
        {1, PowerMeter::RangeUnknown},   {-32768, PowerMeter::RangeUnknown},
    };
    for (const auto& [held, expected] : cases) {
        SCOPED_TRACE(held);
        // A structured binding cannot be captured directly in C++17, hence the copy under the same
        // name.
        Controller().Modify([held = held](ControllerState& s) {
            // Index 2 is channel 3. The state holds the range unsigned, so -60 is stored as 65476
            // and GetRange has to read it back as signed.
            s.powerMeterRanges[2] = static_cast<std::uint16_t>(held);
        });
        EXPECT_EQ(meter.GetRange(3), expected);  // a direct read: no snapshot delay
    }
}

TEST_F(PowerMeters, ReadsOfPowerAndWaveLength) {
    Controller().Modify([](ControllerState& s) {
        s.opticalPowers = {-11.0, -12.5, -13.0, -14.0};
        s.powerMeterWaveLengths = {1550.0, 1310.0, 1490.0, 1625.0};
    });
    PowerMeter meter;
    // Power comes from a snapshot that lags behind Modify, so the test waits for one new value
    // before comparing the rest.
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return meter.GetPower(2) == -12.5; }));
    EXPECT_EQ(meter.GetPower(4), -14.0);
    EXPECT_EQ(meter.GetWaveLength(4), 1625.0);
    // GetRange reads straight from the controller, so this count would rise if a channel were
    // checked only after the read. The comparison after the loop shows that it did not.
    const std::size_t reads = Controller().ReadCount("Main.machine.mPowerMeterRange");
    // 0 and 5 are the neighbours of the valid channels 1 to 4.
    for (unsigned short channel : {0, 5}) {
        SCOPED_TRACE(channel);
        try {
            meter.GetPower(channel);
            ADD_FAILURE() << "GetPower accepted the channel";
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(), "Exception : argument out of range");
        }
        EXPECT_THROW(meter.GetRange(channel), std::exception);
        EXPECT_THROW(meter.GetWaveLength(channel), std::exception);
    }
    EXPECT_EQ(Controller().ReadCount("Main.machine.mPowerMeterRange"), reads);
}

TEST_F(PowerMeters, ConstructionsOnManyThreadsShareTheLink) {
    std::vector<std::thread> threads;
    // The counter is shared by all the threads, so it has to be atomic.
    std::atomic<int> sent{0};
    for (unsigned short channel = 1; channel <= 4; ++channel) {
        // The channel is captured by value because the loop changes it while the threads run; a
        // reference could give two threads the same channel.
        threads.emplace_back([&, channel] {
            PowerMeter meter;
            if (meter.SetWaveLength(channel, 1550.0) == PowerMeter::NoError) ++sent;
        });
    }
    // All threads must have ended before the counts are read, and destroying a joinable
    // std::thread would terminate the process.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(sent.load(), 4);
    EXPECT_EQ(Writes(kPowerMeterSymbol).size(), 4u);
}

TEST_F(PowerMeterAt132, ClassIsRefusedWithoutEndingTheProcess) {
    testing::internal::CaptureStdout();
    try {
        // The constructor itself raises, so no object of the class exists on this version.
        PowerMeter meter;
        ADD_FAILURE() << "constructed";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "System Ver.1.3.2 does not support class.");
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "System Ver.1.3.2 does not support class.\n");
}

TEST_F(PowerMeterAt1310, PausingNeeds1311) {
    PowerMeter meter;
    // Where pausing is supported, channel 0 gives the returned code InvalidChannelError. The
    // version message raised for both channels therefore shows which test comes first.
    for (unsigned short channel : {1, 0}) {  // the version is tested before the channel
        SCOPED_TRACE(channel);
        // Each pass opens and closes its own capture, so the text of one channel cannot mix with
        // that of the other.
        testing::internal::CaptureStdout();
        try {
            meter.PauseCommunication(channel, true);
            ADD_FAILURE() << "paused";
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(), "System Ver.1.3.10 does not support method.");
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "System Ver.1.3.10 does not support method.\n");
    }
    EXPECT_EQ(meter.SetRange(1, PowerMeter::Range10), PowerMeter::NoError);
    const auto writes = Writes(kPowerMeterSymbol);
    // The single write is the SetRange, command 1. A pause would have shown as command 3, so the
    // refused calls sent nothing.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(CommandCode(writes[0]), 1u);
}

}  // namespace
