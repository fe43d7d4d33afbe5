// The native transport against the virtual controller over a real loopback socket.

#include <gtest/gtest.h>

#include <array>
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsApi.h"
#include "ads/AdsTransport.h"
#include "ads/ExchangeDeadline.h"
#include "ads/TransportConfig.h"
#include "ads/TransportStats.h"
#include "orvmotion/AdsRoute.h"
#include "sim/SocketScan.h"
#include "sim/VirtualController.h"
#include "support/AmsAnswerFrames.h"
#include "support/ControllerFixture.h"
#include "support/CutNumbers.h"
#include "support/FloodServer.h"
#include "support/ScriptedServer.h"
#include "support/SilentServer.h"
#include "support/TestSocket.h"

namespace {

using namespace std::chrono_literals;
using Orvane::Sim::JournalEntry;
using Orvane::Sim::Misbehaviour;
using Orvane::Sim::VirtualController;
using Bytes = std::vector<std::uint8_t>;
namespace Ads = Orvane::Motion::Ads;
using OrvTest::AnswerTo;
using OrvTest::DataAnswer;
using OrvTest::FloodServer;
using OrvTest::GetU32;
using OrvTest::PutU32;
using OrvTest::ScriptedServer;
using OrvTest::SilentServer;

// Drives the ADS client calls end to end over loopback TCP and checks return codes, buffers, byte
// counts and the transport's counters. TransportTest routes a Net ID to a simulated controller
// whose journal shows which requests arrived. WireTest routes one to servers that play back chosen
// bytes, flood the client or do not read, for the frame layout and for stray or blocked traffic.
// Routes, timeouts and counters are process-wide, so a test sets the timeouts before the calls
// they are meant for, and the checks of absolute counts need counters that start at zero.
constexpr const char* kSystemInfo = "Main.machine.systemInfo";
constexpr const char* kAxisCommand = "Main.machine.axisCompCommand";  // 16 bytes
constexpr std::uint32_t kAxisCommandSize = 16;

// Goes through the one shared instance, so the numbers cover all connections and threads. A test
// that must not depend on earlier traffic takes them before and after and compares the difference.
Ads::TransportCounts Counts() {
    return Ads::TransportStats::Instance().Get();
}

class TransportTest : public ::testing::Test {
  protected:
    // SetUp calls this first and then builds the controller from config_, so this is the place for
    // a derived fixture to change settings.
    virtual void Configure(Orvane::Sim::ControllerConfig&) {}

    void SetUp() override {
        Configure(config_);
        controller_ = std::make_unique<VirtualController>(config_);
        // The controller is started before it is asked for its port, and the route has to exist
        // before the first request. Without a route the Net ID would be read as an IPv4 address on
        // port 48898, as RouteTest shows.
        controller_->Start();
        Ads::AddRoute(config_.netId.data(), "127.0.0.1", controller_->Port());
        // The address must carry the same six bytes the route was added for, since the route is
        // looked up by them.
        std::memcpy(address_.netId.b, config_.netId.data(), 6);
        address_.port = 851;
        port_ = AdsPortOpenEx();
        ASSERT_NE(port_, 0);
    }

    void TearDown() override {
        // Closes whatever port_ holds at the end, so a test that closes port_ itself has to put a
        // newly opened one in its place.
        AdsPortCloseEx(port_);
        controller_->Stop();
    }

    // Gets a handle by name in one round trip: the name goes out as write data with its NUL, hence
    // size() + 1, and the four-byte handle comes back as read data.
    long Handle(const std::string& name, std::uint32_t& handle) {
        unsigned long read = 0;
        return AdsSyncReadWriteReqEx2(port_, &address_, ADSIGRP_SYM_HNDBYNAME, 0, sizeof handle,
                                      &handle, name.size() + 1, const_cast<char*>(name.c_str()),
                                      &read);
    }
    // The handle travels as the index offset. Callers that leave out `read` pass null for the
    // count, so these reads also rely on the call accepting that.
    long Read(std::uint32_t handle, void* buffer, unsigned long length,
              unsigned long* read = nullptr) {
        return AdsSyncReadReqEx2(port_, &address_, ADSIGRP_SYM_VALBYHND, handle, length, buffer,
                                 read);
    }
    // Takes the bytes by value, which gives a non-const data pointer for the call and lets tests
    // pass temporaries as well as const records.
    long Write(std::uint32_t handle, Bytes bytes) {
        return AdsSyncWriteReqEx(port_, &address_, ADSIGRP_SYM_VALBYHND, handle, bytes.size(),
                                 bytes.data());
    }
    // Unlike in Read and Write, the offset is 0 and the handle is sent as the four bytes of data.
    long Release(std::uint32_t handle) {
        return AdsSyncWriteReqEx(port_, &address_, ADSIGRP_SYM_RELEASEHND, 0, sizeof handle,
                                 &handle);
    }
    // One complete handle / read / release of the 16-byte command variable.
    long ReadTriple() {
        std::uint32_t handle = 0;
        // Any code but 0 makes the condition true, so the first failing step returns its code and
        // the steps after it are not sent.
        if (const long result = Handle(kAxisCommand, handle)) return result;
        std::array<std::uint8_t, kAxisCommandSize> value{};
        if (const long result = Read(handle, value.data(), value.size())) return result;
        return Release(handle);
    }

