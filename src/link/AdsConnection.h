#pragma once

// The one process-wide link to the controller. It owns the ADS port, the controller
// information, the status snapshot and the supervisor thread that connects, refreshes and
// reconnects. Every exported class reaches it through GetInstance().
//
// Threads and locks: every public call may be made from any thread.
//  - linkMutex_ serialises every ADS exchange and the status read; it guards port_ and
//    amsAddress_ (Shutdown alone takes port_ without it, to close it under a request in
//    flight). It is granted in arrival order, so an exchange waits at most for those queued
//    before it.
//  - commandMutex_ serialises the command writes with the settle pause after each: commands
//    reach the controller in the order they take it, settleTime_ apart. The pause is not
//    held under linkMutex_: other exchanges (a status read) go on during it.
//  - The accessors never take it: they copy from the published snapshot (snapshots_), which
//    only the status read replaces, under linkMutex_.
//  - refreshMutex_ pairs refreshing_ with refreshDone_ for callers that wait for a read in
//    progress.
//  - infoMutex_ guards the controller information (systemInfo_, versionText_,
//    controllerVersion_, unitCounts_, statusLayout_); writers hold linkMutex_ as well, so
//    code under linkMutex_ may read them directly.
//  - systemErrorMutex_ serialises RaiseSystemError from the flag test through the flush,
//    and guards loggedRefusal_.
//  - supervisorMutex_ guards the supervisor thread object and its sleep.
// Order: commandMutex_ before linkMutex_; infoMutex_ and systemErrorMutex_ may be taken
// while linkMutex_ is held, never the other way round. Nothing takes linkMutex_ twice. connected_,
// running_, refreshing_ and the error flags are atomics read without a lock.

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
#include "link/ErrorLog.h"
#include "link/StatusSnapshot.h"
#include "orvmotion/ProfileData.h"
#include "support/FairMutex.h"
#include "support/Stopwatch.h"
#include "wire/ProfileRecords.h"
#include "wire/UnitCounts.h"

