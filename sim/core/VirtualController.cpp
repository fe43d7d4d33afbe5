/*
 * Runs a simulated controller inside the process: a core holds the state and models, two servers
 * answer clients, and a background thread ticks the models. The public methods work through Impl.
 * The core reaches back through two callbacks, one pushing notification frames to the server, one
 * telling the tick thread of changes. Ticks come about every millisecond while a model is busy and
 * up to 50 ms apart while all are idle. Where both locks are needed, the core's comes before
 * tickMutex_.
 */
#include "sim/VirtualController.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "sim/core/AmsServer.h"
#include "sim/core/ControllerCore.h"
#include "sim/core/DiscoveryServer.h"
#include "sim/core/RouteTable.h"

namespace Orvane::Sim {

namespace {
constexpr auto kTickPeriod = std::chrono::milliseconds(1);
// While every model is idle: a few ticks a second keep published values current.
constexpr auto kIdleTickPeriod = std::chrono::milliseconds(50);
}  // namespace

class VirtualController::Impl {
  public:
    explicit Impl(ControllerConfig config)
        : config_(std::move(config)),
          core_(config_),
          server_(core_, config_),
          discovery_(config_, routes_) {
        server_.SetRoutes(routes_);
        if (config_.strictRoutes) {
            server_.SetAdmission([this](const NetId& netId) { return routes_.Knows(netId); });
        }
        // The server is built on the core, so the core can only be given its way back to the
        // server once both exist.
        core_.SetNotificationPusher(
            [this](ConnectionId connection, std::vector<std::uint8_t> frame) {
                server_.Push(connection, std::move(frame));
            });
        core_.SetChangeListener([this] {
            // Waking a sleeping thread costs a request tens of microseconds on a virtual
            // machine: only the slow idle period is cut short, the fast one is short already.
            bool wake = false;
            {
                // TickLoop checks these flags under the same mutex, so a change cannot slip in
                // between its check and its sleep.
                std::lock_guard lock(tickMutex_);
                changed_ = true;
                wake = slowTicking_;
            }
            if (wake) tickWake_.notify_one();
        });
    }

    // Joins the tick thread: destroying a std::thread that is still joinable ends the process.
    ~Impl() { Stop(); }

    void Start() {
        std::lock_guard lock(lifecycle_);
        if (started_) return;
        core_.Install();
        server_.Start();
        if (config_.udpEnabled) {
            try {
                discovery_.Start();
            } catch (...) {
                // Stop() returns at once while started_ is false, so the running server has to be
                // stopped here.
                server_.Stop();
                throw;
            }
        }
        // Still true after an earlier Stop(); the new thread would otherwise leave at its first
        // wait.
        stopTicking_ = false;
        ticker_ = std::thread([this] { TickLoop(); });
        started_ = true;
    }

    void Stop() {
        std::lock_guard lock(lifecycle_);
        if (!started_) return;
        {
            std::lock_guard tickLock(tickMutex_);
            stopTicking_ = true;
        }
        tickWake_.notify_all();
        // Joined before the servers stop, so that no tick runs against a stopped server.
        ticker_.join();
        discovery_.Stop();
        server_.Stop();
        started_ = false;
    }

    // Holds tickMutex_ except around the calls into the core: the core's change listener takes
    // that mutex, so ticking with it held could deadlock.
    void TickLoop() {
        auto last = std::chrono::steady_clock::now();
        auto next = last + kTickPeriod;
        std::unique_lock lock(tickMutex_);
        for (;;) {
            // True when a stop, or a change during slow ticking, ended the wait; false when the
            // deadline passed first.
            const bool early = tickWake_.wait_until(
                lock, next, [this] { return stopTicking_ || (changed_ && slowTicking_); });
            if (stopTicking_) return;
            // Cleared before the tick, not after: a change that arrives while the core is ticking
            // sets it again and is seen below.
            changed_ = false;
            slowTicking_ = false;
            lock.unlock();
            const auto now = std::chrono::steady_clock::now();
            const bool idle = core_.Tick(std::chrono::duration<double>(now - last).count());
            // Only a slow tick needs it; taken before tickMutex_, as the core's lock comes first.
            const auto notificationDue =
                idle ? core_.NextNotificationDue() : std::chrono::steady_clock::time_point::max();
            last = now;
            lock.lock();
            // A change that came after the tick keeps the fast period. Late ticks are not
            // caught up in a burst: the models get the elapsed time.
            slowTicking_ = idle && !changed_;
            if (slowTicking_) {
                // A notification due in 20 ms brings the next tick in 20 ms, one due in 80 ms
                // leaves it at 50 ms, and an overdue one gives a tick at once.
                next = std::min(now + kIdleTickPeriod, std::max(notificationDue, now));
            } else if (early) {
                // The old deadline may lie far ahead: after a wake 10 ms into a 50 ms wait, the
                // next tick is due at 11 ms, not 51.
                next = now + kTickPeriod;
            } else {
                // Counting from the deadline keeps the rate from drifting: a tick due at 5.0 ms
                // that runs at 5.2 is followed by one at 6.0. If it runs at 9.0, the next is due
                // at 9.0 and the missed ones are dropped.
                next = std::max(next + kTickPeriod, now);
            }
        }
    }

