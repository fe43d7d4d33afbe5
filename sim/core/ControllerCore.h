#pragma once

// The controller behind the sockets: the process image, symbol handles, the journal, the
// models and the ADS services, answering one decoded request at a time. Thread-safe: every
// public call takes the controller's lock except the SimContext calls, which models make
// while the lock is already held (from a write hook or a tick).

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "sim/SimContext.h"
#include "sim/core/AnswerBytes.h"
#include "sim/core/ControllerVersion.h"
#include "sim/core/Journal.h"
#include "sim/core/NotificationBoard.h"
#include "sim/core/RequestParser.h"
#include "sim/core/StatusLayout.h"
#include "sim/core/SymbolTable.h"

namespace Orvane::Sim {

using ConnectionId = std::uint64_t;

namespace AdsResult {
inline constexpr std::uint32_t TargetPortNotFound = 0x6;
inline constexpr std::uint32_t TargetMachineNotFound = 0x7;
inline constexpr std::uint32_t ServiceNotSupported = 0x701;
inline constexpr std::uint32_t InvalidSize = 0x705;
inline constexpr std::uint32_t NoMemory = 0x70A;
inline constexpr std::uint32_t InvalidNotificationHandle = 0x714;
inline constexpr std::uint32_t SymbolNotFound = 0x710;
}  // namespace AdsResult

namespace IndexGroup {
inline constexpr std::uint32_t HandleByName = 0xF003;
inline constexpr std::uint32_t ValueByName = 0xF004;
inline constexpr std::uint32_t ValueByHandle = 0xF005;
inline constexpr std::uint32_t ReleaseHandle = 0xF006;
}  // namespace IndexGroup

// Bounds of what one client can make the controller keep.
// Every connection the server admits can hold its whole quota at once, so no client can
// take the handles another one needs.
inline constexpr std::size_t kMaxHandlesPerConnection = 256;
inline constexpr std::size_t kMaxHandles = 65536;
// Resolved spellings kept for the next handle request of the same name: a few MiB at most.
inline constexpr std::size_t kMaxKeptNames = 4096;
inline constexpr std::size_t kMaxKeptNameLength = 256;

// What goes back for one request.
struct Answer {
    bool send = false;  // false: the frame gets no answer (not an ADS request)
    AmsHeader header;
    AnswerBytes payload;
    // A read's data, when the journal keeps it: it follows `payload` on the wire, sent from
    // the journal's copy instead of a copy of its own.
    std::shared_ptr<const std::vector<std::uint8_t>> readData;
    bool carriesReadData = false;  // a read's answer with data after its head

    std::size_t Size() const { return payload.size() + (readData ? readData->size() : 0); }
    // Puts the read's data into `payload`, for an answer to be spoilt.
    void JoinReadData();
};

class ControllerCore final : public SimContext {
  public:
    // Declares every variable for the configured version. Throws std::runtime_error when
    // the record file cannot be opened.
    explicit ControllerCore(ControllerConfig config);

    // Throws std::logic_error once the models are installed.
    void AddModel(std::unique_ptr<ControllerModel> model);
    // Calls every model's Install once, then publishes.
    void Install();

    // Serves one request of `connection`: its answer, or send = false for frames that are
    // not requests. Runs the write hooks of what it wrote. Never throws on client input.
    Answer Handle(const AmsRequest& request, ConnectionId connection);
    // Releases the handles the connection left open.
    void ConnectionClosed(ConnectionId connection);
    // Advances every model by `seconds`, publishes, then pushes the notifications due. True
    // when every model is idle.
    bool Tick(double seconds);
    // When a notification is due to be sampled or sent next; max() when none is registered.
    std::chrono::steady_clock::time_point NextNotificationDue() const;
    std::size_t NotificationCount() const;
    // Receives each notification frame due, after the lock is let go. Set before Install.
    using NotificationPusher = std::function<void(ConnectionId, std::vector<std::uint8_t> frame)>;
    void SetNotificationPusher(NotificationPusher pusher);
    // Called (with the lock held) after every change made through the test calls and every
    // write to a variable a model listens to, so that a slowed ticker can speed up at once.
    // Set before Install.
    void SetChangeListener(std::function<void()> listener);

    // The test calls of VirtualController: each takes the lock; those that may change the
    // state republish. `change` and `action` must not call back into the controller.
    void Modify(const std::function<void(ControllerState&)>& change);
    ControllerState Snapshot() const;
    void WithContext(const std::function<void(SimContext&)>& action);
    std::vector<std::uint8_t> ReadSymbolLocked(const std::string& name) const;
    void WriteSymbolLocked(const std::string& name, const std::vector<std::uint8_t>& bytes);
    void SetRecordingLocked(RecordingKind kind, std::uint16_t unit, Recording recording);

