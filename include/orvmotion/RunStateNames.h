#pragma once

// Names of the statuses and phases the controller reports for its searches, angle
// adjustments and profile scans, as the controller program (and the virtual controller)
// names them; "Status<N>" / "Phase<N>" for a value without a name. The tool's output, the
// run records and Python share them.

#include <string>

#include "orvmotion/Export.h"

namespace Orvane::Motion {

// An alignment search's status: 0 Idle, 1 Completed, 2 Aligning, 3 InvalidNumber,
// 4 InvalidValue, 5 NoLight, 6 NoPeak, 8 Stopped, 9 AxisAlarm, 10 AxisServoOff.
ORVMOTION_API std::string AlignmentStatusName(int status);
// An angle adjustment's or profile scan's status: 0 Idle, 1 Completed, 2 `running`,
// 3 Failed, 4 Stopped.
ORVMOTION_API std::string RunStatusName(int status, const char* running);
// The aligning status of a running search: 0 None, 1 FieldSearch, 2 PeakSearchX,
// 3 PeakSearchY, 4 PeakSearchZ, 5 PeakSearchXChannel2, 6 PeakSearchYChannel2, 7 Rotation,
// 8 MmfScan.
ORVMOTION_API std::string AligningPhaseName(int phase);
// The adjusting status of a running angle adjustment: 0 None, 1 ZApproach, 2 TxScan,
// 3 TyScan, 4 ZReturn.
ORVMOTION_API std::string AdjustingPhaseName(int phase);

}  // namespace Orvane::Motion
