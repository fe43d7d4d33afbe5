/*
 * Packs the outcome of a wait and the status found after it into a WaitEnd, giving the same facts
 * as a name, a piece of message text and JSON members. RequireDone uses the name as the error's
 * name when the wait failed.
 */
#include "WaitEnds.h"

#include <fmt/format.h>

namespace OrvTool {

namespace Motion = Orvane::Motion;

WaitEnd StageEnd(const WaitOutcome& outcome, Motion::AxisComponents::Status status,
                 Motion::AxisComponents::ErrorCode error) {
    WaitEnd end;
    end.outcome = outcome;
    const std::string statusName = NameOf(status);
    const std::string errorName = NameOf(error);
    // An error code names the end more closely than the status, so the status name is used only
    // with NoError.
    end.stateName = error != Motion::AxisComponents::NoError ? errorName : statusName;
    end.stateText = fmt::format("status {} ({}), error code {} ({})", statusName,
                                static_cast<int>(status), errorName, static_cast<int>(error));
    end.state = {{"status", static_cast<int>(status)},
                 {"statusName", statusName},
                 {"errorCode", static_cast<int>(error)},
                 {"errorName", errorName}};
    return end;
}

WaitEnd RunEnd(const WaitOutcome& outcome, int status, const std::string& statusName,
               std::optional<unsigned long> errorAxis) {
    WaitEnd end;
    end.outcome = outcome;
    end.stateName = statusName;
    end.stateText = fmt::format("status {} ({})", statusName, status);
    end.state = {{"status", status}, {"statusName", statusName}};
    // Without a value, both the text and the key are left out, so a missing errorAxis differs from
    // axis 0.
    if (errorAxis) {
        end.stateText += fmt::format(", error axis {}", *errorAxis);
        end.state["errorAxis"] = *errorAxis;
    }
    return end;
}

}  // namespace OrvTool