    // Handle requests and reads by name for `name` (any spelling, any element) answer
    // `adsCode`; 0 clears it.
    void FailSymbol(const std::string& name, std::uint32_t adsCode);
    void ClearSymbolFailures();

    Journal& History() { return journal_; }  // thread-safe on its own

    // SimContext, called with the lock held.
    const ControllerConfig& Config() const override { return config_; }
    ControllerState& State() override { return state_; }
    bool IsVersionAtLeast(std::uint16_t major, std::uint16_t minor,
                          std::uint16_t patch) const override;
    double Now() const override;
    void OnWrite(const std::string& name, WriteHook hook) override;
    std::vector<std::uint8_t> ReadSymbol(std::string_view name) const override;
    void WriteSymbol(std::string_view name, std::span<const std::uint8_t> bytes) override;
    void SetRecording(RecordingKind kind, std::uint16_t unit, Recording recording) override;
    Recording GetRecording(RecordingKind kind, std::uint16_t unit) const override;
    std::size_t RecordingCapacity() const override;

  private:
    // A client's spelling resolved, with its names ready to share; `target.canonicalName` is
    // moved into `declared`.
    struct Resolved {
        SymbolRef target;
        SharedName spelled;
        SharedName declared;
    };
    struct OpenHandle {
        Resolved name;
        ConnectionId connection = 0;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    AnswerBytes Serve(const AmsHeader& header, std::span<const std::uint8_t> data,
                      ConnectionId connection, Answer& answer);
    AnswerBytes HandleByName(const AdsCall& call, ConnectionId connection);
    AnswerBytes ReadByHandle(const AdsCall& call, Answer& answer);
    AnswerBytes ReadByName(const AdsCall& call, Answer& answer);
    // The answer to a read of `readLength` bytes of what `name` addresses, journaled as `kind`.
    AnswerBytes ReadValue(JournalEntry::Kind kind, const Resolved& name, std::uint32_t readLength,
                          Answer& answer);
    AnswerBytes WriteByHandle(const AdsCall& call);
    AnswerBytes Release(const AdsCall& call);
    AnswerBytes AddNotification(const AmsHeader& header, std::span<const std::uint8_t> data,
                                ConnectionId connection);
    AnswerBytes DeleteNotification(std::span<const std::uint8_t> data, ConnectionId connection);
    std::vector<std::uint8_t> PushFrame(const NotificationPush& push) const;
    // What `spelled` addresses: a kept resolution, or one put in `uncached`; null for none.
    // The library asks for the same few names over and over, so resolutions are kept,
    // within bounds.
    const Resolved* Resolve(std::string_view spelled, std::optional<Resolved>& uncached);
    // The note of a request by name that was refused, whether or not the name resolved.
    static JournalNote RefusedByName(JournalEntry::Kind kind, std::string_view spelled,
                                     const Resolved* name, std::uint32_t length,
                                     std::uint32_t code);
    std::optional<std::uint32_t> InjectedFailure(std::string_view spelled,
                                                 const Resolved* name) const;
    std::uint32_t NextHandle();
    void RunHooks(std::size_t symbol, std::span<const std::uint8_t> bytes);
    void Publish();
    void PublishChange();  // Publish, then tell the change listener
    void Note(JournalNote note, std::span<const std::uint8_t> bytes = {});

    mutable std::mutex mutex_;
    const ControllerConfig config_;
    const ControllerVersion version_;
    const StatusLayout layout_;
    const std::chrono::steady_clock::time_point start_;
    SymbolTable symbols_;
    ControllerState state_;
    std::vector<std::unique_ptr<ControllerModel>> models_;
    bool installed_ = false;
    std::set<std::size_t> failedTicks_;  // models whose tick failure was reported
    std::function<void()> changeListener_;
    NotificationPusher pusher_;
    NotificationBoard notifications_;
    std::unordered_map<std::size_t, std::vector<WriteHook>> hooks_;
    std::unordered_map<std::string, Resolved, NameHash, std::equal_to<>> resolved_;
    std::unordered_map<std::uint32_t, OpenHandle> handles_;
    std::unordered_map<ConnectionId, std::size_t> handlesPerConnection_;
    std::uint32_t lastHandle_ = 0;
    std::unordered_map<std::string, std::uint32_t> failures_;  // lower-case name -> code
    std::map<std::pair<RecordingKind, std::uint16_t>, Recording> recordings_;
    Journal journal_;
};

}  // namespace Orvane::Sim
