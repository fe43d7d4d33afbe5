/*
 * Gives every PLC variable one compile-time constant, so that the code declaring a symbol and the
 * model hooking it cannot drift apart in spelling. Published structures come first, then the
 * command records clients write, then the arrays read directly. The prefix is "Main" for some and
 * "MAIN" for others; keep each as it stands, because with strictNames set a spelling that differs
 * from the declared one is refused.
 */
#pragma once

// The PLC variables the library uses, spelled character for character as the controller
// declares them. The core declares and publishes them; models register their write hooks
// by these names.

namespace Orvane::Sim {

namespace Variables {
inline constexpr const char* kSystemInfo = "Main.machine.systemInfo";
inline constexpr const char* kAggregateStatus = "Main.machine.aggregateStatus";
inline constexpr const char* kAxisCommand = "Main.machine.axisCompCommand";
inline constexpr const char* kAxis2DCommand = "Main.machine.axis2DCommand";
// The symbol carries no "3D", unlike its 2D neighbour, and is easily mistaken for the one behind
// kAxisCommand.
inline constexpr const char* kAxis3DCommand = "Main.machine.mAxisCommand";
inline constexpr const char* kAlignmentCommand = "Main.machine.alignmentCommand";
inline constexpr const char* kDeviceControlCommand = "MAIN.machine.mDeviceControlCommand";
inline constexpr const char* kAngleAdjustmentCommand = "MAIN.machine.mAngleAdjustmentCommandStruct";
inline constexpr const char* kProfileCommand = "Main.machine.mProfileCommandStruct";
inline constexpr const char* kAnalogOutputCommand = "MAIN.machine.mAnalogOutputControlCommand";
inline constexpr const char* kDigitalOutputCommand = "MAIN.machine.mDOutControlCommand";
inline constexpr const char* kPowerMeterCommand = "MAIN.machine.mPowerMeterControlCommand";
// From here on the values are arrays that ControllerState holds, one element per axis, group,
// channel or unit.
inline constexpr const char* kAxisTargets = "Main.machine.axisComponentsTargetPosition";
inline constexpr const char* kAxis2DTargets = "Main.machine.axis2DTargetPosition";
inline constexpr const char* kAxis3DTargets = "Main.machine.mAxis3DTargetPosition";
inline constexpr const char* kDigitalInputs = "MAIN.machine.mDInOn";
inline constexpr const char* kDigitalOutputs = "MAIN.machine.mDOutOn";
inline constexpr const char* kAnalogOutputs = "MAIN.machine.mAOutCurrentValue";
inline constexpr const char* kPowerMeterRanges = "Main.machine.mPowerMeterRange";
inline constexpr const char* kPowerMeterWaveLengths = "Main.machine.mPowerMeterWaveLength";
}  // namespace Variables

}  // namespace Orvane::Sim