    Orvane::Sim::ControllerConfig config_;
    // Created in SetUp and not together with the fixture, because Configure has to run first.
    std::unique_ptr<VirtualController> controller_;
    AmsAddr address_{};
    long port_ = 0;
};

// Takes one handle through its whole life and then compares the journal. The five entries are the
// handle request, the write, the read, the release and the read after the release: that last one
// does reach the controller and is refused there.
TEST_F(TransportTest, HandleWriteReadAndReleaseReachTheController) {
    std::uint32_t handle = 0;
    // Starts at 99 so that the 4 checked below must have been written by the call.
    unsigned long read = 99;
    const std::string name = kAxisCommand;
    ASSERT_EQ(AdsSyncReadWriteReqEx2(port_, &address_, ADSIGRP_SYM_HNDBYNAME, 0, 4, &handle,
                                     name.size() + 1, const_cast<char*>(name.c_str()), &read),
              0);
    EXPECT_EQ(read, 4u);
    EXPECT_NE(handle, 0u);

    const Bytes record{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ASSERT_EQ(Write(handle, record), 0);
    EXPECT_EQ(controller_->ReadSymbol(kAxisCommand), record);

    Bytes value(kAxisCommandSize);
    read = 0;
    ASSERT_EQ(Read(handle, value.data(), value.size(), &read), 0);
    EXPECT_EQ(read, kAxisCommandSize);
    EXPECT_EQ(value, record);

    ASSERT_EQ(Release(handle), 0);
    EXPECT_EQ(Read(handle, value.data(), value.size()), kAdsErrSymbolNotFound);

    const auto journal = controller_->Journal();
    ASSERT_EQ(journal.size(), 5u);
    EXPECT_EQ(journal[0].kind, JournalEntry::Kind::HandleRequest);
    EXPECT_EQ(journal[0].symbol, kAxisCommand);
    EXPECT_EQ(journal[1].kind, JournalEntry::Kind::Write);
    EXPECT_EQ(journal[1].bytes, record);
    EXPECT_EQ(journal[2].kind, JournalEntry::Kind::Read);
    EXPECT_EQ(journal[2].length, kAxisCommandSize);
    EXPECT_EQ(journal[3].kind, JournalEntry::Kind::Release);
    // All five requests shared one connection.
    EXPECT_EQ(controller_->ConnectionCount(), 1u);
}

TEST_F(TransportTest, ConnectionIsNotInheritedByChildProcesses) {
    // A request has to come first: opening a port makes no connection, so before this there would
    // be no socket to look at.
    ASSERT_EQ(ReadTriple(), 0);
    const auto ours = OrvTest::SocketsOnPort(controller_->Port(), OrvTest::SocketEnd::Peer);
    ASSERT_EQ(ours.size(), 1u);
    EXPECT_TRUE(OrvTest::IsCloseOnExec(ours[0]));
}

TEST_F(TransportTest, ReadsTheWholeSystemInfoRecord) {
    const Bytes expected = controller_->ReadSymbol(kSystemInfo);
    // Pinning the size first keeps an empty or resized symbol from turning the comparison below
    // into a check of nothing.
    ASSERT_EQ(expected.size(), 102u);
    std::uint32_t handle = 0;
    ASSERT_EQ(Handle(kSystemInfo, handle), 0);
    Bytes value(expected.size());
    unsigned long read = 0;
    ASSERT_EQ(Read(handle, value.data(), value.size(), &read), 0);
    EXPECT_EQ(read, expected.size());
    EXPECT_EQ(value, expected);
    EXPECT_EQ(Release(handle), 0);
}

TEST_F(TransportTest, ReadsDeviceInfoAndState) {
    char name[17];
    // The fill leaves no NUL in the array, so the one expected in the 17th byte can only come from
    // the call.
    std::memset(name, '#', sizeof name);
    AdsVersion version{};
    ASSERT_EQ(AdsSyncReadDeviceInfoReqEx(port_, &address_, name, &version), 0);
    EXPECT_STREQ(name, "Plc30 App");
    EXPECT_EQ(name[16], '\0');
    EXPECT_EQ(version.version, 3);
    EXPECT_EQ(version.revision, 1);
    EXPECT_EQ(version.build, 4024);

    unsigned short adsState = 0;
    // Starts at 99 because the expected state is 0, which an untouched variable might show by
    // chance.
    unsigned short deviceState = 99;
    ASSERT_EQ(AdsSyncReadStateReqEx(port_, &address_, &adsState, &deviceState), 0);
    EXPECT_EQ(adsState, 5);
    EXPECT_EQ(deviceState, 0);
}

TEST_F(TransportTest, ControllerErrorsComeBackAsTheirCodes) {
    std::uint32_t handle = 0;
    EXPECT_EQ(Handle("Main.machine.noSuchVariable", handle), kAdsErrSymbolNotFound);
    // An error code chosen by the controller must come back unchanged, here 0x711 for a symbol
    // that would otherwise be found.
    controller_->FailSymbol(kSystemInfo, 0x711);
    EXPECT_EQ(Handle(kSystemInfo, handle), 0x711);

    ASSERT_EQ(Handle(kAxisCommand, handle), 0);
    std::array<std::uint8_t, kAxisCommandSize + 1 + 8> buffer{};
    buffer.fill(0xEE);
    unsigned long read = 99;
    // Asks for 17 bytes of a 16-byte variable. Besides the code, the count matters: it goes from
    // 99 to 0, so a failed read never leaves an old count behind for the caller.
    EXPECT_EQ(Read(handle, buffer.data(), kAxisCommandSize + 1, &read), kAdsErrInvalidSize);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(Write(handle, Bytes(kAxisCommandSize + 1)), kAdsErrInvalidSize);
    EXPECT_EQ(AdsSyncReadReqEx2(port_, &address_, 0x1234, 0, 4, buffer.data(), &read),
              kAdsErrServiceNotSupported);
    EXPECT_EQ(Release(handle), 0);
    // The first release used up the handle, so the second one names a handle the controller no
    // longer knows.
    EXPECT_EQ(Release(handle), kAdsErrSymbolNotFound);
}

// Reads 8 of the variable's 16 bytes into a buffer of 12. The last four bytes must keep their 0xEE
// fill, which shows that the length asked for limits what is written.
TEST_F(TransportTest, ShorterReadCountsItsBytesAndStaysInTheBuffer) {
    controller_->WriteSymbol(kAxisCommand,
                             Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    std::uint32_t handle = 0;
    ASSERT_EQ(Handle(kAxisCommand, handle), 0);
    std::array<std::uint8_t, 12> buffer{};
    buffer.fill(0xEE);
    unsigned long read = 0;
    ASSERT_EQ(Read(handle, buffer.data(), 8, &read), 0);
    EXPECT_EQ(read, 8u);
    EXPECT_EQ(buffer,
              (std::array<std::uint8_t, 12>{1, 2, 3, 4, 5, 6, 7, 8, 0xEE, 0xEE, 0xEE, 0xEE}));
    // A null buffer is accepted when the length is 0. With length 4 the same null is refused, as
    // BadArgumentsAreRefusedWithoutSending checks.
    EXPECT_EQ(Read(handle, nullptr, 0, &read), 0);
    EXPECT_EQ(read, 0u);
}

// The same set-up with a controller that answers an overlong read with what it has, where the
// default one refuses it with kAdsErrInvalidSize.
class ShortReadTransportTest : public TransportTest {
  protected:
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        config.shortReadOnOverlong = true;
    }
};

TEST_F(ShortReadTransportTest, OverlongReadDeliversWhatTheControllerHas) {
    std::uint32_t handle = 0;
    ASSERT_EQ(Handle(kAxisCommand, handle), 0);
    std::array<std::uint8_t, 40> buffer{};
    buffer.fill(0xEE);
    unsigned long read = 0;
    // 32 bytes are asked for and 16 exist: the read succeeds, the count tells the caller how much
    // is valid, and the byte right after the data keeps its fill.
    ASSERT_EQ(Read(handle, buffer.data(), 32, &read), 0);
    EXPECT_EQ(read, kAxisCommandSize);
    EXPECT_EQ(buffer[kAxisCommandSize], 0xEE);
}

TEST_F(TransportTest, StalledControllerTimesOutThenAnswersAgain) {
    // Makes the connection first, so that the short timeout below covers a request alone and no
    // connect.
    ASSERT_EQ(ReadTriple(), 0);
    // Short only where the timeout is what is tested: a slow machine must not fail the rest.
    Ads::SetTimeouts(200ms, 1000ms);
    controller_->SetStalled(true);
    const auto before = Counts().timeouts;
    std::uint32_t handle = 0;
    EXPECT_EQ(Handle(kAxisCommand, handle), kAdsErrClientTimeout);
    EXPECT_EQ(Counts().timeouts, before + 1);
    // The stall and the short timeout are both undone before the last check, which then asks only
    // whether the client still works after a timeout.
    controller_->SetStalled(false);
    Ads::SetTimeouts(5000ms, 1000ms);
    EXPECT_EQ(ReadTriple(), 0);
}

// Two threads wait for a stalled controller, each on its own port but over the same connection.
// Closing one port must end its request alone, and the timeout of 60 s is so long that an early
// return can only come from the closing.
TEST_F(TransportTest, ClosingAPortEndsItsRequestInFlightAtOnceAndSparesOtherPorts) {
    Ads::SetTimeouts(60s, 1000ms);  // no request here may end by its timeout
    ASSERT_EQ(ReadTriple(), 0);
    controller_->SetStalled(true);
    // Drops the entries of ReadTriple, so that a journal of size 2 below means exactly the two
    // waiting handle requests.
    controller_->ClearJournal();
    const long closing = AdsPortOpenEx();
    // Each call has its own handle, count and name, so the two threads have only address_ in
    // common.
    const auto handleOn = [this](long port) {
        std::uint32_t handle = 0;
        unsigned long read = 0;
        std::string name = kAxisCommand;
        return AdsSyncReadWriteReqEx2(port, &address_, ADSIGRP_SYM_HNDBYNAME, 0, sizeof handle,
                                      &handle, name.size() + 1, name.data(), &read);
    };
    // A future from std::async waits in its destructor, so even when an ASSERT leaves the test
    // early, the threads end before the locals declared above them go away.
    auto closed = std::async(std::launch::async, handleOn, closing);
    auto spared = std::async(std::launch::async, handleOn, port_);
    // Both requests must have arrived before a port is closed. Otherwise the closing could come
    // before the sending and the test would take another path than the one in its name.
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return controller_->Journal().size() == 2; }));
    ASSERT_EQ(AdsPortCloseEx(closing), 0);
    ASSERT_EQ(closed.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(closed.get(), kAdsErrPortNotOpen);
    // Still waiting after 100 ms means that the closing of the other port did not touch this
    // request.
    EXPECT_EQ(spared.wait_for(100ms), std::future_status::timeout);
    // Only its own port's closing ends the other one.
    ASSERT_EQ(AdsPortCloseEx(port_), 0);
    ASSERT_EQ(spared.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(spared.get(), kAdsErrPortNotOpen);
    controller_->SetStalled(false);
    // ReadTriple and TearDown both use port_, which was closed above.
    port_ = AdsPortOpenEx();
    Ads::SetTimeouts(2000ms, 1000ms);
    EXPECT_EQ(ReadTriple(), 0);  // the connection still serves new requests
}

// Covers the gap between the port check in the ADS calls and the sending. The request is handed to
// the transport directly with a port that is already closed, so the transport itself has to notice
// and refuse it before anything goes out.
TEST_F(TransportTest, RequestOfAPortClosedJustAfterItsCheckFailsAtOnceAndSendsNothing) {
    ASSERT_EQ(ReadTriple(), 0);
    Ads::SetTimeouts(3000ms, 1000ms);  // what such a request waited out, unanswered
    controller_->SetStalled(true);
    controller_->ClearJournal();
    const long closing = AdsPortOpenEx();
    ASSERT_EQ(AdsPortCloseEx(closing), 0);
    // The calls check the port before the transport runs the request; this one runs as a
    // request whose check passed just before the port was closed and swept.
    std::string name = kAxisCommand;
    std::uint32_t handle = 0;
    const auto fields = Ads::EncodeReadWriteFields(ADSIGRP_SYM_HNDBYNAME, 0, sizeof handle,
                                                   static_cast<std::uint32_t>(name.size() + 1));
    // writeData and answer are built from pointers into `name` and `handle`, so both have to stay
    // alive until Execute returns.
    Ads::AdsRequest request;
    request.commandId = Ads::kCommandReadWrite;
    request.fields = fields;
    request.writeData = {reinterpret_cast<const std::uint8_t*>(name.c_str()), name.size() + 1};
    request.answer = {reinterpret_cast<std::uint8_t*>(&handle), sizeof handle};
    // kAdsErrClientTimeout here would mean that the request had been sent to the stalled
    // controller and had waited for an answer.
    EXPECT_EQ(Ads::AdsTransport::Instance().Execute(closing, address_, request),
              kAdsErrPortNotOpen);
    EXPECT_TRUE(controller_->Journal().empty());
    controller_->SetStalled(false);
    EXPECT_EQ(ReadTriple(), 0);  // the open port goes on on the same connection
    EXPECT_EQ(Counts().connectsMade, 1u);
}

TEST_F(TransportTest, LateAnswerIsDroppedAndCounted) {
    ASSERT_EQ(ReadTriple(), 0);
    Ads::SetTimeouts(150ms, 1000ms);
    // The request gives up after 150 ms and its answer is sent after 400, so about 250 ms later a
    // frame arrives that nobody waits for any more.
    controller_->SetAnswerDelay(400ms);
    std::uint32_t handle = 0;
    EXPECT_EQ(Handle(kAxisCommand, handle), kAdsErrClientTimeout);
    controller_->SetAnswerDelay(0ms);
    Ads::SetTimeouts(2000ms, 1000ms);
    // The late answer shows up while later requests read the socket.
    long result = 0;
    // Keeps sending requests until the stray frame has been counted. A failing request also ends
    // the wait, so `result` is checked afterwards to tell the two endings apart.
    EXPECT_TRUE(OrvTest::WaitUntil([&] {
        result = ReadTriple();
        return result != 0 || Counts().unexpectedFrames >= 1;
    }));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Counts().unexpectedFrames, 1u);
    EXPECT_EQ(ReadTriple(), 0);
}

