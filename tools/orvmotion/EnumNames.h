#pragma once

// Names of the library's enumerators, for output and error lines, and the refusal a
// non-zero error code becomes.

#include <string>

#include "ToolError.h"
#include "orvmotion/Alignment.h"
#include "orvmotion/AngleAdjustment.h"
#include "orvmotion/Axis2D.h"
#include "orvmotion/Axis3D.h"
#include "orvmotion/AxisComponents.h"
#include "orvmotion/PowerMeter.h"
#include "orvmotion/Profile.h"
#include "orvmotion/System.h"

namespace OrvTool {

std::string NameOf(Orvane::Motion::AxisComponents::ErrorCode code);
std::string NameOf(Orvane::Motion::AxisComponents::Status status);
std::string NameOf(Orvane::Motion::Axis2D::ErrorCode code);
std::string NameOf(Orvane::Motion::Axis3D::ErrorCode code);
std::string NameOf(Orvane::Motion::Alignment::ErrorCode code);
std::string NameOf(Orvane::Motion::AngleAdjustment::ErrorCode code);
std::string NameOf(Orvane::Motion::Profile::ErrorCode code);
std::string NameOf(Orvane::Motion::PowerMeter::ErrorCode code);
std::string NameOf(Orvane::Motion::PowerMeter::AllowedRange range);
std::string NameOf(Orvane::Motion::System::ErrorCode code);

// The statuses and phases the controller defines for its searches, angle adjustments and
// profile scans, named as the controller program (and the virtual controller) names them;
// "Status<N>" / "Phase<N>" for a value without a name.
// 0 Idle, 1 Completed, 2 Aligning, 3 InvalidNumber, 4 InvalidValue, 5 NoLight, 6 NoPeak,
// 8 Stopped, 9 AxisAlarm, 10 AxisServoOff.
std::string AlignmentStatusName(int status);
// Angle adjustment and profile scan: 0 Idle, 1 Completed, 2 `running`, 3 Failed, 4 Stopped.
std::string RunStatusName(int status, const char* running);
// The aligning status of a running search: 0 None, 1 FieldSearch, 2 PeakSearchX,
// 3 PeakSearchY, 4 PeakSearchZ, 5 PeakSearchXChannel2, 6 PeakSearchYChannel2, 7 Rotation,
// 8 MmfScan.
std::string AligningPhaseName(int phase);
// The adjusting status of a running angle adjustment: 0 None, 1 ZApproach, 2 TxScan,
// 3 TyScan, 4 ZReturn.
std::string AdjustingPhaseName(int phase);

// Raises kExitRefused named after `code` when it is not NoError (0).
template <class Code>
void RequireNoError(Code code, const std::string& what) {
    if (static_cast<int>(code) != 0) {
        throw ToolError(kExitRefused, NameOf(code),
                        what + " refused: " + NameOf(code) + " (" +
                            std::to_string(static_cast<int>(code)) + ")");
    }
}

// What the line of a command that always sends adds: nothing for NoError (0), else
// " (state found: NAME)".
template <class Code>
std::string StateFoundNote(Code code) {
    return static_cast<int>(code) == 0 ? "" : " (state found: " + NameOf(code) + ")";
}

}  // namespace OrvTool
