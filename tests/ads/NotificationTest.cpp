// Device notifications through the transport: the add and delete on the wire, hand-made
// notification frames from a scripted peer (several stamps and handles, wrong sizes, unknown
// handles, a cut, a flood), a subscription's end from every side, and a lost connection
// against the virtual controller, with its gap and the registration again.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ads/AdsApi.h"
#include "ads/NotificationFrame.h"
#include "ads/NotificationService.h"
#include "ads/NotificationTable.h"
#include "orvmotion/AdsRoute.h"
#include "sim/VirtualController.h"
#include "support/ControllerFixture.h"
#include "support/NotificationFrames.h"
#include "support/ScriptedServer.h"

namespace {

using namespace std::chrono_literals;
namespace Ads = Orvane::Motion::Ads;
using Event = Ads::NotificationEvent;
using OrvTest::Bytes;
using OrvTest::GetU32;
using OrvTest::NotificationData;
using OrvTest::NotificationFrameFor;
using OrvTest::PutU32;
using OrvTest::WaitUntil;

constexpr unsigned char kNetId[6] = {10, 1, 2, 3, 1, 1};
constexpr std::uint32_t kGroup = 0x4020;
constexpr std::uint32_t kOffset = 0x10;

// What the callbacks saw, for the test thread to wait on.
class Seen {
  public:
    Ads::NotificationTable::Callback Recorder() {
        return [this](const Event& event) {
            std::lock_guard lock(mutex_);
            events_.push_back(event);
            changed_.notify_all();
        };
    }
    bool WaitFor(std::size_t count, std::chrono::milliseconds limit = 5s) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return events_.size() >= count; });
    }
    std::vector<Event> Events() {
        std::lock_guard lock(mutex_);
        return events_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Event> events_;
};

// A source with a fixed group and offset, as a raw index subscription has.
Ads::NotificationSource FixedSource() {
    Ads::NotificationSource source;
    source.acquire = [](long, AmsAddr&, Ads::NotificationRequest& request) {
        request.group = kGroup;
        request.offset = kOffset;
        return kAdsErrNoError;
    };
    source.release = [](long, AmsAddr&, const Ads::NotificationRequest&) {};
    return source;
}

// Ends its subscription when it goes, before what its callback uses (declared before it).
struct Held {
    std::uint64_t id = 0;
    Held(std::uint64_t subscribed) : id(subscribed) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { Ads::NotificationService::Instance().Unsubscribe(id); }
};

std::uint16_t Command(const Bytes& frame) {
    return static_cast<std::uint16_t>(frame[22] | frame[23] << 8);
}

class NotificationTransport : public ::testing::Test {
  protected:
    void SetUp() override {
        server_ = std::make_unique<OrvTest::ScriptedServer>(
            [this](const Bytes& request) { return Answer(request); });
        Ads::AddRoute(kNetId, "127.0.0.1", server_->Port());
        std::memcpy(address_.netId.b, kNetId, 6);
        address_.port = 851;
        port_ = AdsPortOpenEx();
        ASSERT_NE(port_, 0);
    }

    // Adds answer handles 1, 2, ... in turn; deletes and anything else succeed.
    Bytes Answer(const Bytes& request) {
        if (Command(request) == 6) {
            std::lock_guard lock(mutex_);
            lastRequest_ = request;
            Bytes data(8, 0);
            PutU32(data, 4, ++handles_);
            return OrvTest::AnswerTo(request, data);
        }
        return OrvTest::AnswerTo(request, Bytes(4, 0));
    }

    Held Subscribe(std::uint32_t length, Ads::NotificationTable::Callback callback,
                   std::size_t queueLimit = 64) {
        Ads::NotificationRequest request;
        request.length = length;
        request.mode = Ads::kModeOnChange;
        request.cycleTime = 100'000;
        std::uint64_t id = 0;
        const long result = Ads::NotificationService::Instance().Subscribe(
            port_, address_, FixedSource(), request, queueLimit, std::move(callback), id);
        EXPECT_EQ(result, 0);
        return Held(id);
    }

    // A frame of `stamps` to the client, as the controller would push it.
    void Push(const std::vector<OrvTest::StampSpec>& stamps) {
        Bytes request;
        {
            std::lock_guard lock(mutex_);
            request = lastRequest_;
        }
        server_->Push(NotificationFrameFor(request, NotificationData(stamps)));
    }
    void PushRaw(const Bytes& data) {
        std::lock_guard lock(mutex_);
        server_->Push(NotificationFrameFor(lastRequest_, data));
    }