TEST_F(TransportTest, OfflineControllerFailsRequestsAndTheNextOneReconnects) {
    ASSERT_EQ(ReadTriple(), 0);
    controller_->GoOffline();
    // Waits until the controller has let go of the connection, so the next request meets a closed
    // socket and not one still being shut down.
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return controller_->ConnectionCount() == 0; }));
    // The dropped connection is noticed before sending; the new one finds nobody listening.
    EXPECT_EQ(ReadTriple(), kAdsErrHostUnreachable);
    EXPECT_EQ(ReadTriple(), kAdsErrHostUnreachable);
    controller_->GoOnline();
    EXPECT_EQ(ReadTriple(), 0);
    EXPECT_EQ(controller_->ConnectionCount(), 1u);
    // The first connect and the one after GoOnline. The refused attempts in between do not count
    // as made.
    EXPECT_EQ(Counts().connectsMade, 2u);
}

// Here the controller is listening again before the next request. That request has to notice the
// dead connection, make a new one and still succeed, all within the one call.
TEST_F(TransportTest, ConnectionDroppedWhileIdleIsReplacedByTheNextRequest) {
    ASSERT_EQ(ReadTriple(), 0);
    controller_->GoOffline();
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return controller_->ConnectionCount() == 0; }));
    controller_->GoOnline();
    EXPECT_EQ(ReadTriple(), 0);  // a controller restart costs no failed request
    EXPECT_EQ(Counts().connectsMade, 2u);
}

// One way for the controller to answer wrongly and what the client must make of it. The expected
// code also decides whether the test shortens the timeout.
struct MisbehaviourCase {
    Misbehaviour what;
    long result;
    // The counter that must go up by one, as a pointer to member so that one test body can check
    // any of them. Null means there is none to check, as for DropConnection.
    std::uint64_t Ads::TransportCounts::*counter;
};

// GoogleTest finds this function by the type of the argument and uses it in its messages instead
// of printing the raw bytes of the struct.
void PrintTo(const MisbehaviourCase& c, std::ostream* out) {
    *out << "misbehaviour " << static_cast<int>(c.what) << ", result " << c.result;
}

std::string MisbehaviourName(const ::testing::TestParamInfo<MisbehaviourCase>& info) {
    static const char* const kNames[] = {"MalformedFrame", "HugeLength", "WrongInvokeId",
                                         "WrongSender",    "ShortData",  "DropConnection"};
    // The enumerator's number is the index, so the names have to stand in the order of
    // Misbehaviour, and a new enumerator used below needs its own entry. GoogleTest takes only
    // letters, digits and underscores in such names.
    return kNames[static_cast<int>(info.param.what)];
}

class MisbehaviourTest : public TransportTest,
                         public ::testing::WithParamInterface<MisbehaviourCase> {};

// The handle is fetched normally, then the answer to a single read goes wrong. Whatever the fault,
// the count must be 0, the byte behind the 16 requested must keep its fill, and a complete handle,
// read and release must work afterwards.
TEST_P(MisbehaviourTest, FailsOnlyThatRequest) {
    const MisbehaviourCase& c = GetParam();
    std::uint32_t handle = 0;
    ASSERT_EQ(Handle(kAxisCommand, handle), 0);
    // Taken after the handle request, so the difference below belongs to the bad answer alone.
    const auto before = Counts();
    // Short only for the request that must time out; the others are answered, however slowly.
    if (c.result == kAdsErrClientTimeout) Ads::SetTimeouts(300ms, 1000ms);
    controller_->MisbehaveOnce(c.what);
    std::array<std::uint8_t, kAxisCommandSize + 8> buffer{};
    buffer.fill(0xEE);
    unsigned long read = 99;
    EXPECT_EQ(Read(handle, buffer.data(), kAxisCommandSize, &read), c.result);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(buffer[kAxisCommandSize], 0xEE);
    if (c.counter != nullptr) {
        EXPECT_EQ(Counts().*c.counter, before.*c.counter + 1);
    }
    Ads::SetTimeouts(5000ms, 1000ms);
    EXPECT_EQ(ReadTriple(), 0);
}

