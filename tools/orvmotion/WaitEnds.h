#pragma once

// How the waiting commands describe the end of a wait: the state found, by name and number,
// for the message and for JSON. Statuses other than the running one are the controller's;
// their names are in EnumNames.h.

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

}  // namespace OrvTool
