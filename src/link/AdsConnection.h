#pragma once

// The one process-wide link to the controller. It owns the supervisor thread that connects,
// refreshes and reconnects, the controller information, and the parts it is made of: the
// locked exchange (LinkExchange: port, address, the lock every exchange holds), the system
// errors (SystemErrors) and the status snapshot (StatusService). Every exported class
// reaches it through GetInstance().
//
// Threads and locks: every public call may be made from any thread.
//  - The exchange's lock (linkMutex_) serialises every ADS exchange and the status
//    read; it guards the port and the address (Shutdown alone takes the port without it, to
//    close it under a request in flight). It is granted in arrival order, so an exchange
//    waits at most for those queued before it.
//  - commandMutex_ serialises the command writes with the settle pause after each: commands
//    reach the controller in the order they take it, kCommandSettleTime apart. The pause is not
//    held under linkMutex_: other exchanges (a status read) go on during it.
//  - The accessors never take it: they copy from the published snapshot, which only a new
//    status image replaces.
//  - infoMutex_ guards the controller information (systemInfo_, versionText_,
//    controllerVersion_, unitCounts_); writers hold linkMutex_ as well, so code under
//    linkMutex_ may read them directly.
//  - supervisorMutex_ guards the supervisor thread object and its sleep.
// Order: commandMutex_ before linkMutex_; infoMutex_, the system errors' and the status
// service's locks may be taken while linkMutex_ is held, never the other way round. Nothing
// takes linkMutex_ twice. The connected flag, running_ and the error flags are atomics read
// without a lock.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsApi.h"
#include "link/AdsException.h"
#include "link/LinkExchange.h"
#include "link/LinkFrame.h"
#include "link/StatusService.h"
#include "link/SystemErrors.h"
#include "orvmotion/ProfileData.h"
#include "support/FairMutex.h"
#include "wire/ProfileRecords.h"
#include "wire/UnitCounts.h"

struct ProfileVariables;

// The pause after each command write: commands reach the controller at least this far apart.
inline constexpr std::chrono::milliseconds kCommandSettleTime{2};

class AdsConnection {
  public:
    static AdsConnection& GetInstance();

    // Stops and joins the supervisor and closes the port; run once at process exit. A request
    // in flight on the link's port ends at once, so the exit never waits out a timeout; what
    // fails from then on is not reported as a loss.
    void Shutdown();

    AdsConnection(const AdsConnection&) = delete;
    AdsConnection& operator=(const AdsConnection&) = delete;

    // Copies the 6-byte Net ID (port 851) and starts the supervisor if none runs yet; a
    // later call keeps the one supervisor and makes it reconnect to the new address.
    void SetAddress(const unsigned char* netId);
    // The controller's address as SetAddress set it (all zeros before). No traffic.
    AmsAddr GetAddress();

    // System errors, indexed by System::ErrorCode (1 "Connection lost.", 2 "Version check
    // error."), each logged once until cleared.
    int GetCurrentErrorCode() const { return errors_.CurrentCode(); }
    // Where a system error is logged; a line goes wholly to one file.
    void SetErrorLogPath(std::string path) { errors_.SetLogPath(std::move(path)); }
    std::string GetErrorLogPath() { return errors_.LogPath(); }
    bool IsError() const { return errors_.Any(); }
    bool IsConnected() const { return exchange_.IsConnected(); }

    // Controller information of the last successful connection (defaults before). No traffic;
    // they do not wait for linkMutex_.
    SystemInfo GetSystemInfo() const {
        std::lock_guard lock(infoMutex_);
        return systemInfo_;
    }
    UnitCounts GetUnitCounts() const {
        std::lock_guard lock(infoMutex_);
        return unitCounts_;
    }
    std::string GetVersionText() const {
        std::lock_guard lock(infoMutex_);
        return versionText_;
    }
    // Component-wise; missing components count as 0, so an unknown version (empty) compares
    // as 0.0.0. Safe to call with linkMutex_ held. Inline, as every state query asks:
    // a constant version packs at compile time.
    template <std::size_t N>
    bool IsVersionAtLeast(const std::uint16_t (&required)[N]) const {
        if constexpr (N <= kPackedComponents) {
            return packedVersion_.load(std::memory_order_acquire) >= PackVersion(required, N);
        } else {
            return VersionAtLeast(required, required + N);
        }
    }
    bool IsVersionAtLeast(const std::vector<std::uint16_t>& required) const {
        return VersionAtLeast(required.data(), required.data() + required.size());
    }

    // Which snapshot the accessors answer from: the connection its last read was made on
    // (connections are numbered from 1 as they succeed; 0 before the first read) and when
    // that read was sent. A read sent after a command write returned follows the command.
    using SnapshotStamp = ::SnapshotStamp;
    SnapshotStamp GetSnapshotStamp() const { return status_.Stamp(); }
    // The status service itself, for a source that brings status images (StatusPush.h).
    StatusService& Status() { return status_; }
    // Number of the latest successful connection (0 before the first). No traffic.
    std::uint64_t GetConnectionNumber() const { return status_.ConnectionNumber(); }

