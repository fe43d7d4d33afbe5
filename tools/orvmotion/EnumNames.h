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
#include "orvmotion/RunStateNames.h"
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

// The statuses and phases of searches, angle adjustments and profile scans.
using Orvane::Motion::AdjustingPhaseName;
using Orvane::Motion::AligningPhaseName;
using Orvane::Motion::AlignmentStatusName;
using Orvane::Motion::RunStatusName;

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
