/*
 * Joins the C wait calls to the C++ waits by checking the timeout and the link, wrapping the
 * caller's callback and translating the result. It also holds one process-wide, atomic flag that
 * is set and never cleared.
 */
#include "c_api/Waits.h"

#include <atomic>

#include "c_api/CallGuard.h"
#include "orvmotion/System.h"

namespace OrvC {
namespace {

std::atomic<bool> addressSet{false};

}  // namespace

bool AddressSet() {
    return addressSet.load();
}

void NoteAddressSet() {
    addressSet.store(true);
}

Orvane::Motion::WaitProgress ProgressOf(orv_wait_progress progress, void* user) {
    // An empty function stands for no callback.
    if (progress == nullptr) return {};
    return [progress, user](std::chrono::milliseconds waited) {
        if (progress(static_cast<std::int32_t>(waited.count()), user) != 0) {
            Refuse(ORV_E_CANCELLED);
        }
    };
}

std::int32_t CodeOf(Orvane::Motion::WaitResult result) {
    switch (result) {
        case Orvane::Motion::WaitResult::Done:
            return ORV_OK;
        case Orvane::Motion::WaitResult::Failed:
            return ORV_E_WAIT_FAILED;
        case Orvane::Motion::WaitResult::TimedOut:
            return ORV_E_TIMEOUT;
        case Orvane::Motion::WaitResult::LinkLost:
            return ORV_E_LINK_LOST;
    }
    // Reached only by a value outside the enumerators.
    return ORV_E_INTERNAL;
}

void RequireConnectedWait(std::int32_t timeoutMs) {
    // Comes first, so a bad timeout is reported even while disconnected.
    RequireTimeout(timeoutMs);
    if (!Orvane::Motion::System::GetInstance().IsConnected()) Refuse(ORV_E_NOT_CONNECTED);
}

}  // namespace OrvC
