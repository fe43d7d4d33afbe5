// Subscribe by symbol name on the link's controller: values as they change, typed scalars,
// the end of a subscription on the controller's side, and the errors before any traffic.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "orvmotion/AdsException.h"
#include "orvmotion/AdsNotifications.h"
#include "sim/VariableNames.h"
#include "support/ControllerFixture.h"

namespace {

using namespace std::chrono_literals;
using Orvane::Motion::Notification;
using Orvane::Motion::NotificationOptions;
using Orvane::Motion::Subscription;
using Orvane::Motion::ValueNotification;
using Orvane::Sim::Variables::kAnalogOutputs;

class SubscriptionTest : public OrvTest::ControllerFixture {
  protected:
    bool WithModels() const override { return false; }

    void Record(const ValueNotification<double>& value) {
        std::lock_guard lock(mutex_);
        values_.push_back(value);
        changed_.notify_all();
    }
    bool WaitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return values_.size() >= count; });
    }
    void SetOutput(double value) {
        Controller().Modify(
            [value](Orvane::Sim::ControllerState& s) { s.analogOutputs[0] = value; });
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<ValueNotification<double>> values_;
};

TEST_F(SubscriptionTest, ATypedSubscriptionSeesEachChangeWithItsStamp) {
    SetOutput(1.5);
    const auto before = std::chrono::system_clock::now();
    Subscription subscription = Orvane::Motion::SubscribeValue<double>(
        kAnalogOutputs, NotificationOptions{}, [this](const auto& value) { Record(value); });
    EXPECT_TRUE(subscription.Active());
    EXPECT_TRUE(subscription.Registered());
    ASSERT_TRUE(WaitFor(1));
    SetOutput(-2.25);
    ASSERT_TRUE(WaitFor(2));
    std::lock_guard lock(mutex_);
    EXPECT_EQ(values_[0].value, 1.5);
    EXPECT_EQ(values_[1].value, -2.25);
    EXPECT_EQ(values_[1].kind, Notification::Kind::Sample);
    EXPECT_GE(values_[0].time, before - 1s);
    EXPECT_LE(values_[0].time, values_[1].time);
    EXPECT_EQ(subscription.Counts().delivered, 2u);
}

TEST_F(SubscriptionTest, EndingDeletesItAndReleasesItsHandle) {
    std::vector<Subscription> subscriptions;
    for (int i = 0; i < 3; ++i) {
        subscriptions.push_back(Orvane::Motion::Subscribe(kAnalogOutputs, 8, NotificationOptions{},
                                                          [](const Notification&) {}));
    }
    EXPECT_EQ(Controller().NotificationCount(), 3u);
    subscriptions[0].End();
    subscriptions[0].End();  // twice does nothing
    EXPECT_FALSE(subscriptions[0].Active());
    EXPECT_FALSE(subscriptions[0].Registered());
    Subscription moved = std::move(subscriptions[1]);
    EXPECT_FALSE(subscriptions[1].Active());
    EXPECT_EQ(Controller().NotificationCount(), 2u);
    subscriptions.clear();
    moved = Subscription();
    EXPECT_EQ(Controller().NotificationCount(), 0u);
    std::size_t handles = 0;
    std::size_t releases = 0;
    for (const auto& entry : Controller().Journal()) {
        if (entry.declared == kAnalogOutputs &&
            entry.kind == Orvane::Sim::JournalEntry::Kind::HandleRequest) {
            ++handles;
        }
        if (entry.declared == kAnalogOutputs &&
            entry.kind == Orvane::Sim::JournalEntry::Kind::Release) {
            ++releases;
        }
    }
    EXPECT_EQ(handles, 3u);
    EXPECT_EQ(releases, 3u);
}

TEST_F(SubscriptionTest, BadArgumentsAndRefusalsRaise) {
    const auto ignore = [](const Notification&) {};
    EXPECT_THROW(Orvane::Motion::Subscribe(kAnalogOutputs, 0, {}, ignore), std::invalid_argument);
    EXPECT_THROW(Orvane::Motion::Subscribe(kAnalogOutputs, 8, {}, nullptr), std::invalid_argument);
    NotificationOptions noQueue;
    noQueue.queueLimit = 0;
    EXPECT_THROW(Orvane::Motion::Subscribe(kAnalogOutputs, 8, noQueue, ignore),
                 std::invalid_argument);
    struct Case {
        const char* symbol;
        std::size_t size;
        std::int32_t code;
    };
    for (const Case c :
         {Case{"Main.machine.noSuchThing", 8, 0x710}, Case{kAnalogOutputs, 4096, 0x705}}) {
        try {
            Orvane::Motion::Subscribe(c.symbol, c.size, {}, ignore);
            ADD_FAILURE() << c.symbol << " was accepted";
        } catch (const Orvane::Motion::AdsException& error) {
            EXPECT_EQ(error.GetAdsErrorCode(), c.code) << c.symbol;
        }
    }
    EXPECT_EQ(Controller().NotificationCount(), 0u);
}

}  // namespace
