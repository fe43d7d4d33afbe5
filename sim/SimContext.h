#pragma once

// What a controller model sees of the virtual controller. Every call is made with the
// controller's lock held (from a write hook or a tick), so models need no locks of their own.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/ControllerConfig.h"
#include "sim/ControllerState.h"
#include "sim/Recording.h"

namespace Orvane::Sim {

class SimContext;

// Called after a client wrote `bytes` (as many as it sent, at most the symbol's size) into
// the declared symbol the hook was registered for.
using WriteHook = std::function<void(SimContext&, std::span<const std::uint8_t> bytes)>;

class SimContext {
  public:
    virtual ~SimContext() = default;

    virtual const ControllerConfig& Config() const = 0;
    virtual ControllerState& State() = 0;
    virtual bool IsVersionAtLeast(std::uint16_t major, std::uint16_t minor,
                                  std::uint16_t patch) const = 0;
    // Seconds since the controller started, on a monotonic clock.
    virtual double Now() const = 0;

    // `name` is the declared spelling, e.g. "Main.machine.axisCompCommand".
    virtual void OnWrite(const std::string& name, WriteHook hook) = 0;
    virtual std::vector<std::uint8_t> ReadSymbol(std::string_view name) const = 0;
    virtual void WriteSymbol(std::string_view name, std::span<const std::uint8_t> bytes) = 0;

    // Replaces the recording of `kind` for `unit` (1-based) and lays it into its variables.
    virtual void SetRecording(RecordingKind kind, std::uint16_t unit, Recording recording) = 0;
    virtual Recording GetRecording(RecordingKind kind, std::uint16_t unit) const = 0;
    // Points one unit's recording may hold.
    virtual std::size_t RecordingCapacity() const = 0;
};

// One piece of controller behaviour (motion, alignment, I/O, ...).
class ControllerModel {
  public:
    virtual ~ControllerModel() = default;
    // Registers write hooks; called once before the controller accepts connections.
    virtual void Install(SimContext& context) = 0;
    // Advances the model by `seconds` of controller time (about every millisecond while any
    // model is busy).
    virtual void Tick(SimContext& context, double seconds) = 0;
    // True when nothing of the model needs time to pass (no move, run or pulse train under
    // way): while every model is idle the controller ticks only a few times a second, and a
    // write or a test's change brings the fast ticks back at once.
    virtual bool Idle() const { return false; }
};

}  // namespace Orvane::Sim
