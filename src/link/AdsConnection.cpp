#include "link/AdsConnection.h"

#include <array>
#include <chrono>
#include <cstring>

#include "orvmotion/Diagnostics.h"
#include "support/ThreadGone.h"
#include "wire/ControllerFeature.h"
#include "wire/ControllerVersion.h"
#include "wire/SystemInfoRecord.h"
#include "wire/UnitCountBound.h"

namespace {

constexpr unsigned short kControllerAmsPort = 851;
constexpr std::int32_t kSupervisorPeriod = 1000;
// Teardown bounds. Only a forked child (a death test) waits them out: it has the parent's
// memory but not its supervisor thread.
constexpr std::chrono::milliseconds kTeardownLockWait{200};
constexpr std::chrono::milliseconds kSleepingSupervisorWait{500};
constexpr std::chrono::milliseconds kBusySupervisorWait{30000};

// Queries made before the first connection answer zero elements (servo off, not moving,
// position 0) for every number the default counts allow, instead of raising.
SystemInfo DefaultCounts() {
    const UnitCounts defaults;
    SystemInfo counts;
    counts.axisCount = defaults.axisCount;
    counts.alignmentCount = defaults.alignmentCount;
    counts.profileCount = defaults.profileCount;
    counts.analogInputCount = defaults.analogInputCount;
    counts.angleAdjustmentCount = defaults.angleAdjustmentCount;
    counts.powerMeterCount = defaults.powerMeterCount;
    return counts;
}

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

AdsConnection::AdsConnection() : status_(exchange_, DefaultCounts()) {}

void AdsConnection::Shutdown() {
    running_.store(false);
    // Failures from now on are the exit's own: its port was closed under them.
    errors_.Silence();
    // Closing the port ends the request the supervisor or an application thread waits for
    // (Connect closes a port it opens once running_ is false, so none escapes).
    exchange_.CloseAtOnce();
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
    if (link.owns_lock()) exchange_.ClosePortLocked();
}

void AdsConnection::SetAddress(const unsigned char* netId) {
    {
        std::lock_guard lock(linkMutex_);
        AmsAddr address{};
        std::memcpy(address.netId.b, netId, sizeof address.netId.b);
        address.port = kControllerAmsPort;
        exchange_.SetAddressLocked(address);
        addressGeneration_.fetch_add(1);
        // The snapshot keeps its values; nothing is read again until the new controller's
        // layout is configured.
        exchange_.SetConnected(false);
        status_.StopReadingLocked();
        // What a push source of the old address brings no longer counts.
        status_.EndPushEpoch();
        exchange_.ClosePortLocked();
    }
    std::lock_guard lock(supervisorMutex_);
    if (!supervisor_.joinable()) {
        supervisor_ = std::thread([this] { Supervise(); });
    }
    supervisorWake_.notify_all();
}

AmsAddr AdsConnection::GetAddress() {
    std::lock_guard lock(linkMutex_);
    return exchange_.AddressLocked();
}

void AdsConnection::Supervise() {
    std::uint64_t seenGeneration = addressGeneration_.load();
    while (running_.load()) {
        if (IsConnected()) {
            try {
                status_.Refresh(StatusService::StatusRead::Probe);
            } catch (const AdsException&) {
                // The refresh has marked the link lost; the next round reconnects.
            }
            SupervisorSleep(kSupervisorPeriod, seenGeneration);
        } else if (TryConnect()) {
            status_.RunConnectedHook();
        } else {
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
            status_.BeginConnection();
            ConfigureStatusLayout();
            {
                // A SetAddress since Connect has closed this port: leave the reads stopped.
                std::lock_guard lock(linkMutex_);
                if (addressGeneration_.load() == generation) status_.StartReadingLocked();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(status_.PollPeriod()));
            status_.Refresh(StatusService::StatusRead::FirstOfConnection);
            // Connected once the snapshot is valid, unless another thread's status read
            // found the connection lost (the clock stopped) or the address changed meanwhile.
            // Error 1 is cleared in the same hold of the mutex: cleared after it, a loss that
            // another thread's status read found meanwhile would go unreported.
            std::lock_guard lock(linkMutex_);
            result = addressGeneration_.load() == generation && status_.IsReading();
            exchange_.SetConnected(result);
            if (result) errors_.Clear(1);
        }
    } catch (const AdsException&) {
        // An attempt that fails after Connect is a failed attempt: one loss, one log line.
        result = false;
        std::lock_guard lock(linkMutex_);
        status_.StopReadingLocked();
        // A failure of an attempt that a SetAddress overtook belongs to the old address.
        if (addressGeneration_.load() == generation) errors_.Raise(1);
        exchange_.SetConnected(false);
        exchange_.ClosePortLocked();
    }
    return result;
}

bool AdsConnection::Connect() {
    std::lock_guard lock(linkMutex_);
    exchange_.OpenPortLocked();
    // Shutdown began before the port was open: it could not close this one.
    if (!running_.load()) {
        exchange_.ClosePortLocked();
        return false;
    }

    std::array<std::uint8_t, SystemInfo::kWireSize> bytes{};
    if (exchange_.ReadLocked({SystemInfo::kSymbol, sizeof SystemInfo::kSymbol}, bytes) <
        bytes.size()) {
        // Counts and version would be read from zeros the controller never sent.
        throw AdsException(kAdsErrorMessage,
                           static_cast<std::int32_t>(exchange_.StoreResult(kAdsErrInvalidSize)));
    }
    SystemInfo info = DecodeSystemInfo(bytes);

    std::string text = VersionTextOf(info);
    std::vector<std::uint16_t> version = ParseControllerVersion(text);

    // Older controllers have none of these units as far as the library is concerned.
    if (!VersionHas(version, ControllerFeature::IoAndAdjustment)) {
        info.angleAdjustmentCount = 0;
        info.digitalInputCount = 0;
        info.digitalOutputCount = 0;
        info.analogInputCount = 0;
        info.analogOutputCount = 0;
    }
    // Counts size the status read and every list: absurd ones fail the attempt before
    // anything is sized by them.
    const std::string refusal = CountAboveBound(info);
    errors_.NoteRefusal(refusal);
    if (!refusal.empty()) {
        throw AdsException(kAdsErrorMessage, static_cast<std::int32_t>(
                                                 exchange_.StoreResult(kAdsErrInvalidResponse)));
    }
    {
        std::lock_guard infoLock(infoMutex_);
        systemInfo_ = info;
        versionText_ = std::move(text);
        packedVersion_.store(PackVersion(version.data(), version.size()));
        controllerVersion_ = std::move(version);
    }
    using Orvane::Motion::Diagnostics::kMinimumVersion;
    if (!IsVersionAtLeast({kMinimumVersion[0], kMinimumVersion[1], kMinimumVersion[2]})) {
        errors_.Raise(2);
    }
    // The link counts as connected once TryConnect has the first snapshot.
    return true;
}

void AdsConnection::ConfigureStatusLayout() {
    std::lock_guard lock(linkMutex_);
    {
        std::lock_guard infoLock(infoMutex_);
        unitCounts_.axisCount = systemInfo_.axisCount;
        unitCounts_.powerMeterCount = systemInfo_.powerMeterCount;
        unitCounts_.digitalInputCount = systemInfo_.digitalInputCount;
        unitCounts_.digitalOutputCount = systemInfo_.digitalOutputCount;
        unitCounts_.analogOutputCount = systemInfo_.analogOutputCount;
        unitCounts_.analogInputCount = systemInfo_.analogInputCount;
        unitCounts_.angleAdjustmentCount = systemInfo_.angleAdjustmentCount;
    }
    status_.ConfigureLocked(systemInfo_,
                            VersionHas(controllerVersion_, ControllerFeature::StatusCodes),
                            VersionHas(controllerVersion_, ControllerFeature::PowerMeters));
}

bool AdsConnection::VersionAtLeast(const std::uint16_t* begin, const std::uint16_t* end) const {
    // Asked on every state query: the first four components compare as one number, without
    // a lock. Missing components count as 0 on both sides.
    if (static_cast<std::size_t>(end - begin) <= kPackedComponents) {
        return packedVersion_.load(std::memory_order_acquire) >=
               PackVersion(begin, static_cast<std::size_t>(end - begin));
    }
    std::lock_guard lock(infoMutex_);
    return ::IsVersionAtLeast(controllerVersion_, std::vector<std::uint16_t>(begin, end));
}
