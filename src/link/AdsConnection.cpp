#include "link/AdsConnection.h"

#include <chrono>
#include <cstring>

#include "link/AdsException.h"
#include "support/ThreadGone.h"

namespace {

constexpr unsigned short kControllerAmsPort = 851;
constexpr std::int32_t kSupervisorPeriod = 1000;
// Teardown bounds. Only a forked child (a death test) waits them out: it has the parent's
// memory but not its supervisor thread.
constexpr std::chrono::milliseconds kTeardownLockWait{200};
constexpr std::chrono::milliseconds kSleepingSupervisorWait{500};
constexpr std::chrono::milliseconds kBusySupervisorWait{30000};

const char* SystemErrorMessage(int code) {
    switch (code) {
        case 1:
            return "Connection lost.";
        case 2:
            return "Version check error.";
        default:
            return nullptr;
    }
}

}  // namespace

namespace {

// Stops the supervisor and closes the port at process exit.
struct ExitTeardown {
    AdsConnection& link;
    ~ExitTeardown() { link.Shutdown(); }
};

}  // namespace

AdsConnection& AdsConnection::GetInstance() {
    // Never destroyed: application threads may still be inside the library while the process
    // exits, and must find every member alive. Only the teardown runs at exit.
    static AdsConnection* const instance = new AdsConnection();
    static ExitTeardown teardown{*instance};
    return *instance;
}

AdsConnection::AdsConnection() {
    // Queries made before the first connection answer zero elements (servo off, not moving,
    // position 0) for every number the default counts allow, instead of raising.
    const UnitCounts defaults;
    SystemInfo counts;
    counts.axisCount = defaults.axisCount;
    counts.alignmentCount = defaults.alignmentCount;
    counts.profileCount = defaults.profileCount;
    counts.analogInputCount = defaults.analogInputCount;
    counts.angleAdjustmentCount = defaults.angleAdjustmentCount;
    counts.powerMeterCount = defaults.powerMeterCount;
    snapshots_.Publish(std::make_shared<const StatusSnapshot>(SizedSnapshot({}, counts)));
}

void AdsConnection::Shutdown() {
    running_.store(false);
    // Closing the port ends the request the supervisor or an application thread waits for
    // (Connect closes a port it opens once running_ is false, so none escapes).
    if (const long port = port_.exchange(0); port != 0) AdsPortCloseEx(port);
    std::unique_lock lock(supervisorMutex_, std::defer_lock);
    const auto lockDeadline = std::chrono::steady_clock::now() + kTeardownLockWait;
    while (!lock.try_lock() && std::chrono::steady_clock::now() < lockDeadline) {
        std::this_thread::yield();
    }
    if (!lock.owns_lock()) {
        // Held across a fork by a thread this process does not have.
        if (supervisor_.joinable()) supervisor_.detach();
        return;
    }
    if (supervisor_.joinable() && Orvane::Motion::ThreadGone(supervisor_)) {
        supervisor_.detach();
        return;  // the process is past its threads; the port goes with it
    }
    if (supervisor_.joinable()) {
        supervisorWake_.notify_all();
        // A sleeping supervisor answers at once; one inside an ADS call when that call ends,
        // which the transport's timeouts bound. No answer: this is a forked child, which has
        // no supervisor thread.
        const auto limit = supervisorSleeping_ ? kSleepingSupervisorWait : kBusySupervisorWait;
        if (!supervisorWake_.wait_for(lock, limit, [this] { return supervisorStopped_; })) {
            supervisor_.detach();
            return;
        }
        supervisor_.join();
    }
    lock.unlock();
    // An application thread may still hold the link at exit; the port then goes with the
    // process.
    std::unique_lock link(linkMutex_, std::try_to_lock);
    if (link.owns_lock()) ClosePortLocked();
}

void AdsConnection::SetAddress(const unsigned char* netId) {
    {
        std::lock_guard lock(linkMutex_);
        std::memcpy(amsAddress_.netId.b, netId, sizeof amsAddress_.netId.b);
        amsAddress_.port = kControllerAmsPort;
        addressGeneration_.fetch_add(1);
        // The snapshot keeps its values; nothing is read again until the new controller's
        // layout is configured.
        connected_.store(false);
        refreshClock_.Stop();
        ClosePortLocked();
    }
    std::lock_guard lock(supervisorMutex_);
    if (!supervisor_.joinable()) {
        supervisor_ = std::thread([this] { Supervise(); });
    }
    supervisorWake_.notify_all();
}

AmsAddr AdsConnection::GetAddress() {
    std::lock_guard lock(linkMutex_);
    return amsAddress_;
}

