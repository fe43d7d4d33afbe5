/*
 * Drives a pair of axes as one numbered group: it checks a request against the axis states and
 * then sends a command record to the controller. The number taken in the constructor addresses the
 * group's commands, its status code and its target position. Moves go through CheckMoveError and
 * then Send; settings go through SendSetting, which has checks of its own. The constructor also
 * binds the shared link pointer through which a group reads and sends.
 */
#include "orvmotion/Axis2D.h"

#include <array>
#include <mutex>

#include "common/ConstructionCount.h"
#include "common/Refusals.h"
#include "link/AdsConnection.h"
#include "link/ControllerFeatures.h"
#include "motion/Axis2DCommand.h"
#include "motion/AxisStateRules.h"
#include "motion/SnapshotAxes.h"
#include "orvmotion/Capabilities.h"

namespace Orvane::Motion {
namespace {

enum Code : std::uint16_t {
    kMoveAbsolute = 1,
    kMoveRelative = 2,
    kMoveAbsoluteAngle = 3,
    kMoveRelativeAngle = 4,
    kStop = 5,
    kSetSpeed = 6,
    kSetAccelRate = 7,
    kSetDecelRate = 8,
};

// One count for the whole process, shared by the constructor and CheckGroup; as a local static it
// is created on first use, without a race.
ConstructionCount& GroupCount() {
    static ConstructionCount count;
    return count;
}

bool IsAxisInRange(unsigned long axisNumber, unsigned long axisCount) {
    return axisNumber != 0 && axisNumber <= axisCount;
}

// Main axis first, then sub axis.
AxisReadings<2> ReadStates(AdsConnection& link, unsigned long mainAxis, unsigned long subAxis) {
    return ReadAxes<2>(link, {mainAxis, subAxis});
}

}  // namespace

// Null until the first constructor call; CheckGroup asks GetInstance() instead because it can run
// before any group exists.
AdsConnection* Axis2D::adsInstance = nullptr;

Axis2D::Axis2D(unsigned long mainAxis, unsigned long subAxis) : axisNumberBuffer{0, 0} {
    // Once: concurrent constructions must not race on the class-wide pointer.
    static std::once_flag linkBound;
    std::call_once(linkBound, [] { adsInstance = &AdsConnection::GetInstance(); });
    using namespace Capabilities;
    if (const Refusal refusal = CheckGroup(mainAxis, subAxis); refusal != Refusal::None) {
        EndProcessWithMessage(MessageOf(refusal));
    }
    // Another thread may have taken the last number since the check.
    const auto number = GroupCount().Take(adsInstance->GetUnitCounts().axisCount);
    // The dereference below relies on EndProcessWithMessage not returning when no number was left.
    if (!number) EndProcessWithMessage(MessageOf(Refusal::InvalidOperation));
    groupNumber = *number;
    mainAxisNumber = mainAxis;
    subAxisNumber = subAxis;
}

// Tests range, then duplicates, then the count. With 4 axes, (5, 5) gives ArgumentOutOfRange, (2,
// 2) gives InvalidArgument, and (1, 2) gives InvalidOperation once 4 numbers are taken. Nothing is
// reserved here.
Capabilities::Refusal Capabilities::CheckGroup(unsigned long mainAxis, unsigned long subAxis) {
    const unsigned long axisCount = AdsConnection::GetInstance().GetUnitCounts().axisCount;
    if (!IsAxisInRange(mainAxis, axisCount) || !IsAxisInRange(subAxis, axisCount)) {
        return Refusal::ArgumentOutOfRange;
    }
    if (mainAxis == subAxis) return Refusal::InvalidArgument;
    return GroupCount().Taken() >= axisCount ? Refusal::InvalidOperation : Refusal::None;
}

// Memberwise, so the target takes over the source's group number as well as its axes, and no new
// number is drawn.
Axis2D& Axis2D::operator=(Axis2D const& other) = default;
Axis2D& Axis2D::operator=(Axis2D&& other) = default;

// Nothing is sent and the group number stays; the new axes travel with the next command. A refusal
// keeps both old numbers.
Axis2D::ErrorCode Axis2D::SetAxisNumber(unsigned long mainAxis, unsigned long subAxis) {
    const unsigned long axisCount = adsInstance->GetUnitCounts().axisCount;
    if (!IsAxisInRange(mainAxis, axisCount) || !IsAxisInRange(subAxis, axisCount)) {
        return InvalidParameterError;
    }
    mainAxisNumber = mainAxis;
    subAxisNumber = subAxis;
    return NoError;
}

// Returns a copy in a buffer owned by the object: the next call overwrites it, and writing to it
// does not change the axes.
unsigned long* Axis2D::GetAxisNumber() {
    axisNumberBuffer[0] = mainAxisNumber;
    axisNumberBuffer[1] = subAxisNumber;
    return axisNumberBuffer;
}

// The first match decides the result, so a moving axis whose servo is off gives NotReadyError, not
// BusyError.
unsigned long Axis2D::CheckMoveError(double first, double second) {
    // A NaN compares false both ways and would pass the limit tests below.
    if (!AllFinite({first, second})) return InvalidParameterError;
    // An axis the snapshot lacks reads as servo off.
    const auto [main, sub] = ReadStates(*adsInstance, mainAxisNumber, subAxisNumber).states;
    if (HasSensorFault(main) || HasSensorFault(sub)) return SensorError;
    if (main.servoAlarm || sub.servoAlarm) return AlarmError;
    if (!main.servoOn || !sub.servoOn) return NotReadyError;
    // From 1.3.0 the controller guards the main axis's limits itself; the sub axis's are
    // tested for every version.
    const bool checkMainLimits = !Has(*adsInstance, ControllerFeature::StatusCodes);
    // A limit signal blocks only moves further towards it. With cwLimitSignal set at position 100,
    // a target of 101 gives LimitError while 99 passes this test, so the axis can be driven back.
    const bool mainCw = checkMainLimits && main.cwLimitSignal && first > main.actualPosition;
    const bool subCw = sub.cwLimitSignal && second > sub.actualPosition;
    if (mainCw || subCw) return LimitError;
    const bool mainCcw = checkMainLimits && main.ccwLimitSignal && first < main.actualPosition;
    const bool subCcw = sub.ccwLimitSignal && second < sub.actualPosition;
    if (mainCcw || subCcw) return LimitError;
    if (main.moving || sub.moving) return BusyError;
    return NoError;
}

// NoError says only that the command was handed over, since SendAxis2DCommand reports no failure.
Axis2D::ErrorCode Axis2D::Send(unsigned short code, double first, double second) {
    SendAxis2DCommand(*adsInstance, code, groupNumber, mainAxisNumber, subAxisNumber, first,
                      second);
    return NoError;
}

Axis2D::ErrorCode Axis2D::MoveAbsolute(double x, double y) {
    const auto result = static_cast<ErrorCode>(CheckMoveError(x, y));
    return result == NoError ? Send(kMoveAbsolute, x, y) : result;
}

Axis2D::ErrorCode Axis2D::MoveAbsolute(Point target) {
    return MoveAbsolute(target.x, target.y);
}

Axis2D::ErrorCode Axis2D::MoveRelative(double dx, double dy) {
    if (!AllFinite({dx, dy})) return InvalidParameterError;
    const Point position = GetActualPosition();
    // The sum is checked but the distance is sent: from position 10, a dx of 5 is tested as target
    // 15 and sent as 5.
    const auto result = static_cast<ErrorCode>(CheckMoveError(position.x + dx, position.y + dy));
    return result == NoError ? Send(kMoveRelative, dx, dy) : result;
}

Axis2D::ErrorCode Axis2D::MoveRelative(Point distance) {
    return MoveRelative(distance.x, distance.y);
}

Axis2D::ErrorCode Axis2D::MoveAbosoluteAngle(double first, double second) {
    const auto result = static_cast<ErrorCode>(CheckMoveError(first, second));
    return result == NoError ? Send(kMoveAbsoluteAngle, first, second) : result;
}

Axis2D::ErrorCode Axis2D::MoveRelativeAngle(double first, double second) {
    const auto result = static_cast<ErrorCode>(CheckMoveError(first, second));
    return result == NoError ? Send(kMoveRelativeAngle, first, second) : result;
}

Axis2D::ErrorCode Axis2D::Stop() {
    // An axis the snapshot lacks reads as servo off: NotReadyError.
    const auto result = static_cast<ErrorCode>(
        StopResult(ReadStates(*adsInstance, mainAxisNumber, subAxisNumber).states));
    // Sent whatever the result, so a group reported as not ready still gets the stop.
    Send(kStop, 0.0, 0.0);
    return result;
}

// Both axes have to be in the snapshot and free of sensor faults before the value is looked at. It
// travels in the first value field.
Axis2D::ErrorCode Axis2D::SendSetting(unsigned short code, double value) {
    const AxisReadings<2> axes = ReadStates(*adsInstance, mainAxisNumber, subAxisNumber);
    if (!axes.complete) return static_cast<ErrorCode>(kAbsentErrorCode);
    if (AnySensorFault(axes.states)) return SensorError;
    // Written as "not greater than 0 refuses", so a NaN is refused too.
    if (!(value > 0.0)) return InvalidParameterError;
    return Send(code, value, 0.0);
}

Axis2D::ErrorCode Axis2D::SetSpeed(double speed) {
    return SendSetting(kSetSpeed, speed);
}

Axis2D::ErrorCode Axis2D::SetAccelRate(double accelRate) {
    return SendSetting(kSetAccelRate, accelRate);
}

Axis2D::ErrorCode Axis2D::SetDecelRate(double decelRate) {
    return SendSetting(kSetDecelRate, decelRate);
}

// Once both axes are known to be present, the answer comes from the group's own code if the
// controller supplies codes, otherwise from the flags of the two axes. A missing code reads like a
// missing axis.
Axis2D::ErrorCode Axis2D::GetErrorCode() {
    const AxisReadings<2> axes = ReadStates(*adsInstance, mainAxisNumber, subAxisNumber);
    if (!axes.complete) return static_cast<ErrorCode>(kAbsentErrorCode);
    if (Has(*adsInstance, ControllerFeature::StatusCodes)) {
        const std::optional<std::uint16_t> code = adsInstance->FindAxis2DCode(groupNumber);
        return static_cast<ErrorCode>(code ? ErrorCodeFromControllerCode(*code) : kAbsentErrorCode);
    }
    return static_cast<ErrorCode>(ErrorCodeFromFlags(axes.states));
}

Axis2D::Status Axis2D::GetStatus() {
    const AxisReadings<2> axes = ReadStates(*adsInstance, mainAxisNumber, subAxisNumber);
    if (!axes.complete) return static_cast<Status>(kAbsentStatus);
    if (Has(*adsInstance, ControllerFeature::StatusCodes)) {
        const std::optional<std::uint16_t> code = adsInstance->FindAxis2DCode(groupNumber);
        return static_cast<Status>(code ? StatusFromControllerCode(*code) : kAbsentStatus);
    }
    return static_cast<Status>(StatusFromFlags(axes.states));
}

bool Axis2D::IsMoving() {
    return ReadAxis(*adsInstance, mainAxisNumber).moving != 0 ||
           ReadAxis(*adsInstance, subAxisNumber).moving != 0;
}

Axis2D::Point Axis2D::GetActualPosition() {
    return {ReadAxis(*adsInstance, mainAxisNumber).actualPosition,
            ReadAxis(*adsInstance, subAxisNumber).actualPosition};
}

// Unlike the actual position, this is read from the controller on each call, so it costs a request
// and can raise.
Axis2D::Point Axis2D::GetTargetPosition() {
    const auto element = ReadAxis2DTargetPosition(*adsInstance, groupNumber);
    return {element[0], element[1]};
}

}  // namespace Orvane::Motion
