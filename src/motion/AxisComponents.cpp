#include "orvmotion/AxisComponents.h"

#include <mutex>

#include "common/Refusals.h"
#include "link/AdsConnection.h"
#include "link/ControllerFeatures.h"
#include "motion/AxisComponentsCommand.h"
#include "motion/AxisStateRules.h"
#include "motion/SnapshotAxes.h"
#include "orvmotion/Capabilities.h"

namespace Orvane::Motion {
namespace {

// These values go into the record's code field unchanged, so renumbering an entry changes the
// command the controller receives.
enum Code : std::uint16_t {
    kMoveAbsolute = 1,
    kMoveRelative = 2,
    kReturnOrigin = 3,
    kStop = 4,
    kTurnOnServo = 5,
    kTurnOffServo = 6,
    kResetError = 7,
    kSetMaxSpeed = 8,
    kSetAccelOrDecelTime = 9,  // the controller takes both times from code 9
    kSetSineMotion = 11,
    kSetFulcrumSpan = 12,
    kSetEncoderStepLength = 13,
    kSetCwTorqueLimit = 14,
    kSetCcwTorqueLimit = 15,
};

constexpr double kMaxTorqueLimit = 6553.5;

}  // namespace

// Null until the first constructor has run. The methods dereference it without a test and rely on
// an object existing only after that.
AdsConnection* AxisComponents::adsInstance = nullptr;

AxisComponents::AxisComponents(unsigned long axisNumber) {
    // Once: concurrent constructions must not race on the class-wide pointer.
    static std::once_flag linkBound;
    std::call_once(linkBound, [] { adsInstance = &AdsConnection::GetInstance(); });
    using namespace Capabilities;
    if (const Refusal refusal = CheckAxis(axisNumber); refusal != Refusal::None) {
        EndProcessWithMessage(MessageOf(refusal));
    }
    this->axisNumber = axisNumber;
}

Capabilities::Refusal Capabilities::CheckAxis(unsigned long axis) {
    const unsigned long axisCount = AdsConnection::GetInstance().GetUnitCounts().axisCount;
    return axis == 0 || axis > axisCount ? Refusal::ArgumentOutOfRange : Refusal::None;
}

AxisComponents& AxisComponents::operator=(AxisComponents const& other) = default;
AxisComponents& AxisComponents::operator=(AxisComponents&& other) = default;

unsigned long AxisComponents::CheckMoveError(double target) {
    // An axis the snapshot lacks reads as servo off.
    const AxisState state = ReadAxis(*adsInstance, axisNumber);
    if (HasSensorFault(state)) return SensorError;
    if (state.servoAlarm) return AlarmError;
    if (!state.servoOn) return NotReadyError;
    if (state.cwLimitSignal && target > state.actualPosition) return LimitError;
    if (state.ccwLimitSignal && target < state.actualPosition) return LimitError;
    if (state.moving) return BusyError;
    return NoError;
}

AxisComponents::ErrorCode AxisComponents::MoveAbsolute(double target) {
    if (!AllFinite({target})) return InvalidParameterError;
    const auto result = static_cast<ErrorCode>(CheckMoveError(target));
    if (result == NoError) {
        SendAxisComponentsCommand(*adsInstance, kMoveAbsolute, axisNumber, target);
    }
    return result;
}

AxisComponents::ErrorCode AxisComponents::MoveRelative(double distance) {
    if (!AllFinite({distance})) return InvalidParameterError;
    const double target = GetActualPosition() + distance;
    if (!AllFinite({target})) return InvalidParameterError;
    const auto result = static_cast<ErrorCode>(CheckMoveError(target));
    if (result == NoError) {
        SendAxisComponentsCommand(*adsInstance, kMoveRelative, axisNumber, distance);
    }
    return result;
}

AxisComponents::ErrorCode AxisComponents::ReturnOrigin() {
    // Checked at the actual position, so no limit signal refuses the return. The position is
    // no target: one that reads as NaN or infinity does not refuse it either.
    const auto result = static_cast<ErrorCode>(CheckMoveError(GetActualPosition()));
    if (result == NoError) {
        SendAxisComponentsCommand(*adsInstance, kReturnOrigin, axisNumber, 0.0);
    }
    return result;
}

AxisComponents::ErrorCode AxisComponents::Stop() {
    // An axis the snapshot lacks reads as servo off: NotReadyError.
    const AxisState state = ReadAxis(*adsInstance, axisNumber);
    // The shared rules take a span of axes, so the single state is passed as a span of one.
    const ErrorCode result = StopResult({&state, 1});
    // Not conditional on `result`: neither a sensor fault, an alarm nor an axis missing from the
    // snapshot holds the stop back.
    SendAxisComponentsCommand(*adsInstance, kStop, axisNumber, 0.0);
    return result;
}

AxisComponents::ErrorCode AxisComponents::TurnOnServo() {
    // FindAxisState rather than ReadAxis, because ReadAxis would present a missing axis as one
    // with its servo off, and absence has to be answered separately here.
    const std::optional<AxisState> found = adsInstance->FindAxisState(axisNumber);
    if (!found) return kAbsentErrorCode;
    const AxisState& state = *found;
    if (HasSensorFault(state)) return SensorError;
    if (state.servoAlarm) return AlarmError;
    // Tested after the axis's own faults, so a sensor fault or alarm is reported in preference to
    // the emergency state.
    if (adsInstance->IsEmergencyAsserted()) return NotReadyError;
    SendAxisComponentsCommand(*adsInstance, kTurnOnServo, axisNumber, 0.0);
    return NoError;
}

AxisComponents::ErrorCode AxisComponents::TurnOffServo() {
    const std::optional<AxisState> state = adsInstance->FindAxisState(axisNumber);
    // The chain below only chooses what to report, in the order absent, sensor fault, alarm; the
    // command goes out after it in each case.
    ErrorCode result = NoError;
    if (!state) {
        result = kAbsentErrorCode;
    } else if (HasSensorFault(*state)) {
        result = SensorError;
    } else if (state->servoAlarm) {
        result = AlarmError;
    }
    SendAxisComponentsCommand(*adsInstance, kTurnOffServo, axisNumber, 0.0);
    return result;
}

namespace {

// What the commands that send whatever the state report: SensorError on a sensor fault,
// kAbsentErrorCode for an axis the snapshot lacks, else NoError.
AxisComponents::ErrorCode SensorResult(AdsConnection& link, unsigned long axisNumber) {
    const std::optional<AxisState> state = link.FindAxisState(axisNumber);
    if (!state) return kAbsentErrorCode;
    return HasSensorFault(*state) ? AxisComponents::SensorError : AxisComponents::NoError;
}

}  // namespace

AxisComponents::ErrorCode AxisComponents::ResetError() {
    const ErrorCode result = SensorResult(*adsInstance, axisNumber);
    SendAxisComponentsCommand(*adsInstance, kResetError, axisNumber, 0.0);
    return result;
}

AxisComponents::ErrorCode AxisComponents::SetSineMotion(bool on) {
    const ErrorCode result = SensorResult(*adsInstance, axisNumber);
    // The record has a single f64 value field, so the switch travels as 1.0 or 0.0.
    SendAxisComponentsCommand(*adsInstance, kSetSineMotion, axisNumber, on ? 1.0 : 0.0);
    return result;
}

namespace {

// A setting goes out only when the axis has no sensor fault and `valid` holds for it.
template <class Valid>
AxisComponents::ErrorCode SendSetting(AdsConnection& link, unsigned long axisNumber,
                                      std::uint16_t code, double value, Valid valid) {
    // The state is judged before the value, so -1.0 for an axis with a sensor fault returns
    // SensorError, not InvalidParameterError. An alarm, a servo that is off or a moving axis does
    // not refuse a setting.
    const AxisComponents::ErrorCode state = SensorResult(link, axisNumber);
    if (state != AxisComponents::NoError) return state;
    if (!valid(value)) return AxisComponents::InvalidParameterError;
    SendAxisComponentsCommand(link, code, static_cast<std::uint32_t>(axisNumber), value);
    return AxisComponents::NoError;
}

// Written as "not greater than 0 refuses", so a NaN is refused too.
bool IsPositive(double value) {
    return value > 0.0;
}
bool IsTorqueLimit(double value) {
    // Both ends are accepted, 0.0 and 6553.5 alike. A NaN fails the comparisons and is refused.
    return value >= 0.0 && value <= kMaxTorqueLimit;
}

}  // namespace

AxisComponents::ErrorCode AxisComponents::SetMaxSpeed(double maxSpeed) {
    return SendSetting(*adsInstance, axisNumber, kSetMaxSpeed, maxSpeed, IsPositive);
}

AxisComponents::ErrorCode AxisComponents::SetAccelTime(double accelTime) {
    return SendSetting(*adsInstance, axisNumber, kSetAccelOrDecelTime, accelTime, IsPositive);
}

AxisComponents::ErrorCode AxisComponents::SetDecelTime(double decelTime) {
    return SendSetting(*adsInstance, axisNumber, kSetAccelOrDecelTime, decelTime, IsPositive);
}

AxisComponents::ErrorCode AxisComponents::SetFulcrumSpan(double fulcrumSpan) {
    return SendSetting(*adsInstance, axisNumber, kSetFulcrumSpan, fulcrumSpan, IsPositive);
}

AxisComponents::ErrorCode AxisComponents::SetEncoderStepLength(double stepLength) {
    return SendSetting(*adsInstance, axisNumber, kSetEncoderStepLength, stepLength, IsPositive);
}

AxisComponents::ErrorCode AxisComponents::SetCWTorqueLimit(double torqueLimit) {
    return SendSetting(*adsInstance, axisNumber, kSetCwTorqueLimit, torqueLimit, IsTorqueLimit);
}

AxisComponents::ErrorCode AxisComponents::SetCCWTorqueLimit(double torqueLimit) {
    return SendSetting(*adsInstance, axisNumber, kSetCcwTorqueLimit, torqueLimit, IsTorqueLimit);
}

AxisComponents::ErrorCode AxisComponents::GetErrorCode() {
    if (Has(*adsInstance, ControllerFeature::StatusCodes)) {
        const std::optional<std::uint16_t> code = adsInstance->FindAxisComponentsCode(axisNumber);
        return code ? ErrorCodeFromControllerCode(*code) : kAbsentErrorCode;
    }
    const std::optional<AxisState> state = adsInstance->FindAxisState(axisNumber);
    return state ? ErrorCodeFromFlags({&*state, 1}) : kAbsentErrorCode;
}

AxisComponents::Status AxisComponents::GetStatus() {
    if (Has(*adsInstance, ControllerFeature::StatusCodes)) {
        const std::optional<std::uint16_t> code = adsInstance->FindAxisComponentsCode(axisNumber);
        return code ? StatusFromControllerCode(*code) : kAbsentStatus;
    }
    const std::optional<AxisState> state = adsInstance->FindAxisState(axisNumber);
    return state ? StatusFromFlags({&*state, 1}) : kAbsentStatus;
}

double AxisComponents::GetActualPosition() {
    return ReadAxis(*adsInstance, axisNumber).actualPosition;
}

double AxisComponents::GetTargetPosition() {
    // Read from the controller's target array instead of the snapshot, so a failed read raises
    // AdsException.
    return ReadAxisComponentsTargetPosition(*adsInstance, axisNumber);
}

bool AxisComponents::IsServoOn() {
    // Also false for an axis the snapshot lacks.
    return ReadAxis(*adsInstance, axisNumber).servoOn != 0;
}

bool AxisComponents::IsServoAlarm() {
    return ReadAxis(*adsInstance, axisNumber).servoAlarm != 0;
}

bool AxisComponents::IsMoving() {
    return ReadAxis(*adsInstance, axisNumber).moving != 0;
}

bool AxisComponents::IsOriginSignalOn() {
    return ReadAxis(*adsInstance, axisNumber).originSignal != 0;
}

bool AxisComponents::IsCwLimitSignalOn() {
    return ReadAxis(*adsInstance, axisNumber).cwLimitSignal != 0;
}

bool AxisComponents::IsCcwLimitSignalOn() {
    return ReadAxis(*adsInstance, axisNumber).ccwLimitSignal != 0;
}

bool AxisComponents::IsCwTorqueLimitOn() {
    return ReadAxis(*adsInstance, axisNumber).cwTorqueLimit != 0;
}

bool AxisComponents::IsCcwTorqueLimitOn() {
    return ReadAxis(*adsInstance, axisNumber).ccwTorqueLimit != 0;
}

bool AxisComponents::IsOriginReturnSucceeded() {
    return ReadAxis(*adsInstance, axisNumber).originReturnSucceeded != 0;
}

bool AxisComponents::IsOriginReturnSucceed() {
    // Second name for the same query, forwarded so that both give the same answer.
    return IsOriginReturnSucceeded();
}

}  // namespace Orvane::Motion