// A wrong invoke id or sender leaves a readable frame that matches no request, so the read goes on
// waiting and ends with kAdsErrClientTimeout. The other four end it with a code of their own. Bad
// framing is counted against the stream, short data only against the answer.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MisbehaviourTest,
    ::testing::Values(MisbehaviourCase{Misbehaviour::MalformedFrame, kAdsErrInvalidResponse,
                                       &Ads::TransportCounts::brokenStreams},
                      MisbehaviourCase{Misbehaviour::HugeLength, kAdsErrInvalidResponse,
                                       &Ads::TransportCounts::brokenStreams},
                      MisbehaviourCase{Misbehaviour::WrongInvokeId, kAdsErrClientTimeout,
                                       &Ads::TransportCounts::unexpectedFrames},
                      MisbehaviourCase{Misbehaviour::WrongSender, kAdsErrClientTimeout,
                                       &Ads::TransportCounts::mismatchedAnswers},
                      MisbehaviourCase{Misbehaviour::ShortData, kAdsErrInvalidResponse,
                                       &Ads::TransportCounts::malformedAnswers},
                      MisbehaviourCase{Misbehaviour::DropConnection, kAdsErrTcpSend, nullptr}),
    MisbehaviourName);

// Eight threads each fetch, read and release their own variable five times, 120 requests in all
// over one connection. A thread counts a round as good only if each step succeeds and the bytes
// are those of its own variable.
TEST_F(TransportTest, EightThreadsInFlightEachGetTheirOwnAnswer) {
    const std::vector<std::string> names{
        "Main.machine.axisCompCommand",       "Main.machine.axis2DCommand",
        "Main.machine.mAxisCommand",          "Main.machine.alignmentCommand",
        "MAIN.machine.mDeviceControlCommand", "MAIN.machine.mAngleAdjustmentCommandStruct",
        "Main.machine.mProfileCommandStruct", "MAIN.machine.mAnalogOutputControlCommand"};
    std::vector<Bytes> values;
    for (std::size_t i = 0; i < names.size(); ++i) {
        Bytes value = controller_->ReadSymbol(names[i]);
        ASSERT_FALSE(value.empty()) << names[i];
        // Gives each variable its own pattern, cut to one byte. The first bytes are 0, 31, 62 and
        // so on up to 217, so an answer given to the wrong thread is noticed even where two
        // variables have the same length.
        for (std::size_t b = 0; b < value.size(); ++b) value[b] = std::uint8_t(i * 31 + b);
        controller_->WriteSymbol(names[i], value);
        values.push_back(value);
    }
    // Holding each answer back for 20 ms makes requests from different threads overlap instead of
    // running one after the other.
    controller_->SetAnswerDelay(20ms);
    constexpr int kRounds = 5;
    std::vector<int> good(names.size(), 0);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // `i` is captured by value because the loop goes on changing it while the threads run.
        // Each thread writes only its own good[i], so no lock is needed.
        threads.emplace_back([&, i] {
            for (int round = 0; round < kRounds; ++round) {
                std::uint32_t handle = 0;
                Bytes value(values[i].size());
                unsigned long read = 0;
                if (Handle(names[i], handle) == 0 &&
                    Read(handle, value.data(), value.size(), &read) == 0 && read == value.size() &&
                    value == values[i] && Release(handle) == 0) {
                    ++good[i];
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Comparing the whole vector shows in a failure which thread fell short of its five rounds.
    EXPECT_EQ(good, std::vector<int>(names.size(), kRounds));
    EXPECT_EQ(controller_->ConnectionCount(), 1u);
    EXPECT_EQ(Counts().unexpectedFrames + Counts().mismatchedAnswers, 0u);
}

TEST_F(TransportTest, ManyMoreThreadsThanPreparedSlotsEachGetTheirOwnAnswer) {
    // Who gets which answer is the point, not how fast: under wine these 864 requests take
    // seconds, and a thread waiting for a slot may wait longer than the default timeout.
    Ads::SetTimeouts(30000ms, 5000ms);
    controller_->SetAnswerDelay(5ms);
    constexpr int kThreads = 96;
    // All threads add to this single number, unlike the separate elements in the test above, so it
    // has to be atomic.
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            // The comparison adds 1 for a triple that returned 0 and nothing otherwise; 96 threads
            // with 3 rounds each must reach 288.
            for (int round = 0; round < 3; ++round) good += ReadTriple() == 0;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(good.load(), kThreads * 3);
    EXPECT_EQ(controller_->ConnectionCount(), 1u);
    EXPECT_EQ(Counts().unexpectedFrames + Counts().mismatchedAnswers, 0u);
}

TEST_F(TransportTest, RequestsInOneExchangeShareItsDeadline) {
    // Each answer comes within the timeout, but handle and read together do not.
    Ads::SetTimeouts(3000ms, 1000ms);
    controller_->SetAnswerDelay(2000ms);
    controller_->ClearJournal();
    std::uint32_t handle = 0;
    std::array<std::uint8_t, kAxisCommandSize> value{};
    {
        // Until the end of this block the requests share one budget of 3000 ms. The handle takes
        // about 2000 of it and the read's answer would come at about 4000, so the read is cut off
        // although its own wait is shorter than the timeout.
        const Ads::ExchangeDeadline exchange;
        ASSERT_EQ(Handle(kAxisCommand, handle), 0);
        EXPECT_EQ(Read(handle, value.data(), value.size()), kAdsErrClientTimeout);
        // Past the deadline nothing more goes out.
        EXPECT_EQ(Release(handle), kAdsErrClientTimeout);
    }
    using Kind = Orvane::Sim::JournalEntry::Kind;
    const auto journaled = [&](Kind kind) {
        for (const auto& entry : controller_->Journal()) {
            if (entry.kind == kind) return true;
        }
        return false;
    };
    // The read must turn up in the journal: it was really sent and then ran out of time, and was
    // not refused beforehand.
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return journaled(Kind::Read); }));
    // The release inside the exchange must not have reached the controller. That is also why the
    // handle is still valid for the release at the end.
    EXPECT_FALSE(journaled(Kind::Release));
    controller_->SetAnswerDelay(0ms);
    Ads::SetTimeouts(5000ms, 1000ms);
    EXPECT_EQ(Release(handle), 0);  // a request outside the exchange has its own deadline
}

TEST_F(TransportTest, RequestsTimingOutAroundEachOtherNeverCrossAnswers) {
    // Answers arrive right around the timeout, so the reading role changes hands while late
    // answers for requests that already gave up keep coming in.
    const std::vector<std::string> names{
        "Main.machine.axisCompCommand", "Main.machine.axis2DCommand",
        "MAIN.machine.mDeviceControlCommand", "MAIN.machine.mAnalogOutputControlCommand"};
    std::vector<std::uint32_t> handles;
    std::vector<Bytes> values;
    for (std::size_t i = 0; i < names.size(); ++i) {
        Bytes value = controller_->ReadSymbol(names[i]);
        // The records start with 1, 18, 35 and 52. The + 1 keeps the first one from starting with
        // zero, so a buffer still zero-filled after a reported success does not pass as data.
        for (std::size_t b = 0; b < value.size(); ++b) value[b] = std::uint8_t(i * 17 + b + 1);
        controller_->WriteSymbol(names[i], value);
        values.push_back(value);
        std::uint32_t handle = 0;
        ASSERT_EQ(Handle(names[i], handle), 0);
        handles.push_back(handle);
    }
    // Shortened only after the handles have been fetched, because those requests must not fail.
    // With answers at about 28 ms and the limit at 30 ms, each read may end either way.
    Ads::SetTimeouts(30ms, 1000ms);
    controller_->SetAnswerDelay(28ms);
    constexpr int kThreads = 12;
    constexpr int kRounds = 15;
    std::vector<int> wrong(kThreads, 0);
    std::vector<int> unexpectedCode(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Twelve threads share four variables: threads 1, 5 and 9 read the same one, their
            // neighbours others. Crossed answers between variables then show up as wrong bytes.
            const std::size_t i = t % names.size();
            for (int round = 0; round < kRounds; ++round) {
                Bytes value(values[i].size());
                unsigned long read = 0;
                const long result = Read(handles[i], value.data(), value.size(), &read);
                // A timeout is an accepted outcome in this test. Only a success with the wrong
                // length or bytes counts as wrong, and codes other than the timeout are counted
                // separately below.
                if (result == 0 && (read != value.size() || value != values[i])) ++wrong[t];
                if (result != 0 && result != kAdsErrClientTimeout) ++unexpectedCode[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // How many reads time out depends on the machine, so the numbers go into the test report and
    // are not checked.
    RecordProperty("timeouts", std::to_string(Counts().timeouts));
    RecordProperty("lateAnswers", std::to_string(Counts().unexpectedFrames));
    EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
    EXPECT_EQ(unexpectedCode, std::vector<int>(kThreads, 0));
    controller_->SetAnswerDelay(0ms);
    Ads::SetTimeouts(2000ms, 1000ms);
    EXPECT_EQ(ReadTriple(), 0);
}

TEST_F(TransportTest, BrokenStreamFailsEveryRequestInFlightAtOnce) {
    // The delay gives the four requests time to be in flight together before the answer with the
    // huge length breaks the stream they share.
    controller_->SetAnswerDelay(100ms);
    controller_->MisbehaveOnce(Misbehaviour::HugeLength);
    constexpr int kThreads = 4;
    // -1 is not among the accepted results, so an element that no thread has filled in would fail
    // the check.
    std::vector<long> results(kThreads, -1);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            unsigned short state = 0;
            // Both outputs go to the same variable, since only the returned code is of interest.
            results[i] = AdsSyncReadStateReqEx(port_, &address_, &state, &state);
        });
    }
    for (auto& thread : threads) thread.join();
    // With the default 5 s timeout, a request left hanging would show up as 0x745.
    int failed = 0;
    for (const long result : results) {
        // Success is accepted too, because a thread that starts late may send its request after
        // the break, on a new connection. The check after the loop makes sure that at least one
        // request was hit.
        EXPECT_TRUE(result == kAdsErrInvalidResponse || result == 0) << result;
        failed += result == kAdsErrInvalidResponse;
    }
    EXPECT_GE(failed, 1);
    controller_->SetAnswerDelay(0ms);
    EXPECT_EQ(ReadTriple(), 0);
}

TEST_F(TransportTest, PortsAreDistinctAndClosedPortsRefuseEverything) {
    std::vector<long> ports{port_};
    for (int i = 0; i < 4; ++i) ports.push_back(AdsPortOpenEx());
    for (std::size_t i = 0; i < ports.size(); ++i) {
        EXPECT_GE(ports[i], 32768);
        EXPECT_LE(ports[i], 65535);
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(ports[i], ports[j]);
    }
    // None of these is an open port: 851 is the controller's number and not one from
    // AdsPortOpenEx, and 32767 and 65536 lie just outside the range checked above.
    for (const long unknown : {0L, -1L, 1L, 851L, 32767L, 65536L, OrvTest::CutsToLong(0x8000)}) {
        EXPECT_EQ(AdsPortCloseEx(unknown), kAdsErrPortNotOpen) << unknown;
    }
    const long closed = ports.back();
    ASSERT_EQ(AdsPortCloseEx(closed), 0);
    EXPECT_EQ(AdsPortCloseEx(closed), kAdsErrPortNotOpen);

    std::uint32_t value = 0;
    unsigned long read = 99;
    unsigned short state = 0;
    char name[17];
    AdsVersion version{};
    // Each kind of call is tried with each bad port. The address is valid, so the port is the only
    // reason to refuse, and the count is set from 99 to 0 even though nothing was sent.
    for (const long port : {closed, 0L, OrvTest::CutsToLong(0x8000)}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(AdsSyncReadReqEx2(port, &address_, 0xF005, 0, 4, &value, &read),
                  kAdsErrPortNotOpen);
        EXPECT_EQ(read, 0u);
        EXPECT_EQ(AdsSyncWriteReqEx(port, &address_, 0xF005, 0, 4, &value), kAdsErrPortNotOpen);
        EXPECT_EQ(AdsSyncReadWriteReqEx2(port, &address_, 0xF003, 0, 4, &value, 4, &value, &read),
                  kAdsErrPortNotOpen);
        EXPECT_EQ(AdsSyncReadStateReqEx(port, &address_, &state, &state), kAdsErrPortNotOpen);
        EXPECT_EQ(AdsSyncReadDeviceInfoReqEx(port, &address_, name, &version), kAdsErrPortNotOpen);
    }
    EXPECT_TRUE(controller_->Journal().empty());
    EXPECT_EQ(controller_->ConnectionCount(), 0u);  // opening and closing ports sends nothing
    // Closes ports[1] to ports[3]. The first is port_, which TearDown closes, and the last was
    // closed above.
    for (std::size_t i = 1; i + 1 < ports.size(); ++i) EXPECT_EQ(AdsPortCloseEx(ports[i]), 0);
}

// Like the link: a static object that still closes its port (and here even sends) while
// the process runs its static destructors.
struct CloserAtExit {
    long port = 0;
    AmsAddr address{};
    ~CloserAtExit() {
        unsigned short state = 0;
        // The result is ignored: during exit the request may well fail, and what matters is that
        // the call returns.
        AdsSyncReadStateReqEx(port, &address, &state, &state);
        // _Exit ends the process at once without running further destructors, which calling exit
        // again from inside a static destructor could not do properly. Code 3 then tells the
        // parent that the port did not close.
        if (AdsPortCloseEx(port) != 0) std::_Exit(3);
    }
};

TEST_F(TransportTest, ExitWithOpenConnectionAndPortIsClean) {
    // In this style GoogleTest starts the test program anew for the child instead of only forking,
    // which matters because the process already has threads running. The child goes through SetUp
    // itself and has its own controller and connection.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs the static destructors and with them ~CloserAtExit while the connection is
    // still open. The exit code tells how it went: 0 is a clean end, 2 a request that failed
    // beforehand, 3 a port that could not be closed.
    EXPECT_EXIT(
        {
            static CloserAtExit closer;
            closer.port = AdsPortOpenEx();
            closer.address = address_;
            if (ReadTriple() != 0) std::_Exit(2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Opens ports until none is left. Numbers 32768 to 65535 make 32768 ports, and the first and last
// values checked here need a counter still at its start and no port open.
TEST(PortTableTest, WrapsAroundSkippingOpenPortsAndRunsOutCleanly) {
    std::vector<long> ports;
    // 0 means that no port is free, which ends the loop; it is not added to the list.
    for (long port; (port = AdsPortOpenEx()) != 0;) ports.push_back(port);
    ASSERT_EQ(ports.size(), 32768u);
    EXPECT_EQ(ports.front(), 32768);
    EXPECT_EQ(ports.back(), 65535);
    // The higher number is closed first, yet 33000 is handed out first below, so the order comes
    // from counting upwards and not from the order of closing.
    ASSERT_EQ(AdsPortCloseEx(40000), 0);
    ASSERT_EQ(AdsPortCloseEx(33000), 0);
    EXPECT_EQ(AdsPortOpenEx(), 33000);  // the counter wrapped; 32768.. are still open
    EXPECT_EQ(AdsPortOpenEx(), 40000);
    EXPECT_EQ(AdsPortOpenEx(), 0);
    // 33000 and 40000 were opened again above, so each number in the list is open once and closes
    // with 0.
    for (const long port : ports) EXPECT_EQ(AdsPortCloseEx(port), 0);
}

TEST_F(TransportTest, BadArgumentsAreRefusedWithoutSending) {
    std::uint32_t value = 0;
    unsigned long read = 99;
    unsigned short state = 0;
    char name[17];
    AdsVersion version{};
    // 64 MiB, although only a four-byte variable stands behind the pointer. The length must be
    // refused before the buffer is touched.
    constexpr unsigned long kHuge = 64UL * 1024 * 1024;
    struct Case {
        const char* what;
        long result;
        long call;
    };
    AmsAddr* address = &address_;
    // The calls run while this list is being built, in the order written, and each row keeps the
    // returned code beside the expected one. The comparison follows in the loop below.
    std::vector<Case> cases{
        {"read, no address", kAdsErrClientNoAmsAddr,
         AdsSyncReadReqEx2(port_, nullptr, 0xF005, 0, 4, &value, &read)},
        {"write, no address", kAdsErrClientNoAmsAddr,
         AdsSyncWriteReqEx(port_, nullptr, 0xF005, 0, 4, &value)},
        {"readwrite, no address", kAdsErrClientNoAmsAddr,
         AdsSyncReadWriteReqEx2(port_, nullptr, 0xF003, 0, 4, &value, 4, &value, &read)},
        {"state, no address", kAdsErrClientNoAmsAddr,
         AdsSyncReadStateReqEx(port_, nullptr, &state, &state)},
        {"device info, no address", kAdsErrClientNoAmsAddr,
         AdsSyncReadDeviceInfoReqEx(port_, nullptr, name, &version)},
        {"read into null", kAdsErrClientInvalidParameter,
         AdsSyncReadReqEx2(port_, address, 0xF005, 0, 4, nullptr, &read)},
        {"write from null", kAdsErrClientInvalidParameter,
         AdsSyncWriteReqEx(port_, address, 0xF005, 0, 4, nullptr)},
        {"readwrite into null", kAdsErrClientInvalidParameter,
         AdsSyncReadWriteReqEx2(port_, address, 0xF003, 0, 4, nullptr, 4, &value, &read)},
        {"readwrite from null", kAdsErrClientInvalidParameter,
         AdsSyncReadWriteReqEx2(port_, address, 0xF003, 0, 4, &value, 4, nullptr, &read)},
        {"read length beyond any frame", kAdsErrClientInvalidParameter,
         AdsSyncReadReqEx2(port_, address, 0xF005, 0, kHuge, &value, &read)},
        {"write length beyond any frame", kAdsErrClientInvalidParameter,
         AdsSyncWriteReqEx(port_, address, 0xF005, 0, kHuge, &value)},
        {"state into null", kAdsErrClientInvalidParameter,
         AdsSyncReadStateReqEx(port_, address, nullptr, &state)},
        {"device state into null", kAdsErrClientInvalidParameter,
         AdsSyncReadStateReqEx(port_, address, &state, nullptr)},
        {"device name into null", kAdsErrClientInvalidParameter,
         AdsSyncReadDeviceInfoReqEx(port_, address, nullptr, &version)},
        {"version into null", kAdsErrClientInvalidParameter,
         AdsSyncReadDeviceInfoReqEx(port_, address, name, nullptr)},
    };
    // The ADS protocol carries these numbers in 32 bits. Where unsigned long is wider, a plain
    // cast would turn 0x10000F005 into 0xF005 and send a request for something else, so such
    // values have to be refused instead.
    if constexpr (sizeof(unsigned long) > 4) {  // 32 bits on Windows: nothing lies beyond
        const unsigned long kBeyondU32 = OrvTest::CutsTo(0);
        cases.insert(cases.end(),
                     {{"group beyond 32 bits", kAdsErrClientInvalidParameter,
                       AdsSyncReadReqEx2(port_, address, kBeyondU32 + 0xF005, 0, 4, &value, &read)},
                      {"offset beyond 32 bits", kAdsErrClientInvalidParameter,
                       AdsSyncWriteReqEx(port_, address, 0xF005, kBeyondU32, 4, &value)},
                      {"read length beyond 32 bits", kAdsErrClientInvalidParameter,
                       AdsSyncReadReqEx2(port_, address, 0xF005, 0, kBeyondU32 + 4, &value, &read)},
                      {"readwrite lengths beyond 32 bits", kAdsErrClientInvalidParameter,
                       AdsSyncReadWriteReqEx2(port_, address, 0xF003, 0, 4, &value, kBeyondU32 + 4,
                                              &value, &read)}});
    }
    for (const Case& c : cases) EXPECT_EQ(c.call, c.result) << c.what;
    EXPECT_EQ(read, 0u);
    // With the journal empty and no connection made, the refusals came from the client itself
    // before it touched the network.
    EXPECT_TRUE(controller_->Journal().empty());
    EXPECT_EQ(controller_->ConnectionCount(), 0u);
}

TEST(RouteTest, NetIdWithoutRouteGoesToItsIpv4AddressOnThePortOfAmsTcp) {
    const Ads::NetId netId{127, 0, 0, 1, 3, 4};
    auto& config = Ads::TransportConfig::Instance();
    EXPECT_EQ(config.Resolve(netId), (Ads::Endpoint{"127.0.0.1", 48898, false, nullptr}));
    // The default host is made of the first four of the six bytes; the last two play no part in
    // it.
    EXPECT_EQ(Ads::DefaultEndpoint({192, 168, 10, 250, 1, 1}),
              (Ads::Endpoint{"192.168.10.250", 48898, false, nullptr}));
    Ads::AddRoute(netId.data(), "localhost", 12345);
    EXPECT_EQ(config.Resolve(netId), (Ads::Endpoint{"localhost", 12345, false, nullptr}));
    // A second route for the same Net ID replaces the first, and without a port the default 48898
    // applies again instead of the earlier 12345.
    Ads::AddRoute(netId.data(), "127.0.0.2");
    EXPECT_EQ(config.Resolve(netId), (Ads::Endpoint{"127.0.0.2", 48898, false, nullptr}));
    // Removing the route brings the default endpoint back; the Net ID can still be resolved.
    Ads::RemoveRoute(netId.data());
    EXPECT_EQ(config.Resolve(netId), (Ads::Endpoint{"127.0.0.1", 48898, false, nullptr}));
}

TEST(RouteTest, RefusedConnectionGivesHostUnreachable) {
    std::uint16_t closedPort = 0;
    {
        asio::io_context io;
        // Port 0 lets the system pick a free port. The acceptor closes at the end of this block,
        // which leaves a number nobody listens on, so the connect is refused.
        asio::ip::tcp::acceptor acceptor(
            io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        closedPort = acceptor.local_endpoint().port();
    }
    const unsigned char netId[6] = {127, 0, 0, 1, 9, 9};
    Ads::AddRoute(netId, "127.0.0.1", closedPort);
    AmsAddr address{};
    std::memcpy(address.netId.b, netId, 6);
    address.port = 851;
    const long port = AdsPortOpenEx();
    unsigned short state = 0;
    EXPECT_EQ(AdsSyncReadStateReqEx(port, &address, &state, &state), kAdsErrHostUnreachable);
    EXPECT_EQ(Counts().connectsFailed, 1u);
    EXPECT_EQ(AdsSyncReadStateReqEx(port, &address, &state, &state), kAdsErrHostUnreachable);
    EXPECT_EQ(Counts().connectsFailed, 2u);  // each request tries again
    EXPECT_EQ(AdsPortCloseEx(port), 0);
}

// A listener whose accept queue is full drops further SYNs, so a connect to it just hangs.
class HangingListener {
  public:
    // Listens with the smallest queue and then starts eight connects of its own that are never
    // accepted, so the queue is full before a test connects.
    HangingListener() {
        const asio::ip::tcp::endpoint listening(asio::ip::make_address("127.0.0.1"), 0);
        acceptor_.open(listening.protocol());
        acceptor_.bind(listening);
        acceptor_.listen(0);
        for (int i = 0; i < 8; ++i) {
            // Started at once, never completed: io is not run.
            auto filler = std::make_unique<asio::ip::tcp::socket>(io_);
            filler->async_connect(acceptor_.local_endpoint(), [](const asio::error_code&) {});
            // The sockets are kept because destroying one would close it and give up its connect.
            fillers_.push_back(std::move(filler));
        }
    }
    // Routes `netId` here; its controller's address.
    AmsAddr Route(const unsigned char (&netId)[6]) const {
        Ads::AddRoute(netId, "127.0.0.1", acceptor_.local_endpoint().port());
        AmsAddr address{};
        std::memcpy(address.netId.b, netId, 6);
        address.port = 851;
        return address;
    }

  private:
    // Declared first so that it is destroyed last: the acceptor and the sockets need their
    // io_context for as long as they exist.
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_{io_};
    std::vector<std::unique_ptr<asio::ip::tcp::socket>> fillers_;
};

TEST(RouteTest, ConnectThatTakesTooLongGivesHostUnreachable) {
    const HangingListener listener;
    AmsAddr address = listener.Route({127, 0, 0, 1, 8, 8});
    // The second value limits the connect. With 200 ms against 2000 for the request, the connect
    // gives up first, and the code is kAdsErrHostUnreachable and not a timeout.
    Ads::SetTimeouts(2000ms, 200ms);
    const long port = AdsPortOpenEx();
    unsigned short state = 0;
    EXPECT_EQ(AdsSyncReadStateReqEx(port, &address, &state, &state), kAdsErrHostUnreachable);
    EXPECT_EQ(Counts().connectsFailed, 1u);
    EXPECT_EQ(AdsPortCloseEx(port), 0);
}

// Two requests on two ports need the same connection while its connect hangs. Closing one port
// must release its request right away, while the other runs on to its own end.
TEST(RouteTest, RequestWaitingForAnotherPortsConnectEndsWhenItsPortCloses) {
    const HangingListener listener;
    AmsAddr address = listener.Route({127, 0, 0, 1, 8, 9});
    Ads::SetTimeouts(2000ms, 3000ms);
    const auto readStateOn = [&address](long port) {
        unsigned short state = 0;
        return AdsSyncReadStateReqEx(port, &address, &state, &state);
    };
    const long connecting = AdsPortOpenEx();
    const long closing = AdsPortOpenEx();
    auto first = std::async(std::launch::async, readStateOn, connecting);
    auto waiting = std::async(std::launch::async, readStateOn, closing);
    std::this_thread::sleep_for(200ms);  // both inside the transport, one connecting
    ASSERT_EQ(AdsPortCloseEx(closing), 0);
    EXPECT_EQ(waiting.get(), kAdsErrPortNotOpen);
    EXPECT_EQ(first.get(), kAdsErrHostUnreachable);
    // One failed connect for two requests: the second waited for the connect already under way and
    // did not start its own.
    EXPECT_EQ(Counts().connectsFailed, 1u);
    EXPECT_EQ(AdsPortCloseEx(connecting), 0);
}

// Base for tests that look at raw frames. Serve starts a server with a script that gets each
// request and returns the bytes to send back; a test with its own server calls RouteTo alone.
class WireTest : public ::testing::Test {
  protected:
    void Serve(ScriptedServer::Script script) {
        server_ = std::make_unique<ScriptedServer>(std::move(script));
        RouteTo(server_->Port());
    }
    // Adds the route, fills in the address and opens the port that TearDown closes, so it has to
    // run before a request is sent.
    void RouteTo(std::uint16_t tcpPort) {
        Ads::AddRoute(netId_, "127.0.0.1", tcpPort);
        std::memcpy(address_.netId.b, netId_, 6);
        address_.port = 851;
        port_ = AdsPortOpenEx();
    }
    void TearDown() override { AdsPortCloseEx(port_); }

    const unsigned char netId_[6] = {172, 16, 17, 10, 1, 1};
    std::unique_ptr<ScriptedServer> server_;
    AmsAddr address_{};
    long port_ = 0;
};

// Compares one request byte for byte. It has 38 bytes of head, 16 bytes for the four fields and 24
// for the name, which is 23 characters and its NUL.
TEST_F(WireTest, HandleRequestGoesOutAsDocumented) {
    Serve([](const Bytes& request) {
        return AnswerTo(request, DataAnswer(0, {0x78, 0x56, 0x34, 0x12}));
    });
    const char name[] = "Main.machine.systemInfo";
    std::uint32_t handle = 0;
    unsigned long read = 0;
    ASSERT_EQ(AdsSyncReadWriteReqEx2(port_, &address_, 0xF003, 0, 4, &handle, sizeof name,
                                     const_cast<char*>(name), &read),
              0);
    // The script answers with 78 56 34 12, lowest byte first, which makes 0x12345678.
    EXPECT_EQ(handle, 0x12345678u);
    EXPECT_EQ(read, 4u);
    const auto requests = server_->Requests();
    ASSERT_EQ(requests.size(), 1u);
    const Bytes& r = requests[0];
    ASSERT_EQ(r.size(), 38u + 16u + 24u);
    // 72 is the length after the first six bytes: 32 + 16 + 24. Then come the target Net ID and
    // port, 0x53 0x03 being 851, the source Net ID and port, command 9, flags 4, the data length
    // 16 + 24 = 40 and an error code of 0.
    Bytes expectedHead{0,
                       0,
                       72,
                       0,
                       0,
                       0,
                       172,
                       16,
                       17,
                       10,
                       1,
                       1,
                       0x53,
                       0x03,
                       127,
                       0,
                       0,
                       1,
                       1,
                       1,
                       std::uint8_t(port_),
                       std::uint8_t(port_ >> 8),
                       9,
                       0,
                       4,
                       0,
                       40,
                       0,
                       0,
                       0,
                       0,
                       0,
                       0,
                       0};
    // Stops before the invoke id at offset 34, whose value is not fixed; it only has to differ
    // from 0.
    EXPECT_EQ(Bytes(r.begin(), r.begin() + 34), expectedHead);
    EXPECT_NE(GetU32(r, 34), 0u);  // invoke id
    EXPECT_EQ(GetU32(r, 38), 0xF003u);
    EXPECT_EQ(GetU32(r, 42), 0u);
    EXPECT_EQ(GetU32(r, 46), 4u);
    EXPECT_EQ(GetU32(r, 50), 24u);
    EXPECT_EQ(std::string(r.begin() + 54, r.end()), std::string(name, sizeof name));
}

TEST_F(WireTest, SourceIsTheConfiguredLocalNetIdAndInvokeIdsDiffer) {
    const unsigned char local[6] = {10, 1, 2, 3, 4, 5};
    // Set before the first request, as the source Net ID is expected in bytes 14 to 19 of each
    // frame.
    Ads::SetLocalNetId(local);
    Serve([](const Bytes& request) { return AnswerTo(request, {0, 0, 0, 0}); });
    std::uint32_t handle = 7;
    ASSERT_EQ(AdsSyncWriteReqEx(port_, &address_, 0xF006, 0, 4, &handle), 0);
    ASSERT_EQ(AdsSyncWriteReqEx(port_, &address_, 0xF006, 0, 4, &handle), 0);
    const auto requests = server_->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(Bytes(requests[0].begin() + 14, requests[0].begin() + 20), Bytes(local, local + 6));
    // Two requests with the same content still need different invoke ids, since an answer is
    // matched to its request by that number.
    EXPECT_NE(GetU32(requests[0], 34), GetU32(requests[1], 34));
}

// Sends six frames that must not be taken for the answer, followed by the real one, all as one
// block of bytes. Each stray starts as a correct answer and is changed only in its head, so the
// client has to look at that part to turn it down.
TEST_F(WireTest, FramesForOthersAreSkippedBeforeTheRealAnswer) {
    Serve([](const Bytes& request) {
        Bytes notification = AnswerTo(request, {0, 0, 0, 0});
        notification[20] = 0x10;  // target port 10000
        notification[21] = 0x27;
        Bytes unflagged = AnswerTo(request, {0, 0, 0, 0});
        // 0x04 is what the request itself carries, so the frame no longer counts as a response.
        unflagged[24] = 0x04;
        Bytes otherCommand = AnswerTo(request, {0, 0, 0, 0});
        otherCommand[22] = 8;
        Bytes otherNetId = AnswerTo(request, {0, 0, 0, 0});
        otherNetId[11] ^= 0x01;  // target Net ID, right port
        Bytes otherSource = AnswerTo(request, {0, 0, 0, 0});
        // Bytes 20 and 21 hold the port the answer comes from; 0x53 becomes 0x52, which makes
        // 0x0352, or 850.
        otherSource[20] ^= 0x01;  // source port 850
        Bytes stranger = AnswerTo(request, {0, 0, 0, 0});
        // This frame is right in all but its invoke id, so it is counted under unexpectedFrames
        // and not with the mismatched ones.
        PutU32(stranger, 34, 0x7FFFFFFF);
        // Six bytes come back for the four asked for. The client must keep four, report four and
        // leave the rest of the buffer alone.
        Bytes answer = DataAnswer(0, {1, 2, 3, 4, 5, 6});  // more than asked
        Bytes all;
        for (const Bytes* frame :
             {&notification, &unflagged, &otherCommand, &otherNetId, &otherSource, &stranger}) {
            all.insert(all.end(), frame->begin(), frame->end());
        }
        const Bytes real = AnswerTo(request, answer);
        all.insert(all.end(), real.begin(), real.end());
        return all;
    });
    std::array<std::uint8_t, 8> buffer{};
    buffer.fill(0xEE);
    unsigned long read = 0;
    ASSERT_EQ(AdsSyncReadReqEx2(port_, &address_, 0xF005, 1, 4, buffer.data(), &read), 0);
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 0xEE, 0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(Counts().mismatchedAnswers, 5u);
    EXPECT_EQ(Counts().unexpectedFrames, 1u);
}

// The largest write request, sent with a request timeout of `timeout` to a peer that does
// not read: it holds the connection's write turn until the peer reads or the timeout ends.
class StuckWrite {
  public:
    // The timeout is set before the thread starts, so the big write runs with it. A test may set
    // another one once the write is on its way, and only later requests use that.
    StuckWrite(long port, AmsAddr address, std::chrono::milliseconds timeout) {
        Ads::SetTimeouts(timeout, 1000ms);
        thread_ = std::thread([this, port, address]() mutable {
            Bytes record(Ads::kMaxWriteLength);
            result_ = AdsSyncWriteReqEx(port, &address, 0xF005, 1, record.size(), record.data());
            // Set after result_ has been written. Done() only says that the call has returned; the
            // result itself is read through Join.
            done_ = true;
        });
    }
    // Destroying a std::thread that is still joinable would end the process, so the destructor
    // joins when a test leaves early.
    ~StuckWrite() { Join(); }
    bool Done() const { return done_; }
    long Join() {
        // The check allows a second call, so the destructor can follow a test that has already
        // joined.
        if (thread_.joinable()) thread_.join();
        return result_;
    }

  private:
    std::atomic<bool> done_{false};
    long result_ = 0;
    std::thread thread_;
};

// Fixture for requests that queue behind a write that cannot finish, because the server does not
// read until StartReading is called.
class WriteTurnTest : public WireTest {
  protected:
    void SetUp() override { RouteTo(server_.Port()); }
    // The big write is on the wire (and holds the turn) once the server sees its bytes.
    bool StartStuckWrite(std::chrono::milliseconds timeout) {
        big_.emplace(port_, address_, timeout);
        return OrvTest::WaitUntil([&] { return server_.Waiting() > 0; });
    }
    long SmallWrite() {
        std::uint32_t value = 0;
        return AdsSyncWriteReqEx(port_, &address_, 0xF005, 1, sizeof value, &value);
    }

    static constexpr std::size_t kWriteFrameSize = 38 + 12;  // frame head, the write's fields
    SilentServer server_;
    // Declared after server_ and so destroyed before it: the writing thread is joined while its
    // peer still exists.
    std::optional<StuckWrite> big_;
};

TEST_F(WriteTurnTest, RequestBehindAStuckWriteGivesUpAtItsOwnDeadline) {
    ASSERT_TRUE(StartStuckWrite(3000ms));
    // Applies to the small write only. It has to give up after 200 ms although the write in front
    // of it may go on for 3000.
    Ads::SetTimeouts(200ms, 1000ms);
    EXPECT_EQ(SmallWrite(), kAdsErrClientTimeout);
    EXPECT_FALSE(big_->Done());               // it did not wait for the stuck write to give up
    EXPECT_EQ(big_->Join(), kAdsErrTcpSend);  // a frame cut short breaks the connection
}

TEST_F(WriteTurnTest, RequestBehindAStuckWriteEndsUnsentWhenItsPortCloses) {
    ASSERT_TRUE(StartStuckWrite(3000ms));
    // A port of its own, so that closing it ends the small request and leaves the big write on
    // port_ alone.
    const long closing = AdsPortOpenEx();
    auto small = std::async(std::launch::async, [&] {
        std::uint32_t value = 0;
        return AdsSyncWriteReqEx(closing, &address_, 0xF005, 1, sizeof value, &value);
    });
    std::this_thread::sleep_for(200ms);  // waiting for its turn, well short of its timeout
    ASSERT_EQ(AdsPortCloseEx(closing), 0);
    EXPECT_EQ(small.get(), kAdsErrPortNotOpen);
    EXPECT_FALSE(big_->Done());  // it did not wait for the stuck write to give up
    server_.StartReading();
    const std::size_t big = kWriteFrameSize + Ads::kMaxWriteLength;
    // Waits for at least the big frame, 50 bytes plus its data. The exact count is checked after
    // Join, where bytes of the small request would show as too many.
    EXPECT_TRUE(OrvTest::WaitUntil([&] { return server_.Received() >= big; }))
        << server_.Received() << " of " << big << " bytes";
    EXPECT_EQ(big_->Join(), kAdsErrClientTimeout);  // sent whole, never answered
    EXPECT_EQ(server_.Received(), big);             // nothing of the small one
}

TEST_F(WriteTurnTest, RequestBehindASlowWriteGoesOutWhenThatWriteEnds) {
    ASSERT_TRUE(StartStuckWrite(2000ms));
    // Longer than the big write's: however slowly a loaded machine moves its bytes once the
    // server reads, that write ends (sent whole) before the small request's deadline. A
    // waiter that is never woken gives up untouched at that deadline, and the check fails.
    Ads::SetTimeouts(3000ms, 1000ms);
    std::thread small([&] { (void)SmallWrite(); });  // never answered: what counts is it went out
    // Long enough for the small request to be waiting for its turn, well short of its timeout.
    std::this_thread::sleep_for(200ms);
    server_.StartReading();
    // Both frames whole: 50 bytes plus the largest data, and 50 plus the 4 bytes of the small
    // write. Reaching exactly this sum means that the small one went out after the big one.
    const std::size_t both = kWriteFrameSize + Ads::kMaxWriteLength + kWriteFrameSize + 4;
    EXPECT_TRUE(OrvTest::WaitUntil([&] { return server_.Received() == both; }))
        << server_.Received() << " of " << both << " bytes";
    small.join();
    EXPECT_EQ(big_->Join(), kAdsErrClientTimeout);  // sent whole, never answered
}

TEST_F(WireTest, EndlessStrayFramesDoNotHoldARequestPastItsTimeout) {
    // Sends frames without end that answer no request. The client finds data to read the whole
    // time, so it has to check its deadline between frames and not only when the socket is quiet.
    FloodServer server;
    RouteTo(server.Port());
    // Long enough for the flood to have begun on a slow machine, well short of its 60 s.
    Ads::SetTimeouts(1000ms, 1000ms);
    unsigned short state = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(AdsSyncReadStateReqEx(port_, &address_, &state, &state), kAdsErrClientTimeout);
    // Not a speed target: a reader that ignores its deadline while data keeps coming returns
    // only when the flood pauses, which may take any time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
    EXPECT_TRUE(server.Flooding());  // it gave up while frames were still coming
    // Shows that the frames were read and dropped as strays; a timeout in front of a silent server
    // would leave the count at 0.
    EXPECT_GT(Counts().unexpectedFrames, 0u);
}

TEST_F(WireTest, HeaderErrorWinsOverThePayload) {
    // The frame carries error 0x6 in its head, while its payload reports success with four bytes
    // of data. The head decides: its code is returned, the count is 0 and no data reaches the
    // buffer.
    Serve([](const Bytes& request) { return AnswerTo(request, DataAnswer(0, {1, 2, 3, 4}), 0x6); });
    std::array<std::uint8_t, 4> buffer{};
    unsigned long read = 99;
    EXPECT_EQ(AdsSyncReadReqEx2(port_, &address_, 0xF005, 1, 4, buffer.data(), &read), 0x6);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{}));
}

}  // namespace
