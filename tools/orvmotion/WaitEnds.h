#pragma once

// How the waiting commands describe the end of a wait: the state found, by name and number,
// for the message and for JSON. Statuses other than the running one are the controller's;
// the names are those of the controller program (and of the virtual controller), with
// "Status<N>" for a value without a name.

#include <optional>
#include <string>

#include "EnumNames.h"
#include "Wait.h"

namespace OrvTool {

// An axis, group or stage: its status and error code.
WaitEnd StageEnd(const WaitOutcome& outcome, Orvane::Motion::AxisComponents::Status status,
                 Orvane::Motion::AxisComponents::ErrorCode error);

template <class Stage>
WaitEnd StageEnd(const WaitOutcome& outcome, Stage& stage) {
    // The three stage classes share the values of AxisComponents' enumerations.
    return StageEnd(outcome, static_cast<Orvane::Motion::AxisComponents::Status>(stage.GetStatus()),
                    static_cast<Orvane::Motion::AxisComponents::ErrorCode>(stage.GetErrorCode()));
}

// A search, angle adjustment or profile scan: its status and, where the unit has one, the
// error axis.
WaitEnd RunEnd(const WaitOutcome& outcome, int status, const std::string& statusName,
               std::optional<unsigned long> errorAxis);

// 0 Idle, 1 Completed, 2 Aligning, 3 InvalidNumber, 4 InvalidValue, 5 NoLight, 8 Stopped,
// 9 AxisAlarm, 10 AxisServoOff.
std::string AlignmentStatusName(int status);
// Angle adjustment and profile scan: 0 Idle, 1 Completed, 2 `running`, 3 Failed, 4 Stopped.
std::string RunStatusName(int status, const char* running);

}  // namespace OrvTool
