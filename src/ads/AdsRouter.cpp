#include "orvmotion/AdsRouter.h"

#include <atomic>
#include <mutex>

#include "ads/RouterCalls.h"

namespace Orvane::Motion::Ads {

namespace {

struct RouterChoice {
    std::mutex mutex;
    std::atomic<bool> taken{false};  // the first port opened: no change any more
    bool asked = false;              // UseRouter was called
    std::optional<RouterCalls> calls;
    const RouterCalls* active = nullptr;  // set once, before `taken`
};

RouterChoice& Choice() {
    static RouterChoice* choice = new RouterChoice;  // outlives every static caller
    return *choice;
}

// A build may make the router the default (ORVMOTION_ADS_BACKEND=router): it is then tried,
// unless the application chose, when the first port opens.
#if defined(ORVMOTION_DEFAULT_ROUTER)
constexpr bool kRouterByDefault = true;
#else
constexpr bool kRouterByDefault = false;
#endif

}  // namespace

bool UseRouter(const std::string& library) {
    RouterChoice& choice = Choice();
    const std::lock_guard lock(choice.mutex);
    choice.asked = true;
    if (!choice.taken && !choice.calls) choice.calls = LoadRouterLibrary(library);
    return choice.calls.has_value();
}

bool RouterInUse() {
    RouterChoice& choice = Choice();
    const std::lock_guard lock(choice.mutex);
    return choice.calls.has_value();
}

bool RouterAvailable(const std::string& library) {
    return LoadRouterLibrary(library).has_value();
}

const RouterCalls* ActiveRouter() {
    RouterChoice& choice = Choice();
    if (choice.taken.load(std::memory_order_acquire)) return choice.active;
    const std::lock_guard lock(choice.mutex);
    if (!choice.taken.load(std::memory_order_relaxed)) {
        if (kRouterByDefault && !choice.asked) choice.calls = LoadRouterLibrary("TcAdsDll.dll");
        choice.active = choice.calls ? &*choice.calls : nullptr;
        choice.taken.store(true, std::memory_order_release);
    }
    return choice.active;
}

}  // namespace Orvane::Motion::Ads
