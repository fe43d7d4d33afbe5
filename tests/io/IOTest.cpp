/*
 * Drives the IO class against a simulated controller and checks both what the calls return and
 * what traffic they cause there. Most tests run without the controller's models: they set state by
 * hand or send commands, then look at the recorded writes, read counts and journal. Refusals are
 * tabled as deferred calls, captured one by one, and followed by a check that the I/O variables
 * were left alone. Further fixtures change the channel counts or the controller version, and the
 * last group keeps the models running and polls until the ports and channels show the expected
 * values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "adjust/AdjustTestSupport.h"
#include "io/IOReads.h"
#include "orvmotion/IO.h"
#include "support/ControllerFixture.h"

namespace {

using Orvane::Motion::IO;
using OrvTest::FieldAt;

// The spelling of these names carries weight beyond the lookup: the counts test expects exact name
// lengths, so renaming a value symbol means changing the numbers there too.
constexpr const char* kDigitalCommand = "MAIN.machine.mDOutControlCommand";
constexpr const char* kAnalogCommand = "MAIN.machine.mAnalogOutputControlCommand";
constexpr const char* kAnalogOutputs = "MAIN.machine.mAOutCurrentValue";
constexpr const char* kDigitalInputs = "MAIN.machine.mDInOn";
constexpr const char* kDigitalOutputs = "MAIN.machine.mDOutOn";

// The count travels as a signed 16-bit field at byte 14 of the pulse record, and the record test
// expects -1 there.
static_assert(IO::RepetitionCountForever == -1);

// State set by hand: 4 analog inputs and outputs, 2 digital inputs and outputs.
class IOTest : public OrvTest::ControllerFixture {
  protected:
    // With models off nothing acts on a written command, so a test sees only the values it put
    // into the state itself.
    bool WithModels() const override { return false; }

    // Sums command writes and direct value reads since the journal was last cleared, so a test
    // that wants 0 has to clear it first. Analog input reads are not part of the sum.
    std::size_t IoTraffic() {
        std::size_t traffic = Controller().WritesTo(kDigitalCommand).size() +
                              Controller().WritesTo(kAnalogCommand).size();
        for (const char* name : {kAnalogOutputs, kDigitalInputs, kDigitalOutputs}) {
            traffic += Controller().ReadCount(name);
        }
        return traffic;
    }
};

// Numbers start at 1, so with 4 analog and 2 digital channels the nearest refused ones are 0 and
// 5, or 0 and 3. NaN and infinity come with the valid channels 1 and 4, which leaves the value as
// the only reason to refuse.
TEST_F(IOTest, ChannelsAndPortsOutsideTheCountsAreRefused) {
    IO io;
    // Each call is wrapped in a lambda so that it runs only inside the capture below. The lambdas
    // hold io by reference, so io has to be declared before the table and outlive it.
    const std::vector<std::pair<std::string, std::function<void()>>> refused = {
        {"analog input 0", [&] { io.GetAnalogValue(IO::AnalogInput, 0); }},
        {"analog input 5", [&] { io.GetAnalogValue(IO::AnalogInput, 5); }},
        {"analog output 0", [&] { io.GetAnalogValue(IO::AnalogOutput, 0); }},
        {"analog output 5", [&] { io.GetAnalogValue(IO::AnalogOutput, 5); }},
        {"analog type 7, channel 5",
         [&] { io.GetAnalogValue(static_cast<IO::AnalogIOType>(7), 5); }},
        {"digital input 0", [&] { io.GetPortState(IO::DigitalInput, 0); }},
        {"digital input 3", [&] { io.GetPortState(IO::DigitalInput, 3); }},
        {"digital output 3", [&] { io.GetPortState(IO::DigitalOutput, 3); }},
        {"digital type -1, port 3",
         [&] { io.GetPortState(static_cast<IO::DigitalIOType>(-1), 3); }},
        {"set analog 0", [&] { io.SetAnalogValue(0, 1.0); }},
        {"set analog 5", [&] { io.SetAnalogValue(5, 1.0); }},
        {"set analog NaN", [&] { io.SetAnalogValue(1, std::numeric_limits<double>::quiet_NaN()); }},
        {"set analog infinity",
         [&] { io.SetAnalogValue(4, -std::numeric_limits<double>::infinity()); }},
        {"set port 0", [&] { io.SetPortState(0, true); }},
        {"set port 3", [&] { io.SetPortState(3, true); }},
        {"pulse port 0", [&] { io.SetPulseOutput(0, 1, 1, 1, 1); }},
        {"pulse port 3", [&] { io.SetPulseOutput(3, 1, 1, 1, 1); }},
        {"port 65535", [&] { io.SetPortState(65535, false); }},
    };
    // Cleared after io is built, so that traffic from connecting or constructing does not count
    // against the refused calls.
    Controller().ClearJournal();
    for (const auto& [name, call] : refused) {
        const OrvTest::Refusal refusal = OrvTest::CaptureRefusal(call);
        EXPECT_TRUE(refusal.raised) << name;
        EXPECT_EQ(refusal.message, "Exception : argument out of range") << name;
        // A refusal is reported twice, as the raised message and as the same text printed with a
        // newline; both have to stay in step.
        EXPECT_EQ(refusal.output, "Exception : argument out of range\n") << name;
    }
    // A call that reached the controller first and raised afterwards would pass the loop above; it
    // is caught here.
    EXPECT_EQ(IoTraffic(), 0u);
}

TEST_F(IOTest, HighestChannelsAndPortsAreRead) {
    // The state vectors start at index 0 and the API at 1: analogOutputs[3] is channel 4,
    // digitalInputs[1] is port 2. Neighbouring ports get opposite values, so an index off by one
    // gives the wrong answer.
    Controller().Modify([](Orvane::Sim::ControllerState& state) {
        state.digitalInputs = {false, true};
        state.digitalOutputs = {true, false};
        state.analogOutputs = {0.0, 0.0, 0.0, -3.5};
        state.analogInputOverrides[3] = 4.25;
    });
    IO io;
    EXPECT_TRUE(io.GetPortState(IO::DigitalInput, 2));
    EXPECT_FALSE(io.GetPortState(IO::DigitalInput, 1));
    EXPECT_TRUE(io.GetPortState(IO::DigitalOutput, 1));
    EXPECT_FALSE(io.GetPortState(IO::DigitalOutput, 2));
    EXPECT_EQ(io.GetAnalogValue(IO::AnalogOutput, 4), -3.5);
    // Polled, because a changed analog input may take a moment to show. The other values are read
    // from the controller in the call itself and can be checked at once.
    EXPECT_TRUE(OrvTest::WaitUntil([&] { return io.GetAnalogValue(IO::AnalogInput, 4) == 4.25; }));
    // Two calls for each digital group and one for the analog output give 2, 2 and 1: every call
    // makes one read of its own and none is answered from a cache.
    EXPECT_EQ(Controller().ReadCount(kDigitalInputs), 2u);
    EXPECT_EQ(Controller().ReadCount(kDigitalOutputs), 2u);
    EXPECT_EQ(Controller().ReadCount(kAnalogOutputs), 1u);
}

TEST_F(IOTest, AnOtherTypeValueReadsTheOutputs) {
    // Both inputs are false while output port 2 is true, so a true result below can only come from
    // the outputs.
    Controller().Modify([](Orvane::Sim::ControllerState& state) {
        state.digitalInputs = {false, false};
        state.digitalOutputs = {false, true};
        state.analogOutputs = {0.0, 6.5, 0.0, 0.0};
    });
    IO io;
    EXPECT_EQ(io.GetAnalogValue(static_cast<IO::AnalogIOType>(7), 2), 6.5);
    EXPECT_TRUE(io.GetPortState(static_cast<IO::DigitalIOType>(2), 2));
    // The value alone would not show an extra read of the inputs whose result was dropped; the
    // count does.
    EXPECT_EQ(Controller().ReadCount(kDigitalInputs), 0u);
}

TEST_F(IOTest, AnalogOutputValueIsTheControllersNotTheLastSet) {
    IO io;
    io.SetAnalogValue(3, 2.5);
    const auto writes = Controller().WritesTo(kAnalogCommand);
    // Asserted rather than expected, since the lines below index into the write and would run past
    // its end if it were absent or short.
    ASSERT_EQ(writes.size(), 1u);
    ASSERT_EQ(writes[0].bytes.size(), 16u);
    // The analog record holds 1 at byte 0, the channel at byte 2 and the value as a double at byte
    // 8, all as the controller received them.
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[0].bytes, 0), 1);
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[0].bytes, 2), 3);
    EXPECT_EQ(FieldAt<double>(writes[0].bytes, 8), 2.5);
    // No model runs here, so the controller's value stays what the state says.
    EXPECT_EQ(io.GetAnalogValue(IO::AnalogOutput, 3), 0.0);
}

TEST_F(IOTest, PortStateAndPulseRecords) {
    IO io;
    io.SetPortState(1, true);
    io.SetPortState(2, false);
    io.SetPulseOutput(2, 100, 200, 300, IO::RepetitionCountForever);
    io.SetPulseOutput(1, 65535, 0, 1, 32767);
    const auto writes = Controller().WritesTo(kDigitalCommand);
    ASSERT_EQ(writes.size(), 4u);
    // The fields read below reach up to byte 15, so each record's size has to be settled first.
    for (const auto& write : writes) ASSERT_EQ(write.bytes.size(), 16u);
    // A port state record starts with 1 and carries the state as a double at byte 8: 1.0 for on,
    // 0.0 for off.
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[0].bytes, 0), 1);
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[0].bytes, 2), 1);
    EXPECT_EQ(FieldAt<double>(writes[0].bytes, 8), 1.0);
    EXPECT_EQ(FieldAt<double>(writes[1].bytes, 8), 0.0);

    // A pulse record starts with 2 and uses bytes 8 to 15 differently: four 16-bit fields in the
    // order of the arguments, the last one signed so that it can hold -1.
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[2].bytes, 0), 2);
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[2].bytes, 2), 2);
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[2].bytes, 8), 100);
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[2].bytes, 10), 200);
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[2].bytes, 12), 300);
    EXPECT_EQ(FieldAt<std::int16_t>(writes[2].bytes, 14), -1);

    // The ends of the ranges: 65535 survives only in an unsigned field, and 32767 is the largest
    // count a signed 16-bit field can hold.
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[3].bytes, 8), 65535);
    EXPECT_EQ(FieldAt<std::int16_t>(writes[3].bytes, 14), 32767);
}

// The direct reads stay inside the elements they read, whoever calls them.
TEST_F(IOTest, DirectReadsRefuseNumbersOutsideWhatTheyRead) {
    // These functions get the link directly, with no IO object in between, so the bounds check
    // seen here is their own.
    AdsConnection& link = AdsConnection::GetInstance();
    Controller().ClearJournal();
    const std::vector<std::pair<std::string, std::function<void()>>> refused = {
        {"analog output 0", [&] { ReadAnalogOutputValue(link, 0); }},
        {"analog output 5", [&] { ReadAnalogOutputValue(link, 5); }},
        {"digital input 0", [&] { ReadDigitalInputs(link, 0); }},
        {"digital input 3", [&] { ReadDigitalInputs(link, 3); }},
        {"digital output 3", [&] { ReadDigitalOutputs(link, 3); }},
    };
    for (const auto& [name, call] : refused) {
        const OrvTest::Refusal refusal = OrvTest::CaptureRefusal(call);
        EXPECT_TRUE(refusal.raised) << name;
        EXPECT_EQ(refusal.message, "Exception : argument out of range") << name;
        EXPECT_EQ(refusal.output, "") << name << ": the reads write nothing";
    }
    EXPECT_EQ(IoTraffic(), 0u);
}

// Counts of their own: the bounds and the read sizes follow the controller, not the
// defaults, and each name goes out with its NUL.
class IOCountsController : public IOTest {
  protected:
    // Four different counts, so that a bound or a read size taken from the wrong group cannot pass
    // unnoticed.
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        ControllerFixture::Configure(config);
        config.analogInputs = 2;
        config.analogOutputs = 3;
        config.digitalInputs = 5;
        config.digitalOutputs = 6;
    }
};

TEST_F(IOCountsController, BoundsAndReadSizesFollowTheControllersCounts) {
    Controller().Modify([](Orvane::Sim::ControllerState& state) {
        // back() is the highest channel of each group: index 4 is input port 5, index 5 is output
        // port 6 and index 2 is analog output 3.
        state.digitalInputs.back() = true;
        state.digitalOutputs.back() = true;
        state.analogOutputs.back() = 7.5;
    });
    IO io;
    Controller().ClearJournal();
    EXPECT_TRUE(io.GetPortState(IO::DigitalInput, 5));
    EXPECT_TRUE(io.GetPortState(IO::DigitalOutput, 6));
    EXPECT_EQ(io.GetAnalogValue(IO::AnalogOutput, 3), 7.5);
    // Port 6 would be refused under the default count of 2. Nothing is compared here; a refusal
    // would raise and fail the test.
    io.SetPulseOutput(6, 1, 1, 1, 1);

    struct Read {
        const char* symbol;
        std::uint32_t nameLength;  // with the NUL
        std::uint32_t length;
    };
    // "MAIN.machine.mDInOn" has 19 characters, 20 with the NUL. A digital port takes one byte and
    // an analog output eight, so the reads are 5, 6 and 3 * 8 = 24 bytes long.
    for (const Read& read : {Read{kDigitalInputs, 20, 5}, Read{kDigitalOutputs, 21, 6},
                             Read{kAnalogOutputs, 31, 3 * 8}}) {
        std::size_t handles = 0, reads = 0;
        for (const auto& entry : Controller().Journal()) {
            if (entry.symbol != read.symbol) continue;
            if (entry.kind == Orvane::Sim::JournalEntry::Kind::HandleRequest) {
                ++handles;
                EXPECT_EQ(entry.length, read.nameLength) << read.symbol;
            }
            if (entry.kind == Orvane::Sim::JournalEntry::Kind::Read) {
                ++reads;
                EXPECT_EQ(entry.length, read.length) << read.symbol;
            }
        }
        // One handle and one read for each symbol: a call for a single port fetches the whole
        // array in one exchange.
        EXPECT_EQ(handles, 1u) << read.symbol;
        EXPECT_EQ(reads, 1u) << read.symbol;
    }

    Controller().ClearJournal();
    // Each number is one past its own group's count. Analog 3 and digital 6 are valid as outputs
    // but not as inputs, so the two bounds must be kept apart.
    const std::vector<std::pair<std::string, std::function<void()>>> refused = {
        {"analog input 3", [&] { io.GetAnalogValue(IO::AnalogInput, 3); }},
        {"analog output 4", [&] { io.GetAnalogValue(IO::AnalogOutput, 4); }},
        {"set analog 4", [&] { io.SetAnalogValue(4, 0.0); }},
        {"digital input 6", [&] { io.GetPortState(IO::DigitalInput, 6); }},
        {"digital output 7", [&] { io.GetPortState(IO::DigitalOutput, 7); }},
        {"set port 7", [&] { io.SetPortState(7, true); }},
        {"pulse port 7", [&] { io.SetPulseOutput(7, 1, 1, 1, 1); }},
    };
    for (const auto& [name, call] : refused) {
        EXPECT_EQ(OrvTest::CaptureRefusal(call).output, "Exception : argument out of range\n")
            << name;
    }
    EXPECT_EQ(IoTraffic(), 0u);
}

class OldIOController : public OrvTest::ControllerFixture {
  protected:
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        ControllerFixture::Configure(config);
        // Just below 1.3.0, so the version is what makes the calls fail while the channel counts
        // stay at their defaults.
        config.versionText = "1.2.9";
    }
    bool WithModels() const override { return false; }
};

TEST_F(OldIOController, EveryOperationRefusesBelowVersion130) {
    IO io;
    const std::string expected = "System Ver.1.2.9 does not support this method.";
    // The last entry uses port 0 and still expects the version message, which fixes the order of
    // the checks: version first, range second.
    const std::vector<std::pair<std::string, std::function<void()>>> operations = {
        {"GetAnalogValue", [&] { io.GetAnalogValue(IO::AnalogInput, 1); }},
        {"GetPortState", [&] { io.GetPortState(IO::DigitalOutput, 1); }},
        {"SetAnalogValue", [&] { io.SetAnalogValue(1, 1.0); }},
        {"SetPortState", [&] { io.SetPortState(1, true); }},
        {"SetPulseOutput", [&] { io.SetPulseOutput(1, 1, 1, 1, 1); }},
        {"out of range too", [&] { io.SetPortState(0, true); }},
    };
    for (const auto& [name, call] : operations) {
        const OrvTest::Refusal refusal = OrvTest::CaptureRefusal(call);
        EXPECT_TRUE(refusal.raised) << name;
        EXPECT_EQ(refusal.message, expected) << name;
        EXPECT_EQ(refusal.output, expected + "\n") << name;
    }
    EXPECT_TRUE(Controller().WritesTo(kDigitalCommand).empty());
    EXPECT_TRUE(Controller().WritesTo(kAnalogCommand).empty());
    EXPECT_EQ(Controller().ReadCount(kDigitalOutputs), 0u);
}

// With the I/O model: outputs follow their records, pulse trains drive the ports.
class IOModelTest : public OrvTest::ControllerFixture {};

TEST_F(IOModelTest, OutputsFollowTheirRecords) {
    IO io;
    io.SetAnalogValue(2, 3.75);
    // The set call can return before the model has applied the record, so the output is polled
    // instead of read once.
    EXPECT_TRUE(OrvTest::WaitUntil([&] { return io.GetAnalogValue(IO::AnalogOutput, 2) == 3.75; }));
    io.SetPortState(1, true);
    EXPECT_TRUE(OrvTest::WaitUntil([&] { return io.GetPortState(IO::DigitalOutput, 1); }));
    // Switched off only after on has been seen; otherwise the wait for off could succeed on the
    // starting state.
    io.SetPortState(1, false);
    EXPECT_TRUE(OrvTest::WaitUntil([&] { return !io.GetPortState(IO::DigitalOutput, 1); }));
}

TEST_F(IOModelTest, InputsComeFromTheController) {
    IO io;
    Controller().Modify([](Orvane::Sim::ControllerState& state) {
        state.digitalInputs[0] = true;
        state.analogInputOverrides[1] = -1.25;
    });
    EXPECT_TRUE(io.GetPortState(IO::DigitalInput, 1));
    EXPECT_TRUE(OrvTest::WaitUntil([&] { return io.GetAnalogValue(IO::AnalogInput, 2) == -1.25; }));
}

TEST_F(IOModelTest, APulseTrainSwitchesThePortAndEnds) {
    IO io;
    io.SetPulseOutput(2, 40, 40, 0, 2);  // on 40 ms, off 40 ms, twice
    EXPECT_TRUE(OrvTest::WaitUntil([&] { return io.GetPortState(IO::DigitalOutput, 2); }));
    // This may already be met in the 40 ms gap between the two pulses, not only after the train.
    EXPECT_TRUE(OrvTest::WaitUntil([&] { return !io.GetPortState(IO::DigitalOutput, 2); }));
    // After the second pulse the port stays off.
    EXPECT_TRUE(OrvTest::WaitUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Port 2 is index 1 in the state vector and also in the byte array behind the symbol, and
        // both views have to show it off.
        return Controller().Snapshot().digitalOutputs[1] == false &&
               Controller().ReadSymbol(kDigitalOutputs).at(1) == 0;
    }));
}

TEST_F(IOModelTest, AForeverTrainRunsUntilThePortIsSet) {
    IO io;
    io.SetPulseOutput(1, 5, 5, 0, IO::RepetitionCountForever);
    for (int flips = 0; flips < 6; ++flips) {
        // Even rounds wait for on and odd ones for off, so six rounds see three on and three off
        // phases in turn.
        const bool wanted = flips % 2 == 0;
        ASSERT_TRUE(OrvTest::WaitUntil([&] {
            // The comparison yields a plain bool while the snapshot copy is still alive, so this
            // lambda needs no explicit return type.
            return Controller().Snapshot().digitalOutputs[0] == wanted;
        })) << flips;
    }
    io.SetPortState(1, true);
    // -> bool: the vector<bool> element of the snapshot copy must not outlive the copy.
    EXPECT_TRUE(
        OrvTest::WaitUntil([&]() -> bool { return Controller().Snapshot().digitalOutputs[0]; }));
}

}  // namespace
