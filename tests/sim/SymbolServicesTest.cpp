/*
 * Drives a simulated controller over a real connection and checks how it answers requests for
 * symbol handles, reads, writes and malformed or misdirected frames. The fixture tests start the
 * controller, send requests through its client, then compare the answers with the controller's
 * state and its journal of accesses. Most answers to reads carry a result at byte 0, a length at
 * byte 4 and data from byte 8, and refusals are expected to keep that fixed head. Tests of models
 * build their own controller, since models have to be added before it starts. The test of tick
 * lengths uses the core without a server, so the time it passes in is exact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "sim/SimFixture.h"
#include "sim/core/ControllerCore.h"

namespace {

using Orvane::Sim::ControllerConfig;
using OrvTest::AmsTestClient;
using OrvTest::ValueAt;

class SymbolServices : public OrvTest::SimFixture {};

// A name as the library sends it: with its NUL.
std::vector<std::uint8_t> NameBytes(const char* name) {
    // The end pointer lies one past the NUL, so an empty name still gives one zero byte.
    return {name, name + std::strlen(name) + 1};
}

TEST_F(SymbolServices, HandleWriteReadReleaseRoundTrip) {
    StartController();
    const auto reply = Client().HandleRequest("Main.machine.axisCompCommand");
    EXPECT_EQ(reply.errorCode, 0u);
    EXPECT_EQ(reply.Result(), 0u);
    EXPECT_EQ(reply.U32(4), 4u);
    // The handle is the four bytes of data behind the result and the length.
    const std::uint32_t handle = reply.U32(8);
    EXPECT_NE(handle, 0u);

    const auto record = OrvTest::BytesOf({1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x24, 0x40});
    EXPECT_EQ(Client().Write(0xF005, handle, record).Result(), 0u);
    const auto read = Client().Read(0xF005, handle, 16);
    EXPECT_EQ(read.Result(), 0u);
    EXPECT_EQ(read.U32(4), 16u);
    EXPECT_EQ(read.ReadData(), record);
    EXPECT_EQ(Client().Release(handle).Result(), 0u);

    // A released handle is gone for reads, writes and releases, each with the full head.
    const auto stale = Client().Read(0xF005, handle, 16);
    EXPECT_EQ(stale.Result(), 0x710u);
    EXPECT_EQ(stale.data.size(), 8u);
    EXPECT_EQ(Client().Write(0xF005, handle, record).Result(), 0x710u);
    EXPECT_EQ(Client().Release(handle).Result(), 0x710u);
    EXPECT_EQ(Client().Read(0xF005, 0, 16).Result(), 0x710u);  // the library's failed handle

    // The write through the released handle was refused and must not show up here, so one entry is
    // left.
    const auto writes = Controller().WritesTo("Main.machine.axisCompCommand");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].bytes, record);
    EXPECT_EQ(Controller().ReadSymbol("Main.machine.axisCompCommand"), record);
}

// `strict` picks the controller a case runs against: one that compares names exactly or one that
// ignores their case. `result` is the expected answer to the handle request, 0 for a name that
// resolves.
struct NameCase {
    const char* name;
    bool strict;
    std::uint32_t result;
};

TEST_F(SymbolServices, ResolvesNamesAsThePlcDoes) {
    // Variables differ in their declared spelling, so strict mode takes `MAIN.` for `mDInOn` and
    // `Main.` for `systemInfo`, and not the reverse. Indices start at 1 and are checked per
    // dimension: [2][10] is the last element of the two-dimensional list, while [3][1] and [1][11]
    // are outside it. `[2,10]` is another way to write `[2][10]`, but too few or too many indices
    // are refused.
    const NameCase cases[] = {
        {"Main.machine.systemInfo", false, 0},
        {"MAIN.MACHINE.SYSTEMINFO", false, 0},
        {"main.machine.systeminfo", false, 0},
        {"Main.machine.systemInfo", true, 0},
        {"MAIN.machine.systemInfo", true, 0x710},
        {"MAIN.machine.mDInOn", true, 0},
        {"Main.machine.mDInOn", true, 0x710},
        {"Main.machine.mDInOn", false, 0},
        {"Main.machine.systemInf", false, 0x710},
        {"Main.machine.systemInfoX", false, 0x710},
        {"", false, 0x710},
        {"Main.machine.mFieldSearchDataStructList[1][1]", true, 0},
        {"Main.machine.mFieldSearchDataStructList[2][10]", true, 0},
        {"main.machine.mfieldsearchdatastructlist[2][10]", false, 0},
        {"main.machine.mfieldsearchdatastructlist[2][10]", true, 0x710},
        {"Main.machine.mFieldSearchDataStructList[2,10]", true, 0},
        {"Main.machine.mFieldSearchDataStructList[0][1]", true, 0x710},
        {"Main.machine.mFieldSearchDataStructList[3][1]", true, 0x710},
        {"Main.machine.mFieldSearchDataStructList[1][0]", true, 0x710},
        {"Main.machine.mFieldSearchDataStructList[1][11]", true, 0x710},
        {"Main.machine.mFieldSearchDataStructList[1]", true, 0x710},
        {"Main.machine.mFieldSearchDataStructList[1][1][1]", true, 0x710},
        {"Main.machine.mFieldSearchDataStructList[x][1]", true, 0x710},
        {"Main.machine.mFieldSearchDataStructList[1][1", true, 0x710},
        {"Main.machine.mFieldSearchHeaderStruct[2]", true, 0},
        {"Main.machine.mFieldSearchHeaderStruct[3]", true, 0x710},
        {"Main.machine.axisComponentsTargetPosition[12]", true, 0},
        {"Main.machine.systemInfo[1]", false, 0x710},
    };
    for (const bool strict : {false, true}) {
        ControllerConfig config;
        config.strictNames = strict;
        StartController(config);
        // The second round finds the resolutions the controller kept from the first.
        for (int round = 0; round < 2; ++round) {
            for (const auto& c : cases) {
                if (c.strict != strict) continue;
                const auto reply = Client().HandleRequest(c.name);
                EXPECT_EQ(reply.Result(), c.result)
                    << c.name << (strict ? " (strict)" : "") << " round " << round;
                // A refused request delivers no handle, so its length is 0 rather than 4.
                EXPECT_EQ(reply.U32(4), c.result == 0 ? 4u : 0u) << c.name;
            }
        }
        // Both rounds sent the same names in the same order, so entry i of the first half belongs
        // to entry i of the second. A kept resolution must lead to the same journal entry as a
        // fresh one, for refused names too.
        const auto journal = Controller().Journal();
        ASSERT_EQ(journal.size() % 2, 0u);
        for (std::size_t i = 0; i < journal.size() / 2; ++i) {
            const auto& second = journal[i + journal.size() / 2];
            EXPECT_EQ(journal[i].declared, second.declared) << journal[i].symbol;
            EXPECT_EQ(journal[i].symbol, second.symbol);
        }
        // Ends this controller so that the next pass can start one with the other setting. The
        // framework calls TearDown once more after the test, so it has to bear being called twice.
        TearDown();
    }
}

TEST_F(SymbolServices, NameEndsAtItsFirstNul) {
    ControllerConfig config;
    config.strictNames = true;
    StartController(config);
    // The library sends data-list names in a 100-byte zero-padded buffer.
    EXPECT_EQ(Client().HandleRequest("Main.machine.mProfileDataStructList[1][2]", 100).Result(),
              0u);
    // Without any NUL, the whole buffer is the name.
    const std::string name = "Main.machine.systemInfo";
    EXPECT_EQ(Client().ReadWrite(0xF003, 0, 4, {name.begin(), name.end()}).Result(), 0u);
    // What follows the NUL is ignored: read as part of the name, the 'X' would make this strict
    // lookup fail.
    auto withTail = std::vector<std::uint8_t>(name.begin(), name.end());
    withTail.push_back(0);
    withTail.push_back('X');
    EXPECT_EQ(Client().ReadWrite(0xF003, 0, 4, withTail).Result(), 0u);
    // A leading NUL makes the name empty, and an empty name resolves to nothing.
    EXPECT_EQ(Client().ReadWrite(0xF003, 0, 4, {0, 0, 0}).Result(), 0x710u);
}

TEST_F(SymbolServices, HandleRequestNeedsRoomForTheHandle) {
    StartController();
    const std::string name = "Main.machine.systemInfo";
    const std::vector<std::uint8_t> bytes(name.begin(), name.end());
    // A handle takes four bytes, so 3 is the largest size that must fail. The name itself is
    // valid, which leaves the missing room as the reason for 0x705.
    for (const std::uint32_t readLength : {0u, 3u}) {
        const auto reply = Client().ReadWrite(0xF003, 0, readLength, bytes);
        EXPECT_EQ(reply.Result(), 0x705u) << readLength;
        EXPECT_EQ(reply.data.size(), 8u);
    }
    // Spare room is no error, and the length tells the four bytes delivered, not the eight asked
    // for.
    EXPECT_EQ(Client().ReadWrite(0xF003, 0, 8, bytes).U32(4), 4u);
}

TEST_F(SymbolServices, ShortAccessUsesTheFirstBytesAndLongAccessIsRefused) {
    StartController();
    const std::uint32_t handle = Client().Handle("Main.machine.systemInfo");
    const auto whole = Client().Read(0xF005, handle, 102).ReadData();
    ASSERT_EQ(whole.size(), 102u);

    const auto part = Client().Read(0xF005, handle, 10);
    EXPECT_EQ(part.Result(), 0u);
    EXPECT_EQ(part.ReadData(), std::vector<std::uint8_t>(whole.begin(), whole.begin() + 10));

    // The symbol has 102 bytes, so this asks for one too many. The read is refused as a whole and
    // not cut to the symbol's size, which is the default; the next test turns on the other
    // behavior.
    const auto overlong = Client().Read(0xF005, handle, 103);
    EXPECT_EQ(overlong.Result(), 0x705u);
    EXPECT_EQ(overlong.U32(4), 0u);
    EXPECT_EQ(overlong.data.size(), 8u);

    const std::uint32_t command = Client().Handle("Main.machine.axis2DCommand");
    // The variable has 24 bytes. A write of 25 must change nothing, while one of 4 replaces the
    // first four bytes and leaves the other twenty as they were.
    EXPECT_EQ(Client().Write(0xF005, command, std::vector<std::uint8_t>(25, 1)).Result(), 0x705u);
    EXPECT_EQ(Client().Write(0xF005, command, std::vector<std::uint8_t>(4, 7)).Result(), 0u);
    const auto stored = Controller().ReadSymbol("Main.machine.axis2DCommand");
    EXPECT_EQ(stored, OrvTest::BytesOf({7, 7, 7, 7, 0, 0, 0, 0, 0, 0, 0, 0,
                                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Just the accepted write is counted.
    EXPECT_EQ(Controller().WritesTo("Main.machine.axis2DCommand").size(), 1u);
}

TEST_F(SymbolServices, ShortReadVariantAnswersTheSymbolsBytes) {
    ControllerConfig config;
    config.shortReadOnOverlong = true;
    StartController(config);
    const std::uint32_t handle = Client().Handle("Main.machine.systemInfo");
    // The answer reports success, so a client learns from the length, 102 and not 4096, that it
    // got less than it asked for.
    const auto reply = Client().Read(0xF005, handle, 4096);
    EXPECT_EQ(reply.Result(), 0u);
    EXPECT_EQ(reply.U32(4), 102u);
    EXPECT_EQ(reply.ReadData().size(), 102u);
}

// A read by name answers as the handle triple's read would, and is journaled as one entry.
TEST_F(SymbolServices, ReadByNameAnswersAsAReadByHandle) {
    struct Case {
        const char* name;
        std::uint32_t readLength;
        std::size_t padTo;  // the name's buffer, zero-padded; 0: the name and its NUL
        std::uint32_t result;
        std::size_t delivered;
    };
    const Case cases[] = {
        {"Main.machine.systemInfo", 102, 0, 0, 102},
        {"MAIN.MACHINE.SYSTEMINFO", 10, 0, 0, 10},
        {"Main.machine.systemInfo", 102, 100, 0, 102},
        {"Main.machine.axisComponentsTargetPosition[5]", 8, 0, 0, 8},
        {"Main.machine.systemInfo", 103, 0, 0x705, 0},
        {"Main.machine.systemInf", 4, 0, 0x710, 0},
        {"", 4, 0, 0x710, 0},
        {"Main.machine.axisComponentsTargetPosition[13]", 8, 0, 0x710, 0},
    };
    StartController();
    // The state counts axes from 0 and the symbol's elements from 1, so axes[4] is read as element
    // [5].
    Controller().Modify([](auto& state) { state.axes[4].targetPosition = 12.5; });
    const auto systemInfo = Controller().ReadSymbol("Main.machine.systemInfo");
    for (const auto& c : cases) {
        // Cleared per case, so that the single entry checked below is known to come from this
        // request.
        Controller().ClearJournal();
        std::vector<std::uint8_t> name = NameBytes(c.name);
        if (c.padTo > name.size()) name.resize(c.padTo, 0);
        const auto reply = Client().ReadWrite(0xF004, 0, c.readLength, name);
        EXPECT_EQ(reply.Result(), c.result) << c.name;
        // The sizes must hold before the data is compared: std::equal below takes its length from
        // the answer and would run past the end of `systemInfo` if the answer were longer.
        ASSERT_EQ(reply.U32(4), c.delivered) << c.name;
        ASSERT_EQ(reply.data.size(), 8 + c.delivered) << c.name;
        const auto data = reply.ReadData();
        // Among the cases that succeed, a length of 8 marks the target position; the others read
        // `systemInfo`.
        if (c.result == 0 && c.readLength == 8) {
            EXPECT_EQ(ValueAt<double>(data, 0), 12.5);
        } else if (c.result == 0) {
            // Compares as many bytes as were delivered, so the 10-byte read is checked against the
            // start of the symbol.
            EXPECT_TRUE(std::equal(data.begin(), data.end(), systemInfo.begin())) << c.name;
        }
        const auto journal = Controller().Journal();
        ASSERT_EQ(journal.size(), 1u) << c.name;
        EXPECT_EQ(journal[0].kind, Orvane::Sim::JournalEntry::Kind::ReadByName);
        // The journal keeps the name as it was sent, upper case included, but without the zero
        // padding. Refused reads are journaled as well, with the length asked for and no bytes.
        EXPECT_EQ(journal[0].symbol, c.name);
        EXPECT_EQ(journal[0].length, c.readLength);
        EXPECT_EQ(journal[0].result, c.result);
        EXPECT_EQ(journal[0].bytes.size(), c.delivered);
    }
    // Both kinds of read count as reads of the variable.
    Controller().ClearJournal();
    Client().ReadWrite(0xF004, 0, 2, NameBytes("Main.machine.systemInfo"));
    Client().ReadSymbol("Main.machine.systemInfo", 2);
    EXPECT_EQ(Controller().ReadCount("Main.machine.systemInfo"), 2u);
    // A symbol failure set by a test applies to reads by name as to handle requests.
    Controller().FailSymbol("Main.machine.systemInfo", 0x704);
    EXPECT_EQ(Client().ReadWrite(0xF004, 0, 102, NameBytes("Main.machine.systemInfo")).Result(),
              0x704u);
}

TEST_F(SymbolServices, ReadByNameFollowsTheControllersVariants) {
    const auto name = NameBytes("Main.machine.systemInfo");
    ControllerConfig shortReads;
    shortReads.shortReadOnOverlong = true;
    StartController(shortReads);
    const auto whole = Client().ReadWrite(0xF004, 0, 4096, name);
    EXPECT_EQ(whole.Result(), 0u);
    EXPECT_EQ(whole.U32(4), 102u);
    // Ends the first controller, as the second part needs one with another configuration.
    TearDown();

    ControllerConfig without;
    without.servesReadByName = false;
    StartController(without);
    const auto refused = Client().ReadWrite(0xF004, 0, 102, name);
    EXPECT_EQ(refused.Result(), 0x701u);
    EXPECT_EQ(refused.data.size(), 8u);
    // With the service switched off the name is not even looked up as an access: the refusal
    // leaves no journal entry, unlike the refused reads by name above.
    EXPECT_TRUE(Controller().Journal().empty());
}

TEST_F(SymbolServices, ElementHandleAddressesTheElementsBytes) {
    StartController();
    Controller().Modify([](auto& state) { state.axes[4].targetPosition = 12.5; });
    const auto element = Client().ReadSymbol("Main.machine.axisComponentsTargetPosition[5]", 8);
    EXPECT_EQ(element.Result(), 0u);
    EXPECT_EQ(ValueAt<double>(element.ReadData(), 0), 12.5);
    // An element handle is bounded by its element. Nine bytes would reach into element [6], which
    // exists, yet the read is refused.
    EXPECT_EQ(Client().ReadSymbol("Main.machine.axisComponentsTargetPosition[5]", 9).Result(),
              0x705u);
    // The refused read of nine bytes counts too, hence 2. Reads of an element also count as reads
    // of the whole array.
    EXPECT_EQ(Controller().ReadCount("Main.machine.axisComponentsTargetPosition[5]"), 2u);
    EXPECT_EQ(Controller().ReadCount("Main.machine.axisComponentsTargetPosition"), 2u);
}

TEST_F(SymbolServices, HandlesAreSharedByConnectionsAndDieWithTheirOwner) {
    StartController();
    const std::uint32_t first = Client().Handle("Main.machine.systemInfo");
    const std::uint32_t second = Client().Handle("Main.machine.systemInfo");
    // Asking twice for one symbol gives two handles, so releasing one does not take the other away
    // from its user.
    EXPECT_NE(first, second);
    auto other = NewClient();
    // A handle works on connections other than the one that asked for it.
    EXPECT_EQ(other->Read(0xF005, first, 2).Result(), 0u);
    const std::uint32_t owned = other->Handle("Main.machine.systemInfo");
    other.reset();
    // The server notices the closed connection on its own time, so the test waits until just the
    // fixture's client is left before it tries the dead handle.
    EXPECT_TRUE(OrvTest::WaitFor([&] { return Controller().ConnectionCount() == 1; }));
    EXPECT_EQ(Client().Read(0xF005, owned, 2).Result(), 0x710u);
    EXPECT_EQ(Client().Read(0xF005, first, 2).Result(), 0u);
}

TEST_F(SymbolServices, OneConnectionCannotHoardHandles) {
    StartController();
    std::uint32_t last = 0;
    for (std::size_t i = 0; i < Orvane::Sim::kMaxHandlesPerConnection; ++i) {
        const auto reply = Client().HandleRequest("Main.machine.systemInfo");
        ASSERT_EQ(reply.Result(), 0u) << i;
        last = reply.U32(8);
    }
    // The limit counts handles, not different symbols: all of these name the same one. A second
    // connection has its own allowance, and releasing one handle makes room for exactly one new
    // request.
    EXPECT_EQ(Client().HandleRequest("Main.machine.systemInfo").Result(), 0x70Au);
    EXPECT_EQ(NewClient()->HandleRequest("Main.machine.systemInfo").Result(), 0u);
    EXPECT_EQ(Client().Release(last).Result(), 0u);
    EXPECT_EQ(Client().HandleRequest("Main.machine.systemInfo").Result(), 0u);
}

TEST_F(SymbolServices, AnswersSwapTheAddressesAndEchoTheInvokeId) {
    StartController();
    // The invoke id has its top bit set, so an answer that handled it as a signed or shorter
    // number would not match.
    Client().SendRaw(Client().Frame(4, {}, 0xDEADBEEF));
    const auto reply = Client().Receive();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->invokeId, 0xDEADBEEFu);
    EXPECT_EQ(reply->stateFlags, 0x0005u);
    EXPECT_EQ(reply->command, 4u);
    EXPECT_EQ(reply->sourceNetId, Client().targetNetId);
    EXPECT_EQ(reply->sourcePort, 851u);
    EXPECT_EQ(reply->targetNetId, Client().sourceNetId);
    EXPECT_EQ(reply->targetPort, Client().sourcePort);
    EXPECT_EQ(reply->errorCode, 0u);
    EXPECT_EQ(reply->data, OrvTest::BytesOf({0, 0, 0, 0, 5, 0, 0, 0}));
}

TEST_F(SymbolServices, ReadDeviceInfoNamesAPlcRuntime) {
    StartController();
    const auto reply = Client().Request(1, {});
    // 24 bytes are the result (4), two version bytes, a 16-bit build number and 16 bytes for the
    // name.
    ASSERT_EQ(reply.data.size(), 24u);
    EXPECT_EQ(reply.Result(), 0u);
    EXPECT_EQ(reply.data[4], 3);
    EXPECT_EQ(reply.data[5], 1);
    EXPECT_GE(ValueAt<std::uint16_t>(reply.data, 6), 1711);
    // The string is built up to the first NUL, so the name must be terminated within its 16 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply.data.data() + 8)), "Plc30 App");
}

TEST_F(SymbolServices, WrongPortAndWrongNetIdAreRouterErrors) {
    StartController();
    Client().targetPort = 852;
    auto reply = Client().Request(2, {});
    EXPECT_EQ(reply.errorCode, 0x6u);
    EXPECT_EQ(reply.stateFlags, 0x0005u);
    // The answer comes from the address that was asked for, even though nothing serves it, so a
    // client can match it to its request.
    EXPECT_EQ(reply.sourcePort, 852u);

    // The port is put back first, so that the net id alone is wrong and the code must change from
    // 0x6 to 0x7.
    Client().targetPort = 851;
    Client().targetNetId = {127, 0, 0, 1, 1, 2};
    reply = Client().Request(1, {});
    EXPECT_EQ(reply.errorCode, 0x7u);
    EXPECT_EQ(reply.sourceNetId, Client().targetNetId);

    // Router errors carry the fixed head of the command's answer too.
    struct Case {
        std::uint16_t command;
        std::size_t answerSize;
    };
    // The head depends on the command: a write (3) answers with a result alone, 4 bytes; a read
    // (2) adds a length, 8 bytes; device info (1) has its full 24.
    const Case cases[] = {{1, 24}, {2, 8}, {3, 4}, {4, 8}, {9, 8}};
    for (const bool wrongPort : {true, false}) {
        // The client keeps its target between requests, so both fields are set in each pass and
        // exactly one of them is wrong.
        Client().targetPort = wrongPort ? 852 : 851;
        Client().targetNetId = wrongPort ? Controller().Config().netId
                                         : std::array<std::uint8_t, 6>{127, 0, 0, 1, 1, 2};
        const std::uint32_t code = wrongPort ? 0x6 : 0x7;
        for (const auto& c : cases) {
            reply = Client().Request(c.command, std::vector<std::uint8_t>(16, 0));
            EXPECT_EQ(reply.errorCode, code) << c.command;
            EXPECT_EQ(reply.data.size(), c.answerSize) << c.command;
            // The code stands in the frame's header and again as the first field of the data.
            EXPECT_EQ(reply.Result(), code) << c.command;
        }
    }
    // Misdirected requests must not reach the symbols, so none of them is journaled.
    EXPECT_TRUE(Controller().Journal().empty());
}

TEST_F(SymbolServices, UnsupportedServicesAnswer0x701WithTheirFixedHead) {
    StartController();
    struct Case {
        std::uint16_t command;
        std::uint32_t group;
        std::size_t answerSize;
    };
    // Notifications (6, 7) have their own refusals (NotificationServeTest.cpp).
    const Case cases[] = {
        {2, 0x4020, 8}, {2, 0xF003, 8}, {2, 0xF004, 8}, {9, 0xF080, 8}, {3, 0x4020, 4},
        {3, 0xF003, 4}, {5, 0, 4},      {42, 0, 4},     {0, 0, 4},
    };
    for (const auto& c : cases) {
        // The data is 20 bytes: group, offset, two lengths of 4 and four more bytes. That is
        // enough for the longest request head, 16 bytes for a read-write, so the refusal is due to
        // the command or group and not to missing data.
        std::vector<std::uint8_t> data;
        OrvTest::PutU32(data, c.group);
        OrvTest::PutU32(data, 0);
        OrvTest::PutU32(data, 4);
        OrvTest::PutU32(data, 4);
        for (int i = 0; i < 4; ++i) data.push_back(0);
        const auto reply = Client().Request(c.command, data);
        EXPECT_EQ(reply.errorCode, 0u) << c.command;
        EXPECT_EQ(reply.Result(), 0x701u) << c.command << " " << std::hex << c.group;
        EXPECT_EQ(reply.data.size(), c.answerSize) << c.command;
    }
    // This group is known, so the handle is looked up. No handle was given out in this test, which
    // makes the answer 0x710 rather than 0x701.
    const auto readWriteByHandle = Client().ReadWrite(0xF005, 1, 4, {0, 0, 0, 0});
    EXPECT_EQ(readWriteByHandle.Result(), 0x710u);
    EXPECT_EQ(readWriteByHandle.data.size(), 8u);
}

TEST_F(SymbolServices, TruncatedRequestDataIsRefusedWithTheHead) {
    StartController();
    // Four bytes hold the group alone, while a read request needs twelve for group, offset and
    // length.
    EXPECT_EQ(Client().Request(2, {0, 0xF0, 0, 0}).Result(), 0x705u);
    std::vector<std::uint8_t> write;
    OrvTest::PutU32(write, 0xF005);
    OrvTest::PutU32(write, 1);
    OrvTest::PutU32(write, 100);  // announces more than follows
    write.push_back(1);
    const auto reply = Client().Request(3, write);
    // Handle 1 does not exist either, but the size is checked first, so the answer is 0x705 and
    // not 0x710.
    EXPECT_EQ(reply.Result(), 0x705u);
    EXPECT_EQ(reply.data.size(), 4u);
    // A release carries the handle as four bytes of data; two are too few to read one.
    EXPECT_EQ(Client().Write(0xF006, 0, {1, 0}).Result(), 0x705u);
}

// A model that reacts to a command write and to the clock.
class EchoModel final : public Orvane::Sim::ControllerModel {
  public:
    void Install(Orvane::Sim::SimContext& context) override {
        // The hook leaves the number of written bytes in axis 2 and the ticks add up in axis 0, so
        // a test can tell which of the two has run.
        context.OnWrite("Main.machine.axisCompCommand",
                        [](Orvane::Sim::SimContext& c, std::span<const std::uint8_t> bytes) {
                            c.State().axes[2].position = static_cast<double>(bytes.size());
                            c.State().emergency = true;
                        });
    }
    void Tick(Orvane::Sim::SimContext& context, double seconds) override {
        context.State().axes[0].position += seconds;
    }
};

TEST_F(SymbolServices, WriteHooksAndTicksRepublishTheStatus) {
    Orvane::Sim::VirtualController controller;
    controller.AddModel(std::make_unique<EchoModel>());
    controller.Start();
    // Models are installed when the controller starts; one added later would miss that step, so it
    // is refused.
    EXPECT_THROW(controller.AddModel(std::make_unique<EchoModel>()), std::logic_error);
    AmsTestClient client(controller.Port());
    client.WriteSymbol("Main.machine.axisCompCommand", std::vector<std::uint8_t>(12, 0));
    const auto status = client.ReadSymbol("Main.machine.aggregateStatus", 440).ReadData();
    // Each axis takes 24 bytes of the status, so axis 2 begins at byte 48. It holds 12.0, the size
    // of the write, and the read follows at once: the status must be republished by the time the
    // write is answered.
    EXPECT_EQ(ValueAt<double>(status, 2 * 24), 12.0);
    EXPECT_EQ(status[330], 1);  // emergency, right after sections 1 to 5 (330 bytes)
    EXPECT_TRUE(OrvTest::WaitFor([&] { return controller.Snapshot().axes[0].position > 0.01; }));
    // The snapshot above shows that the state moves with the ticks; this shows that the published
    // bytes follow it without another write.
    EXPECT_TRUE(OrvTest::WaitFor([&] {
        return ValueAt<double>(controller.ReadSymbol("Main.machine.aggregateStatus"), 0) > 0.01;
    }));
}

TEST_F(SymbolServices, AFailingModelStopsNeitherTheOthersNorTheServer) {
    struct Failing final : Orvane::Sim::ControllerModel {
        void Install(Orvane::Sim::SimContext& context) override {
            context.OnWrite("Main.machine.axisCompCommand",
                            [](Orvane::Sim::SimContext&, std::span<const std::uint8_t>) {
                                throw std::runtime_error("hook trouble");
                            });
        }
        void Tick(Orvane::Sim::SimContext&, double) override {
            throw std::runtime_error("tick trouble");
        }
    };
    Orvane::Sim::VirtualController controller;
    // The failing model goes in first, so its exceptions come before the other model's hook and
    // tick and would cut them off if they were not caught per model.
    controller.AddModel(std::make_unique<Failing>());
    controller.AddModel(std::make_unique<EchoModel>());
    controller.Start();
    AmsTestClient client(controller.Port());
    // The client's write succeeded, and a hook that throws afterwards does not turn it into an
    // error. The two bytes written reach the second hook as 2.0.
    EXPECT_EQ(client.WriteSymbol("Main.machine.axisCompCommand", {1, 2}).Result(), 0u);
    EXPECT_EQ(controller.Snapshot().axes[2].position, 2.0);  // the second hook still ran
    EXPECT_TRUE(OrvTest::WaitFor([&] { return controller.Snapshot().axes[0].position > 0.01; }));
}

// Keeps the length of every tick it is given.
class StepModel final : public Orvane::Sim::ControllerModel {
  public:
    // Holds a reference to the caller's vector, which must outlive the model. The test declares
    // `steps` before the core for that reason, so it is destroyed after it.
    StepModel(std::vector<double>& steps, bool idle) : steps_(steps), idle_(idle) {}
    void Install(Orvane::Sim::SimContext&) override {}
    void Tick(Orvane::Sim::SimContext&, double seconds) override { steps_.push_back(seconds); }
    bool Idle() const override { return idle_; }

  private:
    std::vector<double>& steps_;
    bool idle_;
};

// A late tick (a loaded host) reaches a busy model in steps of an on-time tick's length, at
// most a thousand of them; an idle one once.
TEST(ControllerTicks, ALateTickIsGivenInShortStepsWhileAModelIsBusy) {
    struct Case {
        double seconds;
        bool idle;
        std::size_t calls;
        double longest;
    };
    // An on-time tick is 0.002 s. A delay of 0.2 s becomes 100 such steps; 10 s would need 5000,
    // so the count stops at 1000 and the steps grow to 0.01 s. A tick of 0.001 s is passed on as
    // it is.
    for (const Case& c : {Case{0.001, false, 1, 0.001}, Case{0.2, false, 100, 0.002},
                          Case{10.0, false, 1000, 0.01}, Case{0.2, true, 1, 0.002}}) {
        std::vector<double> steps;
        Orvane::Sim::ControllerCore core(ControllerConfig{});
        core.AddModel(std::make_unique<StepModel>(steps, c.idle));
        core.Install();
        core.Tick(c.seconds);
        ASSERT_EQ(steps.size(), c.calls) << c.seconds << " s";
        EXPECT_NEAR(*std::max_element(steps.begin(), steps.end()), c.longest, 1e-9);
        // Busy models must be given the whole delay. An idle one gets a single step of 0.002 s out
        // of 0.2 s, so its sum is left out.
        if (!c.idle) {
            double sum = 0;
            for (const double step : steps) sum += step;
            EXPECT_NEAR(sum, c.seconds, 1e-9);
        }
    }
}

TEST_F(SymbolServices, HooksOnlyForDeclaredVariables) {
    Orvane::Sim::VirtualController controller;
    struct Typo final : Orvane::Sim::ControllerModel {
        void Install(Orvane::Sim::SimContext& context) override {
            // Adding the model succeeds because its hooks are registered when the controller
            // starts. A misspelled variable therefore shows up as an exception from Start, not as
            // a hook that silently never runs.
            context.OnWrite("Main.machine.noSuchCommand", {});
        }
        void Tick(Orvane::Sim::SimContext&, double) override {}
    };
    controller.AddModel(std::make_unique<Typo>());
    EXPECT_THROW(controller.Start(), std::invalid_argument);
}

}  // namespace
