// The controller's device notifications as a raw client sees them: the frames it pushes (on
// change, cyclic, gathered per max delay), the requests it refuses, its limits per
// connection and that it forgets a closed connection's notifications.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "sim/SimFixture.h"
#include "sim/VariableNames.h"
#include "sim/core/NotificationBoard.h"

namespace {

using namespace std::chrono_literals;
using Orvane::Sim::Variables::kAnalogOutputs;
using OrvTest::AmsReply;
using OrvTest::AmsTestClient;
using Bytes = std::vector<std::uint8_t>;

// Values of the mode field in an add request. A cyclic notification sends a sample each cycle; an
// on-change one sends the value once and then only when it differs.
constexpr std::uint32_t kCyclic = 3;
constexpr std::uint32_t kOnChange = 4;
// The unit of the cycle and max delay fields, so 2 * kMillisecond goes out as 20000.
constexpr std::uint32_t kMillisecond = 10'000;  // in 100 ns

// One value out of a frame. The time belongs to the enclosing stamp and is copied into each of its
// samples.
struct Sample {
    std::uint64_t time;
    std::uint32_t handle;
    Bytes value;
};

// The samples of a notification frame's data, stamp by stamp.
std::vector<std::vector<Sample>> Stamps(const AmsReply& frame) {
    std::vector<std::vector<Sample>> stamps;
    // The data opens with a 32-bit length and a 32-bit stamp count, so the first stamp starts at
    // 8. A stamp is a 64-bit time and a sample count, 12 bytes, followed by its samples. One stamp
    // with one 8-byte value thus takes 8 + 12 + 8 + 8 = 36 bytes.
    std::size_t at = 8;
    for (std::uint32_t s = 0; s < frame.U32(4); ++s) {
        // The time comes as two halves, low half first. The high half is widened before the shift,
        // since shifting a 32-bit value by 32 is undefined.
        const std::uint64_t time = frame.U32(at) | std::uint64_t{frame.U32(at + 4)} << 32;
        const std::uint32_t count = frame.U32(at + 8);
        at += 12;
        std::vector<Sample> samples;
        for (std::uint32_t i = 0; i < count; ++i) {
            // A sample is its handle, its size and then that many bytes. The next one can only be
            // found by stepping over this one's size.
            const std::uint32_t size = frame.U32(at + 4);
            samples.push_back(
                {time, frame.U32(at),
                 Bytes(frame.data.begin() + static_cast<std::ptrdiff_t>(at + 8),
                       frame.data.begin() + static_cast<std::ptrdiff_t>(at + 8 + size))});
            at += 8 + size;
        }
        stamps.push_back(samples);
    }
    return stamps;
}

// Starts a default controller for each test and adds raw add and delete requests. Pushed frames
// share the connection with the answers, so Ask puts those it meets into pushed_ and NextPush
// hands them out in order of arrival. That list is shared by all clients: the client given to
// NextPush matters only once the list is empty.
class NotificationServe : public OrvTest::SimFixture {
  protected:
    void SetUp() override { StartController(); }

    // A request's answer; the notification frames that come before it are kept aside.
    AmsReply Ask(AmsTestClient& client, std::uint16_t command, const Bytes& data) {
        // Requests go out one at a time, so the first frame that is not a notification is taken as
        // the answer without comparing invoke ids.
        client.SendRaw(client.Frame(command, data, ++invokeId_));
        for (;;) {
            auto reply = client.Receive();
            if (!reply) throw std::runtime_error("no answer");
            // Command 8 is a device notification, which may arrive between a request and its
            // answer.
            if (reply->command == 8) {
                pushed_.push_back(*reply);
                continue;
            }
            return *reply;
        }
    }
    AmsReply Add(AmsTestClient& client, std::uint32_t handle, std::uint32_t length,
                 std::uint32_t mode, std::uint32_t cycle, std::uint32_t maxDelay = 0,
                 std::uint32_t group = 0xF005) {
        Bytes data;
        // The order on the wire puts the max delay before the cycle, the reverse of this
        // function's parameters.
        for (const std::uint32_t field : {group, handle, length, mode, maxDelay, cycle}) {
            OrvTest::PutU32(data, field);
        }
        // The six fields make 24 bytes; zeros fill the request up to 40, the size the controller
        // insists on. One byte less is refused with 0x705.
        data.resize(40, 0);
        return Ask(client, 6, data);
    }
    AmsReply Delete(AmsTestClient& client, std::uint32_t notification) {
        Bytes data;
        OrvTest::PutU32(data, notification);
        return Ask(client, 7, data);
    }
    // The next notification frame, from those kept aside or the socket.
    std::optional<AmsReply> NextPush(AmsTestClient& client, std::chrono::milliseconds limit = 2s) {
        // Frames kept aside arrived before anything still in the socket, so they go first.
        if (!pushed_.empty()) {
            // A copy, since erasing the front element would leave a reference dangling.
            const AmsReply first = pushed_.front();
            pushed_.erase(pushed_.begin());
            return first;
        }
        return client.Receive(limit);
    }

