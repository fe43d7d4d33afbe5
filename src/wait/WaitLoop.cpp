#include "wait/WaitLoop.h"

#include <thread>

#include "link/AdsConnection.h"

namespace Orvane::Motion {

WaitResult WaitForEnd(std::chrono::milliseconds timeout, const WaitProgress& progress,
                      const std::function<WaitObservation()>& observe) {
    using Clock = std::chrono::steady_clock;
    AdsConnection& link = AdsConnection::GetInstance();
    // Commands this thread sent before the wait have settled: every snapshot read from now
    // on was sent after them.
    const auto start = Clock::now();
    const std::uint64_t connection = link.GetConnectionNumber();
    bool seenActive = false;
    for (;;) {
        if (progress) {
            progress(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start));
        }
        const bool connected = link.UpdateStatus();
        const AdsConnection::SnapshotStamp stamp = link.GetSnapshotStamp();
        if (!connected || connection == 0 || link.GetConnectionNumber() != connection ||
            stamp.connection != connection) {
            return WaitResult::LinkLost;
        }
        // The stamp is taken before the queries, so they answer from this read or a later one.
        if (stamp.readSentAt >= start) {
            const WaitObservation now = observe();
            if (now.active) {
                seenActive = true;
            } else if (seenActive || stamp.readSentAt - start >= kWaitStartGrace) {
                return now.ending;
            }
        }
        if (Clock::now() - start >= timeout) return WaitResult::TimedOut;
        std::this_thread::sleep_for(std::chrono::milliseconds(link.GetPollPeriod()));
    }
}

}  // namespace Orvane::Motion