    // Snapshot. Reads at most once per poll period; never raises AdsException. Until the
    // first connection the lists hold zero elements for the default unit counts; from then
    // on the connected controller's counts. A number outside the list (1-based) raises
    // std::runtime_error("Exception : argument out of range") and reads nothing. The Find
    // forms never raise: they give no value for a number outside the list and for every
    // number until a status read has been decoded.
    bool UpdateStatus() {
        if (LinkFrame::HoldsStatus()) return IsConnected();
        try {
            status_.Refresh();
        } catch (const AdsException&) {
            // The refresh has marked the link lost and closed its port.
        }
        return IsConnected();
    }
    // Inline, so that the value never goes through memory on its way to the caller.
    std::optional<AxisState> FindAxisState(std::uint64_t axisNumber) {
        return FindElement(&StatusSnapshot::axisStates, axisNumber);
    }
    std::optional<std::uint16_t> FindAxisComponentsCode(std::uint64_t axisNumber) {
        return FindElement(&StatusSnapshot::axisComponentsCodes, axisNumber);
    }
    std::optional<std::uint16_t> FindAxis2DCode(std::uint64_t groupNumber) {
        return FindElement(&StatusSnapshot::axis2DCodes, groupNumber);
    }
    std::optional<std::uint16_t> FindAxis3DCode(std::uint64_t stageIndex) {
        return FindElement(&StatusSnapshot::axis3DCodes, stageIndex);
    }
    std::uint16_t GetAlignmentStatus(std::uint64_t unit);
    std::uint32_t GetAlignmentErrorAxis(std::uint64_t unit);
    std::uint16_t GetAlignmentAligningStatus(std::uint64_t unit);
    std::uint16_t GetAngleAdjustmentStatus(std::uint64_t unit);
    std::uint32_t GetAngleAdjustmentErrorAxis(std::uint64_t unit);
    std::uint16_t GetAngleAdjustmentAdjustingStatus(std::uint64_t unit);
    PowerMeterInfo GetPowerMeterInfo(std::uint64_t unit);  // checked against systemInfo
    double GetAnalogInfo(std::uint16_t channel);
    double GetOpticalPower(std::uint16_t channel);  // checked against systemInfo
    std::uint16_t GetProfileStatus(std::uint64_t unit);
    bool IsEmergencyAsserted();

    // Checked read of `length` bytes of `symbol` (handle, read, release under linkMutex_).
    // Raises AdsException("AdsError : ", code) on the first failing step. Inside a frame
    // (below) a symbol is read once and later reads of it answer from that read.
    void CheckedRead(const char* symbol, void* buffer, std::uint32_t length);

    // Frames of the calling thread (orvmotion/StatusFrame.h): while one is open, UpdateStatus
    // reads at most once and CheckedRead reads each symbol at most once. BeginFrame returns
    // false when a frame was open already (that frame goes on).
    bool BeginFrame() { return LinkFrame::Begin(); }
    void EndFrame() { LinkFrame::End(); }

    // Unchecked write of a command record under linkMutex_, then the settle pause (under
    // commandMutex_ only).
    // Never raises; failures only reach GetLastAdsError().
    void WriteCommand(const char* symbol, const void* record, std::uint32_t length);

    // Profile transfer (kinds as Alignment/AngleAdjustment::ProfileDataType). Each holds
    // linkMutex_ over its header and data reads and raises AdsException when a read fails.
    // Packet 0 and a packet past the last give the header, dataCount = total points and no
    // data. A kind outside the table, or a unit outside the per-unit header array, raises
    // std::runtime_error("Exception : argument out of range") before any traffic.
    Orvane::Motion::ProfileData RequestAlignmentProfileData(std::uint64_t unit, std::uint64_t kind,
                                                            std::uint64_t packet);
    std::uint32_t GetAlignmentProfilePacketSumIndex(std::uint64_t unit, std::uint64_t kind);
    Orvane::Motion::ProfileData RequestAngleAdjustmentProfileData(std::uint64_t unit,
                                                                  std::uint64_t kind,
                                                                  std::uint64_t packet);
    std::uint32_t GetAngleAdjustmentProfilePacketSumIndex(std::uint64_t unit, std::uint64_t kind);
    Orvane::Motion::ProfileData RequestProfileData(std::uint64_t unit, std::uint64_t packet);
    std::uint32_t GetProfilePacketSumIndex(std::uint64_t unit);

    // A whole recording: one header read, then one exchange per packet (one read of the flat
    // list below 1.3.0). Raises as the packet requests do, and std::length_error for more
    // than kMaxRecordingPoints points (before any data read). `afterPacket(read, packets)`,
    // when set, runs after each packet outside the link mutex; what it throws ends the fetch.
    static constexpr std::uint32_t kMaxRecordingPoints = 4'000'000;
    using ProfileHeader = ::ProfileHeader;
    struct Recording {
        ProfileHeader header;
        std::uint32_t packets = 0;
        std::vector<std::array<double, 5>> points;
    };
    using PacketProgress = std::function<void(std::uint32_t read, std::uint32_t packets)>;
    Recording FetchAlignmentRecording(std::uint64_t unit, std::uint64_t kind,
                                      const PacketProgress& afterPacket = {});
    Recording FetchAngleAdjustmentRecording(std::uint64_t unit, std::uint64_t kind,
                                            const PacketProgress& afterPacket = {});
    Recording FetchProfileRecording(std::uint64_t unit, const PacketProgress& afterPacket = {});