    std::vector<Bytes> RequestsOf(std::uint16_t command) {
        std::vector<Bytes> found;
        for (const auto& request : server_->Requests()) {
            if (Command(request) == command) found.push_back(request);
        }
        return found;
    }

    std::unique_ptr<OrvTest::ScriptedServer> server_;
    AmsAddr address_{};
    long port_ = 0;
    std::mutex mutex_;
    Bytes lastRequest_;
    std::uint32_t handles_ = 0;
};

TEST_F(NotificationTransport, AddAndDeleteSendTheirExactBytes) {
    Seen seen;
    const Held held = Subscribe(6, seen.Recorder());
    auto adds = RequestsOf(6);
    ASSERT_EQ(adds.size(), 1u);
    const Bytes& add = adds[0];
    ASSERT_EQ(add.size(), 38u + 40u);
    EXPECT_EQ(GetU32(add, 2), 32u + 40u);
    EXPECT_EQ(add[24], 0x04);  // a request
    EXPECT_EQ(GetU32(add, 26), 40u);
    const Bytes fields(add.begin() + 38, add.end());
    const Bytes expected{0x20, 0x40, 0, 0, 0x10, 0, 0, 0, 6, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0,
                         0xA0, 0x86, 1, 0, 0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(fields, expected);
    EXPECT_TRUE(Ads::NotificationService::Instance().Registered(held.id));

    Ads::NotificationService::Instance().Unsubscribe(held.id);
    const auto deletes = RequestsOf(7);
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].size(), 38u + 4u);
    EXPECT_EQ(GetU32(deletes[0], 26), 4u);
    EXPECT_EQ(GetU32(deletes[0], 38), 1u);  // the handle the add was answered
    EXPECT_FALSE(Ads::NotificationService::Instance().Registered(held.id));
}

TEST_F(NotificationTransport, StampsAndHandlesOfOneFrameReachTheirOwnCallbacks) {
    Seen first;
    Seen second;
    const Held a1 = Subscribe(2, first.Recorder());   // handle 1
    const Held b2 = Subscribe(4, second.Recorder());  // handle 2
    const std::uint64_t t1 = Ads::ToFileTime(std::chrono::system_clock::now());
    const std::uint64_t t2 = t1 + 10'000;
    Push({{t1, {{1, {1, 2}}, {2, {9, 9, 9, 9}}}}, {t2, {{1, {3, 4}}}}});
    ASSERT_TRUE(first.WaitFor(2));
    ASSERT_TRUE(second.WaitFor(1));
    const auto a = first.Events();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].kind, Event::Kind::Sample);
    EXPECT_EQ(a[0].timestamp, t1);
    EXPECT_EQ(a[0].bytes, (Bytes{1, 2}));
    EXPECT_EQ(a[1].timestamp, t2);
    EXPECT_EQ(a[1].bytes, (Bytes{3, 4}));
    const auto b = second.Events();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].timestamp, t1);
    EXPECT_EQ(b[0].bytes, (Bytes{9, 9, 9, 9}));
}

TEST_F(NotificationTransport, WrongSizesUnknownHandlesAndCutFramesAreDroppedAndCounted) {
    Seen seen;
    const Held held = Subscribe(2, seen.Recorder());
    auto& table = Ads::NotificationTable::Instance();
    const auto before = table.Counts();
    // A sample one byte long and one a byte too long, one for a handle nobody holds, then a
    // good one: only that one arrives.
    Push({{1, {{1, {7}}, {1, {7, 7, 7}}, {42, {1, 2}}, {1, {5, 6}}}}});
    // A frame cut inside its second sample: the first still counts.
    Bytes cut = NotificationData({{2, {{1, {8, 9}}, {1, {10, 11}}}}});
    cut.resize(cut.size() - 1);
    PushRaw(cut);
    ASSERT_TRUE(seen.WaitFor(2));
    ASSERT_TRUE(WaitUntil([&] { return table.Counts().cutShort == before.cutShort + 1; }));
    const auto events = seen.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].bytes, (Bytes{5, 6}));
    EXPECT_EQ(events[1].bytes, (Bytes{8, 9}));
    EXPECT_EQ(table.Counts(held.id).malformed, 2u);
    EXPECT_EQ(table.Counts().unknownHandle, before.unknownHandle + 1);
}