struct ProfileVariables;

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
    // error."). Raising logs and flushes once until cleared.
    void RaiseSystemError(int code);
    void ClearSystemError(int code);
    int GetCurrentErrorCode() const;
    // Where RaiseSystemError writes; under the same lock, so a line goes wholly to one file.
    void SetErrorLogPath(std::string path);
    std::string GetErrorLogPath();
    bool IsError() const;
    bool IsConnected() const { return connected_.load(); }

    // Controller information of the last successful connection (defaults before). No traffic;
    // they do not wait for linkMutex_.
    SystemInfo GetSystemInfo() const;
    UnitCounts GetUnitCounts() const;
    std::string GetVersionText() const;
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
    StatusLayout GetStatusLayout() const;

    // Which snapshot the accessors answer from: the connection its last read was made on
    // (connections are numbered from 1 as they succeed; 0 before the first read) and when
    // that read was sent. A read sent after a command write returned follows the command.
    using SnapshotStamp = ::SnapshotStamp;
    SnapshotStamp GetSnapshotStamp() const;
    // The whole snapshot, brought up to date as by the accessors: every list of one read.
    std::shared_ptr<const StatusSnapshot> GetSnapshot();
    // Number of the latest successful connection (0 before the first). No traffic.
    std::uint64_t GetConnectionNumber() const { return connectionNumber_.load(); }

    // Snapshot. Reads at most once per poll period; never raises AdsException. Until the
    // first connection the lists hold zero elements for the default unit counts; from then
    // on the connected controller's counts. A number outside the list (1-based) raises
    // std::runtime_error("Exception : argument out of range") and reads nothing. The Find
    // forms never raise: they give no value for a number outside the list and for every
    // number until a status read has been decoded.
    bool UpdateStatus();
    // Inline, so that the value never goes through memory on its way to the caller.
    std::optional<AxisState> FindAxisState(std::uint64_t axisNumber) {
        return ValueAt(FindReadElement(&StatusSnapshot::axisStates, axisNumber));
    }
    std::optional<std::uint16_t> FindAxisComponentsCode(std::uint64_t axisNumber) {
        return ValueAt(FindReadElement(&StatusSnapshot::axisComponentsCodes, axisNumber));
    }
    std::optional<std::uint16_t> FindAxis2DCode(std::uint64_t groupNumber) {
        return ValueAt(FindReadElement(&StatusSnapshot::axis2DCodes, groupNumber));
    }
    std::optional<std::uint16_t> FindAxis3DCode(std::uint64_t stageIndex) {
        return ValueAt(FindReadElement(&StatusSnapshot::axis3DCodes, stageIndex));
    }
    AxisState GetAxisState(std::uint64_t axisNumber);
    std::uint16_t GetAxisComponentsCode(std::uint64_t axisNumber);
    std::uint16_t GetAxis2DCode(std::uint64_t groupNumber);
    std::uint16_t GetAxis3DCode(std::uint64_t stageIndex);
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
    bool BeginFrame();
    void EndFrame();
    // One read of a frame: its bytes, or the ADS code it failed with.
    struct FrameRead {
        bool done = false;
        std::int32_t code = 0;
        std::vector<std::uint8_t> bytes;
    };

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
    std::int32_t GetLastAdsError() const { return lastAdsError_.load(); }
    std::int32_t GetSettleTime() const { return settleTime_; }
    std::int32_t GetPollPeriod() const { return pollPeriod_; }

  private:
    AdsConnection();
    ~AdsConnection() = delete;  // the one link lives to the end of the process

    void Supervise();
    bool TryConnect();
    // Reads the controller information; raises AdsException when the read fails or a count
    // is above kMaxUnitCount (ADS code 0x754, the reason logged once until it changes).
    bool Connect();
    // Logs a refusal of the controller information unless it is the one logged last; an
    // empty reason (information accepted) forgets it.
    void NoteRefusal(const std::string& reason);
    void ConfigureStatusLayout();
    // When RefreshStatus reads: once the snapshot is older than the poll period, or, for a
    // connection attempt, unless the snapshot already comes from this connection.
    enum class StatusRead { WhenStale, FirstOfConnection };
    // Reads and decodes the status. A failed read marks the link lost (not connected, error
    // 1, port closed) before AdsException leaves.
    bool RefreshStatus(StatusRead when = StatusRead::WhenStale);
    bool VersionAtLeast(const std::uint16_t* begin, const std::uint16_t* end) const;
    // Inside a frame: the read of `symbol` with `length` bytes (done once made); else nullptr.
    static FrameRead* RememberedRead(const char* symbol, std::uint32_t length);
    // True inside a frame whose status read is behind it (this call marks it so).
    static bool FrameHoldsStatus();
    // UpdateStatus, then the current snapshot (valid until this thread's next call).
    const StatusSnapshot& FreshSnapshot();
    // Element `number` (1-based) of `list` in the fresh snapshot, valid until this thread's
    // next call; nullptr outside the list and before the first decoded read.
    template <class T>
    const T* FindReadElement(std::vector<T> StatusSnapshot::*list, std::uint64_t number);
    template <class T>
    static std::optional<T> ValueAt(const T* element) {
        if (element == nullptr) return std::nullopt;
        return *element;
    }
    void ClosePortLocked();  // linkMutex_ held
    // Sleeps up to `milliseconds`; returns early when the link stops or the address changes.
    void SupervisorSleep(std::int32_t milliseconds, std::uint64_t& seenGeneration);

    // The exchanges of the checked read and the unchecked write; linkMutex_ held. `name` is
    // the buffer sent for the handle request (the name, its NUL, any padding). ReadLocked
    // returns the bytes delivered, never more than value.size().
    std::size_t ReadLocked(std::span<const char> name, std::span<std::uint8_t> value);
    void WriteLocked(std::span<const char> name, std::span<const std::uint8_t> value);
    long StoreResult(long result);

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

    // The two condition variables are never destroyed: destroying one waits for its
    // waiters, and a forked child (a death test) inherits waiters it does not have.
    FairMutex linkMutex_;
    FairMutex commandMutex_;
    std::mutex refreshMutex_;
    std::condition_variable& refreshDone_ = *new std::condition_variable;
    Stopwatch refreshClock_;
    std::atomic<bool> refreshing_{false};
    std::atomic<bool> connected_{false};
    std::atomic<bool> running_{true};
    std::int32_t settleTime_ = 2;
    std::int32_t pollPeriod_ = 10;
    std::array<std::atomic<bool>, 3> systemErrors_{};
    std::mutex systemErrorMutex_;
    ErrorLog errorLog_;
    std::string loggedRefusal_;
    AmsAddr amsAddress_{};
    std::atomic<long> port_{0};
    std::atomic<std::int32_t> lastAdsError_{0};
    SystemInfo systemInfo_{};

    SnapshotBoard snapshots_;
    std::atomic<std::uint64_t> connectionNumber_{0};

    StatusLayout statusLayout_{};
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

    // The supervisor: one per process, woken at once from its sleep and joined by the
    // destructor once it has said it stopped. Guarded by supervisorMutex_.
    std::mutex supervisorMutex_;
    std::condition_variable& supervisorWake_ = *new std::condition_variable;
    std::thread supervisor_;
    bool supervisorSleeping_ = false;
    bool supervisorStopped_ = false;
    // Counts SetAddress calls; an attempt started under an older address reports no error.
    std::atomic<std::uint64_t> addressGeneration_{0};
};