void AdsConnection::Supervise() {
    std::uint64_t seenGeneration = addressGeneration_.load();
    while (running_.load()) {
        if (connected_.load()) {
            UpdateStatus();
            SupervisorSleep(kSupervisorPeriod, seenGeneration);
        } else if (!TryConnect()) {
            SupervisorSleep(kSupervisorPeriod, seenGeneration);
        }
    }
    std::lock_guard lock(supervisorMutex_);
    supervisorStopped_ = true;
    supervisorWake_.notify_all();
}

void AdsConnection::SupervisorSleep(std::int32_t milliseconds, std::uint64_t& seenGeneration) {
    std::unique_lock lock(supervisorMutex_);
    supervisorSleeping_ = true;
    supervisorWake_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] {
        return !running_.load() || addressGeneration_.load() != seenGeneration;
    });
    supervisorSleeping_ = false;
    seenGeneration = addressGeneration_.load();
}

bool AdsConnection::TryConnect() {
    const std::uint64_t generation = addressGeneration_.load();
    bool result = false;
    try {
        result = Connect();
        if (result) {
            connectionNumber_.fetch_add(1);
            ConfigureStatusLayout();
            {
                // A SetAddress since Connect has closed this port: leave the clock stopped.
                std::lock_guard lock(linkMutex_);
                if (addressGeneration_.load() == generation) refreshClock_.Restart();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(pollPeriod_));
            RefreshStatus(StatusRead::FirstOfConnection);
            // Connected once the snapshot is valid, unless another thread's status read
            // found the connection lost (the clock stopped) or the address changed meanwhile.
            // Error 1 is cleared in the same hold of the mutex: cleared after it, a loss that
            // another thread's status read found meanwhile would go unreported.
            std::lock_guard lock(linkMutex_);
            result = addressGeneration_.load() == generation && refreshClock_.IsRunning();
            connected_.store(result);
            if (result) ClearSystemError(1);
        }
    } catch (const AdsException&) {
        // An attempt that fails after Connect is a failed attempt: one loss, one log line.
        result = false;
        std::lock_guard lock(linkMutex_);
        refreshClock_.Stop();
        // A failure of an attempt that a SetAddress overtook belongs to the old address.
        if (addressGeneration_.load() == generation) RaiseSystemError(1);
        connected_.store(false);
        ClosePortLocked();
    }
    return result;
}

void AdsConnection::ClosePortLocked() {
    // Taken in one step: Shutdown may take the port at any moment, and only one closes it.
    const long port = port_.exchange(0);
    if (port == 0) return;
    // Closing keeps the failure that led here readable as the last ADS result.
    if (const long closed = AdsPortCloseEx(port); closed != 0) StoreResult(closed);
}

void AdsConnection::RaiseSystemError(int code) {
    if (code < 0 || code >= static_cast<int>(systemErrors_.size())) return;
    // Failures after Shutdown are the exit's own: its port was closed under them.
    if (!running_.load()) return;
    std::lock_guard lock(systemErrorMutex_);
    if (systemErrors_[code].load()) return;
    // The line is in the log before the error can be seen.
    if (const char* message = SystemErrorMessage(code)) errorLog_.Append(message);
    errorLog_.Flush();
    systemErrors_[code].store(true);
}

void AdsConnection::SetErrorLogPath(std::string path) {
    std::lock_guard lock(systemErrorMutex_);
    errorLog_.SetFileName(std::move(path));
}

std::string AdsConnection::GetErrorLogPath() {
    std::lock_guard lock(systemErrorMutex_);
    return errorLog_.FileName();
}

void AdsConnection::ClearSystemError(int code) {
    if (code < 0 || code >= static_cast<int>(systemErrors_.size())) return;
    systemErrors_[code].store(false);
}

int AdsConnection::GetCurrentErrorCode() const {
    for (int code = 0; code < static_cast<int>(systemErrors_.size()); ++code) {
        if (systemErrors_[code].load()) return code;
    }
    return 0;
}

bool AdsConnection::IsError() const {
    for (const auto& flag : systemErrors_) {
        if (flag.load()) return true;
    }
    return false;
}

SystemInfo AdsConnection::GetSystemInfo() const {
    std::lock_guard lock(infoMutex_);
    return systemInfo_;
}

UnitCounts AdsConnection::GetUnitCounts() const {
    std::lock_guard lock(infoMutex_);
    return unitCounts_;
}

std::string AdsConnection::GetVersionText() const {
    std::lock_guard lock(infoMutex_);
    return versionText_;
}

AdsConnection::SnapshotStamp AdsConnection::GetSnapshotStamp() const {
    return snapshots_.Current().stamp;
}

StatusLayout AdsConnection::GetStatusLayout() const {
    std::lock_guard lock(infoMutex_);
    return statusLayout_;
}