    std::uint32_t invokeId_ = 0;
    std::vector<AmsReply> pushed_;
};

TEST_F(NotificationServe, OnChangeSendsTheValueThenEachChangeToTheClientsAddress) {
    const std::uint32_t handle = Client().Handle(kAnalogOutputs);
    const AmsReply added = Add(Client(), handle, 8, kOnChange, kMillisecond);
    ASSERT_EQ(added.Result(), 0u);
    // Four bytes of result and four of notification handle.
    EXPECT_EQ(added.data.size(), 8u);
    const std::uint32_t notification = added.U32(4);
    EXPECT_NE(notification, 0u);

    auto first = NextPush(Client());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->targetNetId, Client().sourceNetId);
    EXPECT_EQ(first->targetPort, Client().sourcePort);
    EXPECT_EQ(first->sourcePort, 851);
    // The ADS command bit without the response bit: a pushed frame answers no request.
    EXPECT_EQ(first->stateFlags, 0x0004);
    // The length field counts what follows it, not its own four bytes.
    EXPECT_EQ(first->U32(0), first->data.size() - 4);
    auto stamps = Stamps(*first);
    ASSERT_EQ(stamps.size(), 1u);
    ASSERT_EQ(stamps[0].size(), 1u);
    EXPECT_EQ(stamps[0][0].handle, notification);
    EXPECT_EQ(stamps[0][0].value, Bytes(8, 0));
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Stamps are Windows file times, 100 ns steps since 1601. The clock's microseconds since 1970
    // are multiplied by 10 and moved by the distance between the two epochs.
    const std::uint64_t fileTimeNow =
        116'444'736'000'000'000ull +
        static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(now).count()) *
            10;
    // The tolerance of 1e7 steps is one second. Doubles of this size are 16 steps apart, so the
    // conversion loses nothing that matters here.
    EXPECT_NEAR(static_cast<double>(stamps[0][0].time), static_cast<double>(fileTimeNow), 1e7);

    // No change, no frame; then the change.
    EXPECT_FALSE(Client().Receive(50ms));
    Controller().Modify([](Orvane::Sim::ControllerState& state) { state.analogOutputs[0] = 2.0; });
    auto changed = NextPush(Client());
    ASSERT_TRUE(changed);
    stamps = Stamps(*changed);
    ASSERT_EQ(stamps.size(), 1u);
    // 2.0 is 0x4000000000000000 as a double and travels low byte first, which puts the 0x40 last.
    EXPECT_EQ(stamps[0][0].value, (Bytes{0, 0, 0, 0, 0, 0, 0, 0x40}));

    EXPECT_EQ(Delete(Client(), notification).Result(), 0u);
    // The first delete ended the notification, so its handle is unknown the second time.
    EXPECT_EQ(Delete(Client(), notification).Result(), 0x714u);
    EXPECT_EQ(Controller().NotificationCount(), 0u);
    const auto journal = Controller().Journal();
    // Entry 0 is the handle request. The two frames pushed between add and delete leave no
    // entries, so the delete follows at index 2.
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[1].kind, Orvane::Sim::JournalEntry::Kind::AddNotification);
    EXPECT_EQ(journal[1].declared, kAnalogOutputs);
    EXPECT_EQ(journal[1].length, 8u);
    EXPECT_EQ(journal[2].kind, Orvane::Sim::JournalEntry::Kind::DeleteNotification);
}