    // The result of the latest ADS call, 0 after a success; a successful port close stores
    // nothing, so the failure that closed the port stays readable (Diagnostics::LinkState).
    std::int32_t GetLastAdsError() const { return exchange_.LastResult(); }
    std::int32_t GetPollPeriod() const { return status_.PollPeriod(); }

  private:
    AdsConnection();
    ~AdsConnection() = delete;  // the one link lives to the end of the process

    void Supervise();
    bool TryConnect();
    // Reads the controller information; raises AdsException when the read fails or a count
    // is above kMaxUnitCount (ADS code 0x754, the reason logged once until it changes).
    bool Connect();
    // The status layout and unit counts for the controller just connected.
    void ConfigureStatusLayout();
    bool VersionAtLeast(const std::uint16_t* begin, const std::uint16_t* end) const;
    // UpdateStatus, then the current snapshot (valid until this thread's next call).
    const StatusSnapshot& FreshSnapshot() {
        UpdateStatus();
        return status_.Current();
    }
    template <class T>
    std::optional<T> FindElement(std::vector<T> StatusSnapshot::*list, std::uint64_t number) {
        const T* element = StatusService::Find(FreshSnapshot(), list, number);
        if (element == nullptr) return std::nullopt;
        return *element;
    }
    // Sleeps up to `milliseconds`; returns early when the link stops or the address changes.
    void SupervisorSleep(std::int32_t milliseconds, std::uint64_t& seenGeneration);

    // Profile transfer; linkMutex_ held.
    // How profile data is read: by the handle triple, as every packet call does, or in one
    // request by name, as a whole recording is.
    enum class DataRead { ByHandle, ByName };
    // A read of `name` (as for ReadLocked: the name, its NUL, any padding) as `how` says. A
    // controller that refuses reads by name turns `how` to ByHandle, and the value is read by
    // handle.
    std::size_t ReadDataLocked(std::span<const char> name, std::span<std::uint8_t> value,
                               DataRead& how);
    bool UsesPerUnitProfileFormat(const ProfileVariables& variables) const;
    ProfileHeader ReadProfileHeaderLocked(const ProfileVariables& variables, std::uint64_t unit,
                                          DataRead& how);
    std::uint32_t CountProfilePackets(std::uint32_t totalPoints) const;
    std::uint32_t ProfilePacketCount(const ProfileVariables* variables, std::uint64_t unit);
    Orvane::Motion::ProfileData RequestProfilePacket(const ProfileVariables* variables,
                                                     std::uint64_t unit, std::uint64_t packet);
    // Reads `points.size()` points of `packet` from `firstPoint` on into `points`, which hold
    // zeros: those the controller did not deliver whole stay zero.
    void ReadPointsLocked(const ProfileVariables& variables, std::uint64_t unit,
                          std::uint64_t packet, std::uint64_t firstPoint,
                          std::span<ProfilePoint> points, DataRead& how);
    Recording FetchRecording(const ProfileVariables* variables, std::uint64_t unit,
                             const PacketProgress& afterPacket);

    SystemErrors errors_;
    LinkExchange exchange_{errors_};
    FairMutex& linkMutex_ = exchange_.ExchangeMutex();
    StatusService status_;
    FairMutex commandMutex_;
    std::atomic<bool> running_{true};
    SystemInfo systemInfo_{};

    mutable std::mutex infoMutex_;
    std::vector<std::uint16_t> controllerVersion_;
    // The first kPackedComponents components of controllerVersion_, 16 bits each, the first
    // in the highest bits; written with it.
    static constexpr std::size_t kPackedComponents = 4;
    static constexpr std::uint64_t PackVersion(const std::uint16_t* components, std::size_t count) {
        std::uint64_t packed = 0;
        for (std::size_t i = 0; i < kPackedComponents; ++i) {
            packed = (packed << 16) | (i < count ? components[i] : 0u);
        }
        return packed;
    }
    std::atomic<std::uint64_t> packedVersion_{0};
    std::string versionText_;
    UnitCounts unitCounts_{};

    // The supervisor: one per process, woken at once from its sleep and joined by Shutdown
    // once it has said it stopped. Guarded by supervisorMutex_. The condition variable is
    // never destroyed: destroying it waits for its waiters, and a forked child (a death
    // test) inherits waiters it does not have.
    std::mutex supervisorMutex_;
    std::condition_variable& supervisorWake_ = *new std::condition_variable;
    std::thread supervisor_;
    bool supervisorSleeping_ = false;
    bool supervisorStopped_ = false;
    // Counts SetAddress calls; an attempt started under an older address reports no error.
    std::atomic<std::uint64_t> addressGeneration_{0};
};
