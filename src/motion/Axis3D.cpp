/*
 * Drives three axes as one indexed stage: requests are checked here, packed into an Axis3DCommand
 * by Send and handed to the link. Whatever its code, a command carries the stage index and the
 * current stageAxes. Moves go through MoveChecked, which keeps the values to send apart from the
 * targets to test; the overloads with motion parameters first require a controller that supports
 * them. The constructor binds the shared link pointer and takes the stage index, and both are
 * needed by the later calls.
 */
#include "orvmotion/Axis3D.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "common/ConstructionCount.h"
#include "common/Refusals.h"
#include "link/AdsConnection.h"
#include "link/ControllerFeatures.h"
#include "motion/Axis3DCommand.h"
#include "motion/AxisStateRules.h"
#include "motion/SnapshotAxes.h"
#include "orvmotion/Capabilities.h"

namespace Orvane::Motion {
namespace {

enum Code : std::uint16_t {
    kMoveAbsolute = 1,
    kMoveRelative = 2,
    kStop = 5,
    kSetSpeed = 6,
    kSetAccelRate = 7,
    kSetDecelRate = 8,
    kSetStageNumber = 9,
    kSetSubStageNumber = 10,
    kSetRotationCenter = 11,
};

constexpr unsigned short kFixedWord = 2;

ConstructionCount& StageCount() {
    static ConstructionCount count;
    return count;
}

using AxisStates = std::array<AxisState, 3>;

template <class Predicate>
bool Any(const AxisStates& states, Predicate predicate) {
    return std::any_of(states.begin(), states.end(), predicate);
}

// The array reference fixes the length at three at compile time. Callers pass stageAxes, so the
// sub-stage axes play no part in move checks, Stop or the status.
AxisReadings<3> ReadStates(AdsConnection& link, const unsigned long (&axes)[3]) {
    return ReadAxes<3>(link, {axes[0], axes[1], axes[2]});
}

}  // namespace

// Bound once by the first constructor; CheckStage can run earlier and therefore asks GetInstance()
// itself.
AdsConnection* Axis3D::adsInstance = nullptr;

Axis3D::Axis3D(unsigned long xAxis, unsigned int yAxis, unsigned long zAxis)
    : fixedWord(kFixedWord), stageIndex(0), stageAxes{0, 0, 0}, subStageAxes{0, 0, 0} {
    // Once: concurrent constructions must not race on the class-wide pointer.
    static std::once_flag linkBound;
    std::call_once(linkBound, [] { adsInstance = &AdsConnection::GetInstance(); });
    using namespace Capabilities;
    if (const Refusal refusal = CheckStage(xAxis, yAxis, zAxis); refusal != Refusal::None) {
        EndProcessWithMessage(MessageOf(refusal));
    }
    const std::array<unsigned long, 3> axes{xAxis, yAxis, zAxis};
    // Another thread may have taken the last index since the check.
    const auto index = StageCount().Take(adsInstance->GetUnitCounts().axisCount);
    // EndProcessWithMessage must not return here, because the next line dereferences the index.
    if (!index) EndProcessWithMessage(MessageOf(Refusal::InvalidOperation));
    stageIndex = *index;
    std::copy(axes.begin(), axes.end(), stageAxes);
}

// Tests range, then duplicates, then the count. With 6 axes, (1, 2, 7) gives ArgumentOutOfRange,
// (1, 2, 1) gives InvalidArgument, and (1, 2, 3) gives InvalidOperation once 6 indexes are taken.
// Refusal::None reserves nothing, so the constructor still has to test what Take returns.
Capabilities::Refusal Capabilities::CheckStage(unsigned long xAxis, unsigned long yAxis,
                                               unsigned long zAxis) {
    const unsigned long axisCount = AdsConnection::GetInstance().GetUnitCounts().axisCount;
    const std::array<unsigned long, 3> axes{xAxis, yAxis, zAxis};
    if (std::any_of(axes.begin(), axes.end(),
                    [&](unsigned long axis) { return axis == 0 || axis > axisCount; })) {
        return Refusal::ArgumentOutOfRange;
    }
    if (xAxis == yAxis || xAxis == zAxis || yAxis == zAxis) return Refusal::InvalidArgument;
    return StageCount().Taken() >= axisCount ? Refusal::InvalidOperation : Refusal::None;
}

// Memberwise: afterwards both objects carry the same stage index and so address the same stage.
Axis3D& Axis3D::operator=(Axis3D const& other) = default;
Axis3D& Axis3D::operator=(Axis3D&& other) = default;

// Hands out the array itself, not a copy: a later SetStageNumber shows through the pointer, and a
// write through it changes the axes used by later checks and commands.
unsigned long* Axis3D::GetAxisNumber() {
    return stageAxes;
}

// No outcome is passed back, so NoError from a caller means only that its own checks passed and
// the command was handed over.
void Axis3D::Send(unsigned short code, Point3D values, unsigned short motionParam1,
                  short motionParam2, short motionParam3) {
    Axis3DCommand command;
    command.code = code;
    command.fixedWord = fixedWord;
    command.stageIndex = static_cast<std::uint32_t>(stageIndex);
    for (std::size_t i = 0; i < 3; ++i) {
        command.axes[i] = static_cast<std::uint32_t>(stageAxes[i]);
    }
    command.values = {values.x, values.y, values.z};
    command.motionParam1 = motionParam1;
    command.motionParam2 = motionParam2;
    command.motionParam3 = motionParam3;
    SendAxis3DCommand(*adsInstance, command);
}

Axis3D::ErrorCode Axis3D::SetStageNumber(unsigned long xAxis, unsigned int yAxis,
                                         unsigned long zAxis) {
    const unsigned long axisCount = adsInstance->GetUnitCounts().axisCount;
    const std::array<unsigned long, 3> axes{xAxis, yAxis, zAxis};
    const bool valid = std::all_of(axes.begin(), axes.end(), [&](unsigned long axis) {
        return axis != 0 && axis <= axisCount;
    });
    // Has to come before Send, which takes the new axes from stageAxes. The command goes out after
    // a refusal too, then with the axes kept from before.
    if (valid) std::copy(axes.begin(), axes.end(), stageAxes);
    Send(kSetStageNumber, {0.0, 0.0, 0.0});
    return valid ? NoError : InvalidParameterError;
}

// Unlike SetStageNumber this accepts 0, the value the sub-stage axes start with. With 6 axes, (4,
// 5, 0) is stored and sent, while (4, 5, 7) is refused and the previous numbers are sent again.
// They travel as values because Send fills the axes field from stageAxes.
Axis3D::ErrorCode Axis3D::SetSubStageNumber(unsigned long xAxis, unsigned int yAxis,
                                            unsigned long zAxis) {
    const unsigned long axisCount = adsInstance->GetUnitCounts().axisCount;
    const std::array<unsigned long, 3> axes{xAxis, yAxis, zAxis};
    const bool valid = std::all_of(axes.begin(), axes.end(),
                                   [&](unsigned long axis) { return axis <= axisCount; });
    if (valid) std::copy(axes.begin(), axes.end(), subStageAxes);
    // Axis numbers are small enough to travel exactly as doubles.
    Send(kSetSubStageNumber,
         {static_cast<double>(subStageAxes[0]), static_cast<double>(subStageAxes[1]),
          static_cast<double>(subStageAxes[2])});
    return valid ? NoError : InvalidParameterError;
}

// Needs only finite coordinates, negative ones included; no axis state is consulted.
Axis3D::ErrorCode Axis3D::SetRotationCenter(double x, double y, double z) {
    if (!AllFinite({x, y, z})) return InvalidParameterError;
    Send(kSetRotationCenter, {x, y, z});
    return NoError;
}

// Reads no axis states, unlike its counterpart in Axis2D, so a setting goes out even while an axis
// is missing or faulted. A value of 2.5 is sent as (2.5, 0, 0).
Axis3D::ErrorCode Axis3D::SendSetting(unsigned short code, double value) {
    // Written as "not greater than 0 refuses", so a NaN is refused too.
    if (!(value > 0.0)) return InvalidParameterError;
    Send(code, {value, 0.0, 0.0});
    return NoError;
}

Axis3D::ErrorCode Axis3D::SetSpeed(double speed) {
    return SendSetting(kSetSpeed, speed);
}

Axis3D::ErrorCode Axis3D::SetAccelRate(double accelRate) {
    return SendSetting(kSetAccelRate, accelRate);
}

Axis3D::ErrorCode Axis3D::SetDecelRate(double decelRate) {
    return SendSetting(kSetDecelRate, decelRate);
}

// The first match decides the result: a moving axis at a limit gives BusyError, and an axis with
// both its servo off and an alarm gives NotReadyError. Axis2D tests in another order, with faults
// first and movement last, so the same states can give different codes there.
unsigned long Axis3D::CheckMoveError(double x, double y, double z) {
    if (!AllFinite({x, y, z})) return InvalidParameterError;
    // An axis the snapshot lacks reads as servo off.
    const AxisStates states = ReadStates(*adsInstance, stageAxes).states;
    if (Any(states, [](const AxisState& s) { return s.moving != 0; })) return BusyError;
    // From 1.3.0 the controller guards the limits itself.
    if (!Has(*adsInstance, ControllerFeature::StatusCodes)) {
        const std::array<double, 3> targets{x, y, z};
        for (std::size_t i = 0; i < 3; ++i) {
            const AxisState& s = states[i];
            // The signal blocks only moves further in its direction: at position 50 with only
            // cwLimitSignal set, 51 gives LimitError and 49 goes on to the later tests. A target
            // equal to the actual position passes both lines.
            if (s.cwLimitSignal && targets[i] > s.actualPosition) return LimitError;
            if (s.ccwLimitSignal && targets[i] < s.actualPosition) return LimitError;
        }
    }
    if (Any(states, [](const AxisState& s) { return s.servoOn == 0; })) return NotReadyError;
    if (Any(states, [](const AxisState& s) { return s.servoAlarm != 0; })) return AlarmError;
    if (AnySensorFault(states)) return SensorError;
    return NoError;
}

// `values` is what gets sent, `targets` is where the axes would end up, and only the targets are
// tested against the limits. Finite distances can still add up to an infinite target, which
// CheckMoveError refuses.
Axis3D::ErrorCode Axis3D::MoveChecked(unsigned short code, Point3D values, Point3D targets,
                                      unsigned short motionParam1, short motionParam2,
                                      short motionParam3) {
    if (!AllFinite({values.x, values.y, values.z})) return InvalidParameterError;
    const auto result = static_cast<ErrorCode>(CheckMoveError(targets.x, targets.y, targets.z));
    if (result == NoError) Send(code, values, motionParam1, motionParam2, motionParam3);
    return result;
}

// Called first in the overloads with motion parameters, before a position is read or a command
// sent. They rely on RaiseUnsupportedVersion not returning.
void Axis3D::RequireMotionParameters() {
    if (!Has(*adsInstance, ControllerFeature::MotionParameters))
        RaiseUnsupportedVersion(*adsInstance);
}

Axis3D::ErrorCode Axis3D::MoveAbsolute(double x, double y, double z) {
    return MoveChecked(kMoveAbsolute, {x, y, z}, {x, y, z}, 0, 0, 0);
}

Axis3D::ErrorCode Axis3D::MoveAbsolute(Point3D target) {
    return MoveAbsolute(target.x, target.y, target.z);
}

Axis3D::ErrorCode Axis3D::MoveAbsolute(double x, double y, double z, unsigned short motionParam1,
                                       short motionParam2, short motionParam3) {
    // Required even if all three parameters are 0; the overload without them sends the same zeros
    // and asks for no feature.
    RequireMotionParameters();
    return MoveChecked(kMoveAbsolute, {x, y, z}, {x, y, z}, motionParam1, motionParam2,
                       motionParam3);
}

Axis3D::ErrorCode Axis3D::MoveAbsolute(Point3D target, unsigned short motionParam1,
                                       short motionParam2, short motionParam3) {
    return MoveAbsolute(target.x, target.y, target.z, motionParam1, motionParam2, motionParam3);
}

Axis3D::ErrorCode Axis3D::MoveRelative(double dx, double dy, double dz) {
    const Point3D p = GetActualPosition();
    // From (10, 20, 30), a distance of (5, 0, -5) is tested as target (15, 20, 25) and sent as (5,
    // 0, -5).
    return MoveChecked(kMoveRelative, {dx, dy, dz}, {p.x + dx, p.y + dy, p.z + dz}, 0, 0, 0);
}

Axis3D::ErrorCode Axis3D::MoveRelative(Point3D distance) {
    return MoveRelative(distance.x, distance.y, distance.z);
}

Axis3D::ErrorCode Axis3D::MoveRelative(double dx, double dy, double dz, unsigned short motionParam1,
                                       short motionParam2, short motionParam3) {
    RequireMotionParameters();
    const Point3D p = GetActualPosition();
    return MoveChecked(kMoveRelative, {dx, dy, dz}, {p.x + dx, p.y + dy, p.z + dz}, motionParam1,
                       motionParam2, motionParam3);
}

Axis3D::ErrorCode Axis3D::MoveRelative(Point3D distance, unsigned short motionParam1,
                                       short motionParam2, short motionParam3) {
    return MoveRelative(distance.x, distance.y, distance.z, motionParam1, motionParam2,
                        motionParam3);
}

Axis3D::ErrorCode Axis3D::Stop() {
    // An axis the snapshot lacks reads as servo off: NotReadyError.
    const auto result =
        static_cast<ErrorCode>(StopResult(ReadStates(*adsInstance, stageAxes).states));
    // Sent whatever the result, which describes the axes as they were read before the stop.
    Send(kStop, {0.0, 0.0, 0.0});
    return result;
}

Axis3D::ErrorCode Axis3D::GetErrorCode() {
    const AxisReadings<3> axes = ReadStates(*adsInstance, stageAxes);
    // A missing axis settles the answer before the stage's own code is looked up, so a code that
    // is present cannot hide it.
    if (!axes.complete) return static_cast<ErrorCode>(kAbsentErrorCode);
    if (Has(*adsInstance, ControllerFeature::StatusCodes)) {
        const std::optional<std::uint16_t> code = adsInstance->FindAxis3DCode(stageIndex);
        return static_cast<ErrorCode>(code ? ErrorCodeFromControllerCode(*code) : kAbsentErrorCode);
    }
    return static_cast<ErrorCode>(ErrorCodeFromFlags(axes.states));
}

// Chooses its source as GetErrorCode does: the stage's code where the controller supplies codes,
// otherwise the flags of the three axes.
Axis3D::Status Axis3D::GetStatus() {
    const AxisReadings<3> axes = ReadStates(*adsInstance, stageAxes);
    if (!axes.complete) return static_cast<Status>(kAbsentStatus);
    if (Has(*adsInstance, ControllerFeature::StatusCodes)) {
        const std::optional<std::uint16_t> code = adsInstance->FindAxis3DCode(stageIndex);
        return static_cast<Status>(code ? StatusFromControllerCode(*code) : kAbsentStatus);
    }
    return static_cast<Status>(StatusFromFlags(axes.states));
}

bool Axis3D::IsMoving() {
    for (const unsigned long axis : stageAxes) {
        if (ReadAxis(*adsInstance, axis).moving) return true;
    }
    return false;
}

Axis3D::Point3D Axis3D::GetActualPosition() {
    return {ReadAxis(*adsInstance, stageAxes[0]).actualPosition,
            ReadAxis(*adsInstance, stageAxes[1]).actualPosition,
            ReadAxis(*adsInstance, stageAxes[2]).actualPosition};
}

// Looked up by stage index, not by axis number, so SetStageNumber does not change which element is
// read.
Axis3D::Point3D Axis3D::GetTargetPosition() {
    const auto element = ReadAxis3DTargetPosition(*adsInstance, stageIndex);
    return {element[0], element[1], element[2]};
}

}  // namespace Orvane::Motion
