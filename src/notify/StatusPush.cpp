// Status by push: one subscription to the status record, sized and aimed for the controller
// the link is connected to, its samples published as the link's snapshot.

#include "orvmotion/StatusPush.h"

#include <mutex>
#include <stdexcept>

#include "link/AdsConnection.h"
#include "orvmotion/AdsException.h"
#include "orvmotion/AdsNotifications.h"

namespace Orvane::Motion {

namespace {

constexpr char kStatusSymbol[] = "Main.machine.aggregateStatus";
// Only the newest image matters: older waiting ones are dropped for it.
constexpr std::size_t kQueueLimit = 4;

struct PushState {
    std::mutex mutex;  // guards everything below; never held by a callback
    bool enabled = false;
    std::chrono::milliseconds cycle{0};
    std::int32_t refusal = 0;
    Subscription subscription;
    // What the subscription was registered for: the link's push epoch (a new address ends
    // it), the record's size and the cycle.
    std::uint64_t epoch = 0;
    std::int32_t size = 0;
    std::chrono::milliseconds registeredCycle{0};
};

PushState& State() {
    // Never destroyed: the link's supervisor may run the hook while the process exits.
    static PushState* const state = new PushState;
    return *state;
}

// Registers the subscription for the connected controller unless it already has one; state's
// mutex held.
void RegisterLocked(PushState& state) {
    AdsConnection& link = AdsConnection::GetInstance();
    StatusService& status = link.Status();
    const std::int32_t size = status.Layout().totalSize;
    const std::uint64_t epoch = status.PushEpoch();
    if (state.subscription.Active() && state.epoch == epoch && state.size == size &&
        state.registeredCycle == state.cycle) {
        return;
    }
    status.SetPushHealthy(epoch, false);
    state.subscription.End();
    if (size <= 0 || !link.IsConnected()) return;
    status.SetPushLag(state.cycle + kStatusPushMargin);
    NotificationOptions options;
    options.mode = NotificationMode::OnChange;
    options.cycle = state.cycle;
    options.queueLimit = kQueueLimit;
    try {
        state.subscription = Subscribe(
            kStatusSymbol, static_cast<std::size_t>(size), options,
            [&status, epoch](const Notification& event) {
                // After a gap the link polls until the first sample of the new registration.
                const bool healthy =
                    event.kind == Notification::Kind::Sample &&
                    status.PublishPushed(epoch, event.bytes, std::chrono::steady_clock::now());
                status.SetPushHealthy(epoch, healthy);
            });
        state.refusal = 0;
    } catch (const AdsException& error) {
        state.refusal = error.GetAdsErrorCode();
    }
    state.epoch = epoch;
    state.size = size;
    state.registeredCycle = state.cycle;
}

}  // namespace

const char* ToString(StatusMode mode) {
    return mode == StatusMode::Push ? "Push" : "Polling";
}

void EnableStatusPush(std::chrono::milliseconds cycle) {
    if (cycle.count() < 0) throw std::invalid_argument("the push cycle must not be negative");
    PushState& state = State();
    std::lock_guard lock(state.mutex);
    state.cycle = cycle;
    if (!state.enabled) {
        state.enabled = true;
        AdsConnection::GetInstance().Status().SetConnectedHook([&state] {
            std::lock_guard hookLock(state.mutex);
            RegisterLocked(state);
        });
    }
    RegisterLocked(state);
}

StatusPushState GetStatusPushState() {
    PushState& state = State();
    std::lock_guard lock(state.mutex);
    AdsConnection& link = AdsConnection::GetInstance();
    const bool pushing = state.enabled && link.IsConnected() && link.Status().IsPushHealthy();
    return {state.enabled, pushing ? StatusMode::Push : StatusMode::Polling, state.cycle,
            state.refusal};
}

}  // namespace Orvane::Motion