TEST_F(NotificationServe, CyclicSamplesGatherIntoOneFramePerMaxDelay) {
    const std::uint32_t handle = Client().Handle(kAnalogOutputs);
    // Mode 5 is the cyclic variant; samples every 2 ms, sent every 40 ms.
    const AmsReply added = Add(Client(), handle, 8, 5, 2 * kMillisecond, 40 * kMillisecond);
    ASSERT_EQ(added.Result(), 0u);
    const auto frame = NextPush(Client());
    ASSERT_TRUE(frame);
    const auto stamps = Stamps(*frame);
    // Up to about 20 samples fit into 40 ms at 2 ms each. Asking for 5 proves the gathering
    // without relying on exact timing.
    EXPECT_GE(stamps.size(), 5u);
    for (std::size_t i = 1; i < stamps.size(); ++i) {
        ASSERT_EQ(stamps[i].size(), 1u);
        EXPECT_GT(stamps[i][0].time, stamps[i - 1][0].time);
        EXPECT_EQ(stamps[i][0].value, Bytes(8, 0));  // the same value, as cyclic sends it
    }
}

TEST_F(NotificationServe, BadRequestsAreRefusedWithTheirCodes) {
    const std::uint32_t handle = Client().Handle(kAnalogOutputs);
    // Taken from the controller, so that size + 1 below is exactly one byte too many.
    const std::uint32_t size =
        static_cast<std::uint32_t>(Controller().ReadSymbol(kAnalogOutputs).size());
    struct Case {
        const char* what;
        std::uint32_t group;
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t mode;
        std::uint32_t result;
    };
    // Each case spoils a single field of an otherwise good request, so the code it gets can be put
    // down to that field.
    for (const Case c : {Case{"another group", 0x4020, handle, 8, kOnChange, 0x701},
                         Case{"an unknown handle", 0xF005, handle + 1000, 8, kOnChange, 0x710},
                         Case{"no bytes", 0xF005, handle, 0, kOnChange, 0x705},
                         Case{"more than the variable", 0xF005, handle, size + 1, kOnChange, 0x705},
                         Case{"a client-side mode", 0xF005, handle, 8, 1, 0x706},
                         Case{"an unknown mode", 0xF005, handle, 8, 7, 0x706}}) {
        const AmsReply reply = Add(Client(), c.offset, c.length, c.mode, kMillisecond, 0, c.group);
        EXPECT_EQ(reply.Result(), c.result) << c.what;
        EXPECT_EQ(reply.data.size(), 8u) << c.what;  // the handle field comes on errors too
    }
    // One byte short of the 40 an add needs, and below, one short of the 4 of a delete.
    EXPECT_EQ(Ask(Client(), 6, Bytes(39, 0)).Result(), 0x705u);
    EXPECT_EQ(Ask(Client(), 7, Bytes(3, 0)).Result(), 0x705u);
    EXPECT_EQ(Controller().NotificationCount(), 0u);
}

TEST_F(NotificationServe, EachConnectionHasAQuotaAndADeleteOfAnothersIsRefused) {
    const std::uint32_t handle = Client().Handle(kAnalogOutputs);
    std::uint32_t first = 0;
    for (std::size_t i = 0; i < Orvane::Sim::kMaxNotificationsPerConnection; ++i) {
        // The one-second cycle keeps the reserved rate low, so the count runs out before the bytes
        // per second do. Both limits answer 0x70A.
        const AmsReply reply = Add(Client(), handle, 8, kOnChange, 1000 * kMillisecond);
        ASSERT_EQ(reply.Result(), 0u) << i;
        if (i == 0) first = reply.U32(4);
    }
    EXPECT_EQ(Add(Client(), handle, 8, kOnChange, 1000 * kMillisecond).Result(), 0x70Au);
    // Another connection has a quota of its own, and cannot delete the first one's.
    auto other = NewClient();
    const std::uint32_t otherHandle = other->Handle(kAnalogOutputs);
    EXPECT_EQ(Add(*other, otherHandle, 8, kOnChange, 1000 * kMillisecond).Result(), 0u);
    // The same code as for a handle that does not exist.
    EXPECT_EQ(Delete(*other, first).Result(), 0x714u);
    // The total shows that the refused add left nothing behind and the refused delete removed
    // nothing.
    EXPECT_EQ(Controller().NotificationCount(), Orvane::Sim::kMaxNotificationsPerConnection + 1);
}

