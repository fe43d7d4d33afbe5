#pragma once

// An AMS/TCP server that behaves like the controller's PLC runtime as far as the library
// can tell: symbol handles, reads and writes by handle, reads by name, the controller's
// variables for the configured version, and the models that make it move. For tests, the
// demo and the tool.
// Every public call is thread-safe.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/ControllerConfig.h"
#include "sim/ControllerState.h"
#include "sim/Recording.h"
#include "sim/SimContext.h"

namespace Orvane::Sim {

struct JournalEntry {
    enum class Kind {
        HandleRequest,
        Read,
        Write,
        Release,
        ReadByName,
        AddNotification,     // `length`: the value's; `bytes`: the 40 request fields
        DeleteNotification,  // `bytes`: the 4-byte notification handle
    };
    Kind kind;
    std::chrono::steady_clock::time_point time;
    std::string symbol;               // as the client spelled it ("" for a release)
    std::vector<std::uint8_t> bytes;  // written bytes; for a read, the bytes answered
    std::uint32_t length = 0;         // bytes asked for or written
    std::uint32_t result = 0;         // ADS result answered
    std::string declared;  // declared name it resolved to ("" when none), with the indexes
                           // for an array element
};

// One add-route request the UDP service received (the password is never kept).
struct RouteRequestRecord {
    std::array<std::uint8_t, 6> netId{};
    std::string routeName;
    std::string hostAddress;
    std::string user;
    bool temporary = false;
    std::uint32_t result = 0;  // what the controller answered
};

// One answer that goes wrong on purpose.
enum class Misbehaviour {
    MalformedFrame,  // an AMS/TCP frame whose length is below 32
    HugeLength,      // a frame header announcing far more than any real answer
    WrongInvokeId,   // the answer carries another invoke id
    WrongSender,     // the answer's source Net ID is not the controller's
    ShortData,       // a read answer with fewer data bytes than asked
    DropConnection,  // the connection closes instead of answering
};

class VirtualController {
  public:
    explicit VirtualController(ControllerConfig config = {});
    ~VirtualController();  // stops

    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    // Binds, installs the models and starts serving; returns once connections are accepted.
    // Throws std::runtime_error when the address cannot be bound.
    void Start();
    void Stop();
    std::uint16_t Port() const;
    // The TCP port of Secure ADS (0 unless config.secureEnabled).
    std::uint16_t SecurePort() const;
    // The UDP port of identify and add-route (0 unless config.udpEnabled).
    std::uint16_t UdpPort() const;
    // Every add-route request received, with what it was answered (never the password).
    std::vector<RouteRequestRecord> RouteRequests() const;
    const ControllerConfig& Config() const;

    // Runs `change` on the state under the controller's lock, then republishes. `change`
    // (and `action` below) must not call back into the controller.
    void Modify(const std::function<void(ControllerState&)>& change);
    ControllerState Snapshot() const;
    // Runs `action` with the full model context under the controller's lock.
    void WithContext(const std::function<void(SimContext&)>& action);

    std::vector<std::uint8_t> ReadSymbol(const std::string& name) const;
    void WriteSymbol(const std::string& name, const std::vector<std::uint8_t>& bytes);
    void SetRecording(RecordingKind kind, std::uint16_t unit, Recording recording);

    // Journal of what clients asked.
    std::vector<JournalEntry> Journal() const;
    // Writes by value whose declared symbol is `name` (any spelling that resolved to it).
    std::vector<JournalEntry> WritesTo(const std::string& name) const;
    // Reads of `name` (by handle or by name; an element counts for its array).
    std::size_t ReadCount(const std::string& name) const;
    void ClearJournal();

    // Faults.
    void GoOffline();  // drops every connection and refuses new ones
    void GoOnline();
    void SetAnswerDelay(std::chrono::milliseconds delay);
    void SetStalled(bool stalled);  // accept and read, never answer
    // Handle requests for the symbol (any spelling, any element of it) fail with `adsCode`;
    // code 0 clears that symbol's failure.
    void FailSymbol(const std::string& name, std::uint32_t adsCode);
    void ClearSymbolFailures();
    void MisbehaveOnce(Misbehaviour what);  // the next answer
    std::size_t ConnectionCount() const;
    // Device notifications registered by every connection together.
    std::size_t NotificationCount() const;
    // Notification frames sent since the start.
    std::size_t NotificationFramesSent() const;

    void AddModel(std::unique_ptr<ControllerModel> model);  // before Start

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// The models of every feature, in the order they tick (motion first).
std::vector<std::unique_ptr<ControllerModel>> MakeStandardModels();

}  // namespace Orvane::Sim