TEST_F(NotificationTransport, AFloodKeepsTheQueueBoundedAndCountsWhatItDrops) {
    constexpr std::size_t kLimit = 8;
    constexpr std::uint32_t kFrames = 50;
    constexpr std::uint32_t kPerFrame = 40;
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> calls{0};
    std::mutex lastMutex;
    std::uint32_t last = 0;
    const Held held = Subscribe(
        4,
        [&](const Event& event) {
            if (calls++ == 0) {
                entered.set_value();
                released.wait();
            }
            std::lock_guard lock(lastMutex);
            last = GetU32(event.bytes, 0);
        },
        kLimit);
    std::uint32_t value = 0;
    for (std::uint32_t frame = 0; frame < kFrames; ++frame) {
        OrvTest::StampSpec stamp{frame + 1, {}};
        for (std::uint32_t i = 0; i < kPerFrame; ++i) {
            Bytes bytes(4, 0);
            PutU32(bytes, 0, value++);
            stamp.samples.emplace_back(1, bytes);
        }
        Push({stamp});
        if (frame == 0) entered.get_future().wait();  // the first callback holds on
    }
    auto& table = Ads::NotificationTable::Instance();
    const std::uint64_t total = kFrames * kPerFrame;
    ASSERT_TRUE(WaitUntil([&] { return table.Counts(held.id).dropped + kLimit + 1 == total; }));
    EXPECT_EQ(table.Queued(held.id), kLimit);
    release.set_value();
    ASSERT_TRUE(WaitUntil([&] { return table.Counts(held.id).delivered == kLimit + 1; }));
    EXPECT_EQ(table.Queued(held.id), 0u);
    std::lock_guard lock(lastMutex);
    EXPECT_EQ(last, total - 1);  // the newest survived
}

TEST_F(NotificationTransport, EndingWhileTheCallbackRunsWaitsForItThenNoneFollows) {
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> calls{0};
    const Held held = Subscribe(2, [&](const Event&) {
        if (calls++ == 0) {
            entered.set_value();
            released.wait();
        }
    });
    Seen other;
    const Held kept = Subscribe(2, other.Recorder());  // handle 2: the connection is still read
    Push({{1, {{1, {1, 1}}, {1, {2, 2}}}}});
    entered.get_future().wait();
    auto ended = std::async(std::launch::async,
                            [&] { Ads::NotificationService::Instance().Unsubscribe(held.id); });
    EXPECT_EQ(ended.wait_for(100ms), std::future_status::timeout);
    release.set_value();
    ended.get();
    Push({{2, {{1, {3, 3}}}}});
    ASSERT_TRUE(
        WaitUntil([] { return Ads::NotificationTable::Instance().Counts().unknownHandle > 0; }));
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(RequestsOf(7).size(), 1u);
}

TEST_F(NotificationTransport, EndingFromInsideItsOwnCallbackDeletesIt) {
    std::atomic<int> calls{0};
    std::atomic<std::uint64_t> id{0};
    std::promise<void> ended;
    const Held held = Subscribe(2, [&](const Event&) {
        ++calls;
        Ads::NotificationService::Instance().Unsubscribe(id.load());
        ended.set_value();
    });
    id = held.id;
    Seen other;
    const Held kept = Subscribe(2, other.Recorder());  // handle 2: the connection is still read
    Push({{1, {{1, {1, 1}}, {1, {2, 2}}, {1, {3, 3}}}}});
    ASSERT_EQ(ended.get_future().wait_for(5s), std::future_status::ready);
    ASSERT_TRUE(WaitUntil([&] { return RequestsOf(7).size() == 1; }));
    Push({{2, {{1, {4, 4}}}}});
    ASSERT_TRUE(
        WaitUntil([] { return Ads::NotificationTable::Instance().Counts().unknownHandle > 0; }));
    EXPECT_EQ(calls.load(), 1);
}

