/*
 * Blocks the calling thread until the link is usable, a stage stands still or a run is over. The
 * stage and run waits differ only in the observation they give to WaitForEnd: whether the object
 * is still active, and whether stopping now would count as Done or Failed. WaitForEnd owns the
 * polling, the time limit and the check for a lost link. WaitUntilConnected has a loop of its own,
 * because WaitForEnd would answer LinkLost at once without a connection.
 */
#include "orvmotion/Wait.h"

#include <exception>
#include <thread>

#include "link/AdsConnection.h"
#include "orvmotion/Alignment.h"
#include "orvmotion/AngleAdjustment.h"
#include "orvmotion/Axis2D.h"
#include "orvmotion/Axis3D.h"
#include "orvmotion/AxisComponents.h"
#include "orvmotion/Profile.h"
#include "wait/WaitLoop.h"

namespace Orvane::Motion {
namespace {

using Status = AxisComponents::Status;

// Standing in one of these states is no good end of a motion.
bool IsFailingStatus(Status status) {
    switch (status) {
        case AxisComponents::Alarm:
        case AxisComponents::ServoOff:
        case AxisComponents::SensorFault:
        case AxisComponents::CwLimit:
        case AxisComponents::CcwLimit:
        case AxisComponents::CwTorqueLimit:
        case AxisComponents::CcwTorqueLimit:
            return true;
        // Moving falls in here as well; whether the axis is still active is decided separately in
        // ObserveStage.
        default:
            return false;
    }
}

// The three stage classes share the values of AxisComponents' enumerations.
template <class Stage>
WaitObservation ObserveStage(Stage& stage) {
    const auto status = static_cast<Status>(stage.GetStatus());
    // Either sign of motion keeps the wait going, so the stage counts as stopped only when
    // IsMoving and the status agree.
    const bool moving = stage.IsMoving() || status == AxisComponents::Moving;
    // An error code fails the motion even if the status looks normal. The verdict is worked out
    // during motion too, but WaitForEnd uses it only once the stage is inactive.
    const bool failed = static_cast<int>(stage.GetErrorCode()) != 0 || IsFailingStatus(status);
    return {moving, failed ? WaitResult::Failed : WaitResult::Done};
}

// Statuses of a finished run that mean success: idle and completed.
bool IsSuccessStatus(int status) {
    return status == 0 || status == 1;
}

// A unit that cannot be queried (none such, a version without it) has failed.
template <class Observe>
WaitObservation ObserveRun(Observe observe) {
    try {
        return observe();
    } catch (const std::exception&) {
        // Reported as inactive, so the wait ends as Failed: at once if the run had been seen
        // active, otherwise when the start grace has passed.
        return {false, WaitResult::Failed};
    }
}

WaitResult RunEnding(bool success) {
    return success ? WaitResult::Done : WaitResult::Failed;
}

}  // namespace

const char* ToString(WaitResult result) {
    switch (result) {
        case WaitResult::Done:
            return "Done";
        case WaitResult::Failed:
            return "Failed";
        case WaitResult::TimedOut:
            return "TimedOut";
        case WaitResult::LinkLost:
            return "LinkLost";
    }
    // Reached only by a value outside the enumeration, for instance one made by a cast.
    return "WaitResult?";
}

bool WaitUntilConnected(std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    AdsConnection& link = AdsConnection::GetInstance();
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Being connected is not enough: the snapshot must carry this connection's number. After a
        // reconnect from 3 to 4, a snapshot stamped 3 keeps the loop waiting, so callers do not go
        // on with states from the earlier connection.
        const std::uint64_t connection = link.GetConnectionNumber();
        // The supervisor reads the first snapshot a poll period after it connected.
        if (link.IsConnected() && connection != 0 &&
            link.GetSnapshotStamp().connection == connection) {
            return true;
        }
        // Tested after the look at the link, so a timeout of 0 still gets one try.
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

WaitResult WaitUntilStopped(AxisComponents& axis, std::chrono::milliseconds timeout,
                            const WaitProgress& progress) {
    // Capturing by reference is enough, because WaitForEnd calls the observer only on this thread
    // and before it returns.
    return WaitForEnd(timeout, progress, [&] { return ObserveStage(axis); });
}

WaitResult WaitUntilStopped(Axis2D& group, std::chrono::milliseconds timeout,
                            const WaitProgress& progress) {
    return WaitForEnd(timeout, progress, [&] { return ObserveStage(group); });
}

WaitResult WaitUntilStopped(Axis3D& stage, std::chrono::milliseconds timeout,
                            const WaitProgress& progress) {
    return WaitForEnd(timeout, progress, [&] { return ObserveStage(stage); });
}

WaitResult WaitUntilDone(Alignment& unit, std::chrono::milliseconds timeout,
                         const WaitProgress& progress) {
    return WaitForEnd(timeout, progress, [&] {
        return ObserveRun([&] {
            const int status = unit.GetStatus();
            // The status is tested first, and the error queries follow only if it is 0 or 1. A
            // completed run that still names an error axis, say 4, ends as Failed.
            const bool success = IsSuccessStatus(status) &&
                                 unit.GetErrorCode() == Alignment::NoError &&
                                 unit.GetErrorAxisID() == 0;
            return WaitObservation{status == Alignment::Aligning, RunEnding(success)};
        });
    });
}

WaitResult WaitUntilDone(AngleAdjustment& unit, std::chrono::milliseconds timeout,
                         const WaitProgress& progress) {
    return WaitForEnd(timeout, progress, [&] {
        return ObserveRun([&] {
            const int status = unit.GetStatus();
            // The verdict rests on the status and the error axis; no error code is asked for here.
            const bool success = IsSuccessStatus(status) && unit.GetErrorAxisID() == 0;
            return WaitObservation{status == AngleAdjustment::Adjusting, RunEnding(success)};
        });
    });
}

WaitResult WaitUntilDone(Profile& scan, std::chrono::milliseconds timeout,
                         const WaitProgress& progress) {
    return WaitForEnd(timeout, progress, [&] {
        return ObserveRun([&] {
            const int status = scan.GetProfileStatus();
            // For a scan the status alone decides: 0 or 1 once it is no longer Scanning gives
            // Done, another value Failed.
            return WaitObservation{status == Profile::Scanning, RunEnding(IsSuccessStatus(status))};
        });
    });
}

}  // namespace Orvane::Motion
