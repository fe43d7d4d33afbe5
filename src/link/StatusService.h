#pragma once

// The status snapshot of the link: its layout for the connected controller, its refresh by a
// read of "Main.machine.aggregateStatus" once older than the poll period, and Publish, the
// one entry every new status image goes through (decoded and stamped the same way whoever
// brings it).
//
// Threads and locks: any thread may call; the reads go through the exchange's lock (which
// the refresh borrows through StatusExchange). refreshMutex_ pairs refreshing_ with
// refreshDone_ for callers that wait for a read in progress. publishMutex_ guards the layout
// and orders the publications; it may be taken while the exchange's lock is held, never the
// other way round. Readers never wait: they copy from the board.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <vector>

#include "link/StatusExchange.h"
#include "link/StatusSnapshot.h"
#include "support/Stopwatch.h"
#include "wire/SystemInfoRecord.h"

class StatusService {
  public:
    // Until a controller's counts are configured the lists hold zero elements for `counts`.
    StatusService(StatusExchange& exchange, const SystemInfo& counts);

    // The layout and list sizes for the connected controller (elements kept where a list was
    // longer); exchange lock held.
    void ConfigureLocked(const SystemInfo& counts, bool hasCodes, bool hasOpticalPower);
    StatusLayout Layout() const;

    // Connections are numbered from 1 as they succeed; 0 before the first.
    std::uint64_t BeginConnection() { return connectionNumber_.fetch_add(1) + 1; }
    std::uint64_t ConnectionNumber() const { return connectionNumber_.load(); }
    // Exchange lock held: reads are made from now on (a connection is configured), or none
    // until the next start (the link was lost or readdressed).
    void StartReadingLocked() { refreshClock_.Restart(); }
    void StopReadingLocked() { refreshClock_.Stop(); }
    bool IsReading() const { return refreshClock_.IsRunning(); }

    // When Refresh reads: once the snapshot is older than the poll period (a query; while
    // push is healthy it stamps the snapshot again instead), the same for the supervisor's
    // look once a second, which reads in both modes, or, for a connection attempt, unless
    // the snapshot already comes from this connection.
    enum class StatusRead { WhenStale, Probe, FirstOfConnection };
    // Reads and publishes the status. A failed or short read marks the link lost (through
    // the exchange) before AdsException leaves; the snapshot keeps its values.
    void Refresh(StatusRead when = StatusRead::WhenStale);
    // Decodes `image` (the record as the controller sent it) into a copy of the current
    // snapshot, stamps it with `stamp` (never older than the current one's) and publishes it.
    // An image of another size than the layout's is not published: false.
    bool Publish(std::span<const std::uint8_t> image, SnapshotStamp stamp);

    // Status by push (orvmotion/StatusPush.h). A push source belongs to the epoch it was
    // registered in; a new address ends the epoch, and what an older source brings is
    // ignored. A pushed image counts as the controller's state `lag` before it arrived; it
    // is published while a connection is configured. False for an image of another size
    // than the layout's.
    std::uint64_t PushEpoch() const { return pushEpoch_.load(); }
    void EndPushEpoch() {
        pushEpoch_.fetch_add(1);
        pushHealthy_.store(false);
    }
    bool PublishPushed(std::uint64_t epoch, std::span<const std::uint8_t> image,
                       std::chrono::steady_clock::time_point arrived);
    void SetPushLag(std::chrono::microseconds lag) { pushLag_.store(lag.count()); }
    // Healthy: registered, and its first sample arrived since; queries then read nothing.
    void SetPushHealthy(std::uint64_t epoch, bool healthy) {
        if (epoch == pushEpoch_.load()) pushHealthy_.store(healthy);
    }
    bool IsPushHealthy() const { return pushHealthy_.load(); }
    // Runs after each successful connection (the layout may have changed), on the
    // supervisor's thread with no lock of the link held: a push source registers there.
    void SetConnectedHook(std::function<void()> hook);
    void RunConnectedHook();

    const StatusSnapshot& Current() const { return board_.Current(); }
    std::shared_ptr<const StatusSnapshot> Share() const { return board_.Share(); }
    SnapshotStamp Stamp() const { return board_.Current().stamp; }
    std::int32_t PollPeriod() const { return kPollPeriod; }

    // Element `number` (1-based) of `list`; nullptr outside the list and for every number
    // until a status read has been decoded.
    template <class T>
    static const T* Find(const StatusSnapshot& snapshot, std::vector<T> StatusSnapshot::*list,
                         std::uint64_t number) {
        const std::vector<T>& elements = snapshot.*list;
        if (snapshot.stamp.connection == 0 || number == 0 || number > elements.size()) {
            return nullptr;
        }
        return &elements[number - 1];
    }
    // Element `number` (1-based) of `list`; raises std::runtime_error("Exception : argument
    // out of range") outside it.
    template <class T>
    static T Get(const StatusSnapshot& snapshot, std::vector<T> StatusSnapshot::*list,
                 std::uint64_t number) {
        const std::vector<T>& elements = snapshot.*list;
        if (number == 0 || number > elements.size()) ThrowOutOfRange();
        return elements[number - 1];
    }

  private:
    [[noreturn]] static void ThrowOutOfRange();
    void FinishRefresh();
    // While push is healthy: the snapshot counts as the controller's state pushLag_ before
    // now, since anything that changed before then would have arrived.
    void RestampPushed();

    static constexpr std::int32_t kPollPeriod = 10;
    StatusExchange& exchange_;
    SnapshotBoard board_;
    mutable std::mutex publishMutex_;
    StatusLayout layout_{};
    std::atomic<std::uint64_t> connectionNumber_{0};
    Stopwatch refreshClock_;
    std::atomic<bool> refreshing_{false};
    std::mutex refreshMutex_;
    // Never destroyed: destroying it waits for its waiters, and a forked child (a death
    // test) inherits waiters it does not have.
    std::condition_variable& refreshDone_ = *new std::condition_variable;
    std::atomic<bool> pushHealthy_{false};
    std::atomic<std::uint64_t> pushEpoch_{1};
    std::atomic<std::int64_t> pushLag_{0};  // microseconds
    std::mutex hookMutex_;
    std::function<void()> connectedHook_;
};