TEST_F(NotificationTransport, ALostConnectionGivesAGapAndEndingAfterItSendsNothing) {
    Seen seen;
    const Held held = Subscribe(2, seen.Recorder());
    Push({{1, {{1, {1, 1}}}}});
    ASSERT_TRUE(seen.WaitFor(1));
    server_->Drop();
    ASSERT_TRUE(seen.WaitFor(2));
    const auto events = seen.Events();
    EXPECT_EQ(events[1].kind, Event::Kind::Gap);
    EXPECT_TRUE(events[1].bytes.empty());
    EXPECT_GT(events[1].timestamp, 1u);
    EXPECT_EQ(Ads::NotificationTable::Instance().Counts(held.id).gaps, 1u);
    const auto start = std::chrono::steady_clock::now();
    Ads::NotificationService::Instance().Unsubscribe(held.id);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_TRUE(RequestsOf(7).empty());
}

// Against the virtual controller: the value by handle, registered again (with a new handle)
// after the controller came back.
class NotificationReconnect : public ::testing::Test {
  protected:
    void SetUp() override {
        controller_ = std::make_unique<Orvane::Sim::VirtualController>(config_);
        controller_->Start();
        Ads::AddRoute(config_.netId.data(), "127.0.0.1", controller_->Port());
        std::memcpy(address_.netId.b, config_.netId.data(), 6);
        address_.port = 851;
        port_ = AdsPortOpenEx();
    }
    void TearDown() override { controller_->Stop(); }

    static Ads::NotificationSource SymbolSource(const std::string& name) {
        Ads::NotificationSource source;
        source.acquire = [name](long port, AmsAddr& address, Ads::NotificationRequest& request) {
            std::uint32_t handle = 0;
            unsigned long read = 0;
            const long result = AdsSyncReadWriteReqEx2(port, &address, ADSIGRP_SYM_HNDBYNAME, 0,
                                                       sizeof handle, &handle, name.size() + 1,
                                                       const_cast<char*>(name.c_str()), &read);
            request.group = ADSIGRP_SYM_VALBYHND;
            request.offset = handle;
            return result;
        };
        source.release = [](long port, AmsAddr& address, const Ads::NotificationRequest& request) {
            std::uint32_t handle = request.offset;
            AdsSyncWriteReqEx(port, &address, ADSIGRP_SYM_RELEASEHND, 0, sizeof handle, &handle);
        };
        return source;
    }

    Orvane::Sim::ControllerConfig config_;
    std::unique_ptr<Orvane::Sim::VirtualController> controller_;
    AmsAddr address_{};
    long port_ = 0;
};

TEST_F(NotificationReconnect, ALossGivesAGapThenTheValueOnceRegisteredAgain) {
    // Its first element: a notification may take fewer bytes than the variable has.
    const std::string symbol = "MAIN.machine.mAOutCurrentValue";
    controller_->Modify([](Orvane::Sim::ControllerState& state) { state.analogOutputs[0] = 1.0; });
    Seen seen;
    Ads::NotificationRequest request;
    request.length = 8;
    request.mode = Ads::kModeOnChange;
    request.cycleTime = 10'000;
    std::uint64_t id = 0;
    auto& service = Ads::NotificationService::Instance();
    ASSERT_EQ(
        service.Subscribe(port_, address_, SymbolSource(symbol), request, 16, seen.Recorder(), id),
        0);
    const Held held(id);
    ASSERT_TRUE(seen.WaitFor(1));  // the value at registration
    EXPECT_EQ(controller_->NotificationCount(), 1u);

    controller_->GoOffline();
    ASSERT_TRUE(seen.WaitFor(2));
    EXPECT_EQ(seen.Events()[1].kind, Event::Kind::Gap);
    EXPECT_FALSE(service.Registered(id));
    controller_->Modify([](Orvane::Sim::ControllerState& state) { state.analogOutputs[0] = 2.0; });
    controller_->GoOnline();
    ASSERT_TRUE(seen.WaitFor(3));
    const auto events = seen.Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].bytes, (Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    EXPECT_EQ(events[2].kind, Event::Kind::Sample);
    EXPECT_EQ(events[2].bytes, (Bytes{0, 0, 0, 0, 0, 0, 0, 0x40}));
    // The first sample may come in before the add's answer has been taken.
    EXPECT_TRUE(WaitUntil([&] { return service.Registered(id); }));

    service.Unsubscribe(id);
    EXPECT_TRUE(WaitUntil([&] { return controller_->NotificationCount() == 0; }));
    // The handle taken for the registration went too.
    const auto journal = controller_->Journal();
    EXPECT_EQ(journal.back().kind, Orvane::Sim::JournalEntry::Kind::Release);
    EXPECT_EQ(journal.back().result, 0u);
}

}  // namespace
