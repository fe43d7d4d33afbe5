#pragma once

// Bounded waits for the link and for motion or a run to end, answered from the status
// snapshot, so that an application never writes its own polling loop.
//
// No wait concludes from a snapshot read before it began: a wait called right after a
// command (on the same thread) only judges snapshots the controller sent after it had the
// command. A command takes effect in the controller's next cycles, so motion or a run that
// has not shown up yet is given kWaitStartGrace before the wait takes "standing" or "not
// running" for the end. Each wait polls once per poll period (10 ms), causes at most one
// status read per poll, sends nothing and raises nothing of its own. Any thread may wait.

#include <chrono>
#include <functional>

#include "orvmotion/Export.h"

namespace Orvane::Motion {

class AxisComponents;
class Axis2D;
class Axis3D;
class Alignment;
class AngleAdjustment;
class Profile;

// How a wait for motion or a run ended.
enum class WaitResult {
    Done,      // ended well: the axes stand with no error, or the run completed
    Failed,    // ended in an error state or error code; the usual queries tell which
    TimedOut,  // still moving or running when the timeout passed
    LinkLost,  // the link was not connected, or lost (and maybe regained) during the wait
};

// "Done", "Failed", "TimedOut" or "LinkLost".
ORVMOTION_API const char* ToString(WaitResult result);

// How long a wait gives a command to show its effect (motion, a running status) before it
// takes a standing axis or an idle unit for the end.
inline constexpr std::chrono::milliseconds kWaitStartGrace{300};

// Called at every poll of a wait with the time waited so far, for progress output. It may
// raise to abandon the wait; the exception then leaves the wait function.
using WaitProgress = std::function<void(std::chrono::milliseconds waited)>;

// True as soon as queries answer from a status snapshot read on the current connection;
// false when `timeout` passed first (SetAddress not called, controller unreachable). Sends
// nothing of its own.
ORVMOTION_API bool WaitUntilConnected(std::chrono::milliseconds timeout);

// Until the axis, group or stage stands. Done when it stands with its servo on and neither
// an error code nor an alarm, sensor fault, limit or torque-limit status; Failed when it
// stands otherwise (an axis the controller lacks stands with its servo off).
ORVMOTION_API WaitResult WaitUntilStopped(AxisComponents& axis, std::chrono::milliseconds timeout,
                                          const WaitProgress& progress = {});
ORVMOTION_API WaitResult WaitUntilStopped(Axis2D& group, std::chrono::milliseconds timeout,
                                          const WaitProgress& progress = {});
ORVMOTION_API WaitResult WaitUntilStopped(Axis3D& stage, std::chrono::milliseconds timeout,
                                          const WaitProgress& progress = {});

// Until the unit's search, adjustment or scan is no longer running (status 2). Done when it
// ended in status 0 or 1 (idle, completed) with no error code and no error axis; Failed for
// any other status (a parameter or axis error, a stop, a value the library does not know),
// and when the unit cannot be queried (no such unit, a controller version without it).
ORVMOTION_API WaitResult WaitUntilDone(Alignment& unit, std::chrono::milliseconds timeout,
                                       const WaitProgress& progress = {});
ORVMOTION_API WaitResult WaitUntilDone(AngleAdjustment& unit, std::chrono::milliseconds timeout,
                                       const WaitProgress& progress = {});
ORVMOTION_API WaitResult WaitUntilDone(Profile& scan, std::chrono::milliseconds timeout,
                                       const WaitProgress& progress = {});

}  // namespace Orvane::Motion
