#pragma once

// Every PLC variable the library uses, declared with the sizes the library expects for the
// configured version, and the publication of the controller state into them.

#include "sim/ControllerConfig.h"
#include "sim/ControllerState.h"
#include "sim/core/StatusLayout.h"

namespace Orvane::Sim {

class ControllerVersion;
class SymbolTable;

namespace Variables {
inline constexpr const char* kSystemInfo = "Main.machine.systemInfo";
inline constexpr const char* kAggregateStatus = "Main.machine.aggregateStatus";
inline constexpr const char* kAxisCommand = "Main.machine.axisCompCommand";
inline constexpr const char* kAxis2DCommand = "Main.machine.axis2DCommand";
inline constexpr const char* kAxis3DCommand = "Main.machine.mAxisCommand";
inline constexpr const char* kAlignmentCommand = "Main.machine.alignmentCommand";
inline constexpr const char* kDeviceControlCommand = "MAIN.machine.mDeviceControlCommand";
inline constexpr const char* kAngleAdjustmentCommand = "MAIN.machine.mAngleAdjustmentCommandStruct";
inline constexpr const char* kProfileCommand = "Main.machine.mProfileCommandStruct";
inline constexpr const char* kAnalogOutputCommand = "MAIN.machine.mAnalogOutputControlCommand";
inline constexpr const char* kDigitalOutputCommand = "MAIN.machine.mDOutControlCommand";
inline constexpr const char* kPowerMeterCommand = "MAIN.machine.mPowerMeterControlCommand";
inline constexpr const char* kAxisTargets = "Main.machine.axisComponentsTargetPosition";
inline constexpr const char* kAxis2DTargets = "Main.machine.axis2DTargetPosition";
inline constexpr const char* kAxis3DTargets = "Main.machine.mAxis3DTargetPosition";
inline constexpr const char* kDigitalInputs = "MAIN.machine.mDInOn";
inline constexpr const char* kDigitalOutputs = "MAIN.machine.mDOutOn";
inline constexpr const char* kAnalogOutputs = "MAIN.machine.mAOutCurrentValue";
inline constexpr const char* kPowerMeterRanges = "Main.machine.mPowerMeterRange";
inline constexpr const char* kPowerMeterWaveLengths = "Main.machine.mPowerMeterWaveLength";
}  // namespace Variables

inline constexpr double kDefaultWaveLength = 1550.0;

// Declares systemInfo, aggregateStatus, the ten command variables, the direct-read
// variables and the recording variables, and fills systemInfo.
void DeclareControllerVariables(SymbolTable& symbols, const ControllerConfig& config,
                                const ControllerVersion& version, const StatusLayout& layout);

// A state with every list sized to the configured counts.
ControllerState InitialState(const ControllerConfig& config);

// Re-encodes aggregateStatus and the direct-read variables from `state`.
void PublishState(SymbolTable& symbols, const StatusLayout& layout, const ControllerState& state);

}  // namespace Orvane::Sim