TEST_F(NotificationServe, ARateAboveTheBytesPerSecondCapIsRefused) {
    const std::uint32_t handle = Client().Handle(kAnalogOutputs);
    const auto size = static_cast<std::uint32_t>(Controller().ReadSymbol(kAnalogOutputs).size());
    // Every millisecond: the value, a sample head and a stamp head.
    const std::size_t perSecond = (size + 8 + 12) * 1000;
    // The division rounds down, so one more add goes over the cap. A variable of 80 bytes, for
    // example, would reserve (80 + 8 + 12) * 1000 = 100,000 bytes a second. On-change
    // notifications reserve this in full even while the value stands still.
    const std::size_t fits = Orvane::Sim::kMaxNotificationBytesPerSecond / perSecond;
    // If the count quota were reached first, the 0x70A below would say nothing about the rate.
    ASSERT_LT(fits, Orvane::Sim::kMaxNotificationsPerConnection);
    for (std::size_t i = 0; i < fits; ++i) {
        ASSERT_EQ(Add(Client(), handle, size, kOnChange, kMillisecond).Result(), 0u) << i;
    }
    EXPECT_EQ(Add(Client(), handle, size, kOnChange, kMillisecond).Result(), 0x70Au);
    // A cycle of 0 is the controller's shortest, and reserves as much.
    EXPECT_EQ(Add(Client(), handle, size, kOnChange, 0).Result(), 0x70Au);
    // A slower one still fits.
    EXPECT_EQ(Add(Client(), handle, 8, kOnChange, 100 * kMillisecond).Result(), 0u);
}

TEST_F(NotificationServe, ACycleBelowTheControllersIsSampledAtItsOwn) {
    const std::uint32_t handle = Client().Handle(kAnalogOutputs);
    // Taken before the add so that the measured time covers all the sampling. The check is an
    // upper bound, so a slow machine cannot fail it.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Add(Client(), handle, 8, kCyclic, 0).Result(), 0u);  // every task cycle
    std::size_t samples = 0;
    while (samples < 20) {
        const auto frame = NextPush(Client());
        ASSERT_TRUE(frame);
        for (const auto& stamp : Stamps(*frame)) samples += stamp.size();
    }
    // With a cycle of 1 ms and 25 ms elapsed, for instance, at most 26 samples could have been
    // taken.
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // No more samples than task cycles went by (one at the start).
    EXPECT_LE(samples, 1 + static_cast<std::size_t>(elapsed / Orvane::Sim::kMinNotificationCycle));
}

TEST_F(NotificationServe, AClosedConnectionsNotificationsAreForgotten) {
    auto other = NewClient();
    const std::uint32_t handle = other->Handle(kAnalogOutputs);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Add(*other, handle, 8, kOnChange, kMillisecond).Result(), 0u);
    }
    const std::uint32_t mine = Client().Handle(kAnalogOutputs);
    ASSERT_EQ(Add(Client(), mine, 8, kOnChange, kMillisecond).Result(), 0u);
    EXPECT_EQ(Controller().NotificationCount(), 4u);
    other.reset();
    // The controller notices the closed connection in its own time, so the count is polled. The
    // three of the closed connection go and the fixture client's one stays.
    EXPECT_TRUE(OrvTest::WaitFor([&] { return Controller().NotificationCount() == 1; }));
    // The quota and the rate it held are free again for a new connection.
    auto again = NewClient();
    const std::uint32_t next = again->Handle(kAnalogOutputs);
    EXPECT_EQ(Add(*again, next, 8, kOnChange, kMillisecond).Result(), 0u);
}

}  // namespace