    // The order of these members matters: core_, server_ and discovery_ are built from members
    // above them, and destruction runs in reverse.
    const ControllerConfig config_;
    ControllerCore core_;
    AmsServer server_;
    RouteTable routes_;
    DiscoveryServer discovery_;
    std::mutex lifecycle_;
    bool started_ = false;
    std::thread ticker_;
    std::mutex tickMutex_;
    std::condition_variable tickWake_;
    bool stopTicking_ = false;
    bool changed_ = false;      // a change that wants a tick, since the last tick
    bool slowTicking_ = false;  // every model was idle at the last tick
};

VirtualController::VirtualController(ControllerConfig config)
    : impl_(std::make_unique<Impl>(std::move(config))) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
VirtualController::~VirtualController() = default;

void VirtualController::Start() {
    impl_->Start();
}
void VirtualController::Stop() {
    impl_->Stop();
}
std::uint16_t VirtualController::Port() const {
    return impl_->server_.Port();
}

std::uint16_t VirtualController::SecurePort() const {
    return impl_->server_.SecurePort();
}
std::uint16_t VirtualController::UdpPort() const {
    return impl_->discovery_.Port();
}
std::vector<RouteRequestRecord> VirtualController::RouteRequests() const {
    return impl_->routes_.Requests();
}
const ControllerConfig& VirtualController::Config() const {
    return impl_->config_;
}

void VirtualController::Modify(const std::function<void(ControllerState&)>& change) {
    impl_->core_.Modify(change);
}

ControllerState VirtualController::Snapshot() const {
    return impl_->core_.Snapshot();
}

// The action runs under the controller's lock, which the ticks need too, so a long action holds
// the models up.
void VirtualController::WithContext(const std::function<void(SimContext&)>& action) {
    impl_->core_.WithContext(action);
}

std::vector<std::uint8_t> VirtualController::ReadSymbol(const std::string& name) const {
    return impl_->core_.ReadSymbolLocked(name);
}

void VirtualController::WriteSymbol(const std::string& name,
                                    const std::vector<std::uint8_t>& bytes) {
    impl_->core_.WriteSymbolLocked(name, bytes);
}

void VirtualController::SetRecording(RecordingKind kind, std::uint16_t unit, Recording recording) {
    impl_->core_.SetRecordingLocked(kind, unit, std::move(recording));
}

std::vector<JournalEntry> VirtualController::Journal() const {
    return impl_->core_.History().Entries();
}

std::vector<JournalEntry> VirtualController::WritesTo(const std::string& name) const {
    return impl_->core_.History().WritesTo(name);
}

std::size_t VirtualController::ReadCount(const std::string& name) const {
    return impl_->core_.History().ReadCount(name);
}

void VirtualController::ClearJournal() {
    impl_->core_.History().Clear();
}

// Goes to the server alone: the tick thread runs on, so the models keep advancing meanwhile.
void VirtualController::GoOffline() {
    impl_->server_.GoOffline();
}
void VirtualController::GoOnline() {
    impl_->server_.GoOnline();
}
void VirtualController::SetAnswerDelay(std::chrono::milliseconds delay) {
    impl_->server_.SetAnswerDelay(delay);
}
void VirtualController::SetStalled(bool stalled) {
    impl_->server_.SetStalled(stalled);
}
void VirtualController::FailSymbol(const std::string& name, std::uint32_t adsCode) {
    impl_->core_.FailSymbol(name, adsCode);
}
void VirtualController::ClearSymbolFailures() {
    impl_->core_.ClearSymbolFailures();
}
void VirtualController::MisbehaveOnce(Misbehaviour what) {
    impl_->server_.MisbehaveOnce(what);
}
std::size_t VirtualController::ConnectionCount() const {
    return impl_->server_.ConnectionCount();
}
std::size_t VirtualController::NotificationCount() const {
    return impl_->core_.NotificationCount();
}
std::size_t VirtualController::NotificationFramesSent() const {
    return impl_->server_.NotificationFramesSent();
}

void VirtualController::AddModel(std::unique_ptr<ControllerModel> model) {
    impl_->core_.AddModel(std::move(model));
}

}  // namespace Orvane::Sim
