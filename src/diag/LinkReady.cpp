#include <thread>

#include "link/AdsConnection.h"
#include "orvmotion/Diagnostics.h"

namespace Orvane::Motion::Diagnostics {

bool WaitUntilReady(std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    AdsConnection& link = AdsConnection::GetInstance();
    const auto deadline = Clock::now() + limit;
    // The layout is set right after the connection; the refresh clock restarts with it.
    while (!(link.IsConnected() && link.GetStatusLayout().totalSize > 0)) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Once a poll period has passed, an update reads unless the supervisor just did.
    std::this_thread::sleep_for(std::chrono::milliseconds(link.GetPollPeriod() + 1));
    return link.UpdateStatus();
}

}  // namespace Orvane::Motion::Diagnostics
