/*
 * Simulates the movement of the axes, alone or jointly in groups of two and stages of three.
 * Written commands are decoded and applied at once, or wait in delayed_ while the state asks for a
 * delay. StartMotion turns an accepted move into an entry of motions_, which Advance plays along
 * its profile tick by tick. Prepare sizes the per-axis lists and applies the interlocks, so it has
 * to run before other steps index settings_; Publish derives signals and codes last. Axis, group
 * and stage numbers are 1-based in commands, while axis indexes are 0-based inside.
 */
#include "sim/motion/MotionModel.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

#include "sim/StandardModels.h"
#include "sim/VariableNames.h"
#include "sim/motion/ControllerCodes.h"

namespace Orvane::Sim {
namespace {

// The origin signal is on within this distance of the origin.
constexpr double kOriginBand = 0.001;

// Codes 1 to 7 are handled in OnAxisCommand itself; the others reach SetAxisParameter through its
// default case.
enum AxisCode : std::uint16_t {
    kMoveAbsolute = 1,
    kMoveRelative = 2,
    kReturnOrigin = 3,
    kStop = 4,
    kServoOn = 5,
    kServoOff = 6,
    kResetError = 7,
    kMaxSpeed = 8,
    kAccelAndDecelTime = 9,  // the library sends 9 for both times: it sets both
    kDecelTime = 10,
    kSineMotion = 11,
    kFulcrumSpan = 12,
    kEncoderStepLength = 13,
    kCwTorqueLimit = 14,
    kCcwTorqueLimit = 15,
};

// Shared by group and stage commands: the angle moves, 3 and 4, are acted on for groups only, and
// 9 to 11 for stages only. A code the receiver does not handle starts no move.
enum PathCode : std::uint16_t {
    kPathMoveAbsolute = 1,
    kPathMoveRelative = 2,
    kGroupMoveAbsoluteAngle = 3,
    kGroupMoveRelativeAngle = 4,
    kPathStop = 5,
    kPathSpeed = 6,
    kPathAccelRate = 7,
    kPathDecelRate = 8,
    kStageSetStageNumber = 9,
    kStageSetSubStageNumber = 10,
    kStageSetRotationCenter = 11,
};

// Keeps NaN, infinity, zero and negative values out of settings that are later divided by, such as
// the ramp times and the fulcrum span.
bool IsPositiveFinite(double value) {
    return std::isfinite(value) && value > 0.0;
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}
double Degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

// Models register under their state so that tests find the settings of their controller.
std::mutex& RegistryMutex() {
    // Created at first use, so the order in which files are initialised does not matter. It guards
    // the map, not the settings of the models in it.
    static std::mutex mutex;
    return mutex;
}

std::map<const ControllerState*, MotionModel*>& Registry() {
    static std::map<const ControllerState*, MotionModel*> registry;
    return registry;
}

void SetPathSetting(double& setting, double value) {
    if (IsPositiveFinite(value)) setting = value;
}

}  // namespace

MotionModel::~MotionModel() {
    std::lock_guard lock(RegistryMutex());
    auto it = Registry().find(registeredState_);
    // Another model may have registered under the same state since; its entry must stay.
    if (it != Registry().end() && it->second == this) Registry().erase(it);
}

void MotionModel::Install(SimContext& context) {
    {
        std::lock_guard lock(RegistryMutex());
        registeredState_ = &context.State();
        Registry()[registeredState_] = this;
    }
    // Publish below reads settings_ for each axis, so the lists must have their size first.
    Prepare(context.State());
    context.OnWrite(
        Variables::kAxisCommand, [this](SimContext& c, std::span<const std::uint8_t> bytes) {
            // Decoded now and captured by value, because the span only views the written bytes and
            // a delayed command runs after this call has returned.
            Pickup(c.State(), [this, record = DecodeAxisCommand(bytes)](ControllerState& state) {
                OnAxisCommand(state, record);
            });
        });
    context.OnWrite(
        Variables::kAxis2DCommand, [this](SimContext& c, std::span<const std::uint8_t> bytes) {
            Pickup(c.State(), [this, record = DecodeGroupCommand(bytes)](ControllerState& state) {
                OnGroupCommand(state, record);
            });
        });
    context.OnWrite(
        Variables::kAxis3DCommand, [this](SimContext& c, std::span<const std::uint8_t> bytes) {
            Pickup(c.State(), [this, record = DecodeStageCommand(bytes)](ControllerState& state) {
                OnStageCommand(state, record);
            });
        });
    Publish(context.State());
}

// Due commands and requests come before Advance, so a move that starts here already covers the
// whole of `seconds` in this tick. Publish comes last and shows the positions and signals that
// result.
void MotionModel::Tick(SimContext& context, double seconds) {
    ControllerState& state = context.State();
    Prepare(state);
    ApplyDueCommands(state, seconds);
    TakeMoveRequests(state);
    Advance(state, seconds);
    Publish(state);
}

// A command without delay is published right away, so its effect can be read without waiting for a
// tick. The delay is taken at the time of the write; a later change of motionCommandDelay does not
// touch commands already waiting.
void MotionModel::Pickup(ControllerState& state, std::function<void(ControllerState&)> apply) {
    if (state.motionCommandDelay > 0.0) {
        delayed_.push_back({state.motionCommandDelay, std::move(apply)});
        return;
    }
    Prepare(state);
    apply(state);
    Publish(state);
}

// In the order written.
void MotionModel::ApplyDueCommands(ControllerState& state, double seconds) {
    std::size_t due = 0;
    for (DelayedCommand& command : delayed_) command.dueIn -= seconds;
    // Stops at the first command not yet due, so the order holds even when the delay was shortened
    // in between: a command written with 0.1 s waits behind an earlier one that still has 0.5 s to
    // go.
    while (due < delayed_.size() && delayed_[due].dueIn <= 0.0) {
        delayed_[due].apply(state);
        // The interlocks must hold before the next command is applied, not just at the end of the
        // batch.
        Prepare(state);
        ++due;
    }
    delayed_.erase(delayed_.begin(), delayed_.begin() + static_cast<std::ptrdiff_t>(due));
}

AxisMotionSettings* MotionModel::Settings(std::size_t axisIndex) {
    return axisIndex < settings_.size() ? &settings_[axisIndex] : nullptr;
}

// Sizes the per-axis lists and applies the interlocks: an alarm latches and switches the
// servo off, the emergency stop switches every servo off, a servo that is off ends its move.
void MotionModel::Prepare(ControllerState& state) {
    const std::size_t count = state.axes.size();
    // Resizing keeps the settings of the existing axes; added ones start with the defaults.
    settings_.resize(count);
    stalledCw_.resize(count, false);
    stalledCcw_.resize(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        SimAxis& axis = state.axes[i];
        // Taking the injected alarm away does not clear servoAlarm; that needs kResetError.
        if (axis.injectedAlarm) axis.servoAlarm = true;
        if (axis.servoAlarm || state.emergency) axis.servoOn = false;
        // If the axis shares a path with others, they stop with it.
        if (!axis.servoOn) Abort(state, i);
    }
}

void MotionModel::OnAxisCommand(ControllerState& state, const AxisCommandRecord& record) {
    if (record.axis == 0 || record.axis > state.axes.size()) return;
    const std::size_t i = record.axis - 1u;
    SimAxis& axis = state.axes[i];
    switch (record.code) {
        case kMoveAbsolute:
            StartMotion(state, {i}, {record.value}, AxisLimits(i), MotionKind::Move);
            break;
        case kMoveRelative:
            // Relative to where the axis is now, not to its last target.
            StartMotion(state, {i}, {axis.position + record.value}, AxisLimits(i),
                        MotionKind::Move);
            break;
        case kReturnOrigin:
            if (StartMotion(state, {i}, {settings_[i].originPosition}, AxisLimits(i),
                            MotionKind::OriginReturn)) {
                // Cleared only once the return has started, so a refused command keeps the
                // previous result. Advance sets it on arrival; a return that is braked or blocked
                // on the way leaves it false.
                axis.originReturnSucceeded = false;
            }
            break;
        case kStop:
            Brake(state, i);
            break;
        case kServoOn:
            if (!axis.servoAlarm && !state.emergency) axis.servoOn = true;
            break;
        case kServoOff:
            Abort(state, i);
            axis.servoOn = false;
            break;
        case kResetError:
            // An alarm that is still injected survives the reset. After a successful reset the
            // servo remains off until kServoOn.
            axis.servoAlarm = axis.injectedAlarm;
            stalledCw_[i] = false;
            stalledCcw_[i] = false;
            break;
        default:
            SetAxisParameter(i, record.code, record.value);
            break;
    }
}

void MotionModel::SetAxisParameter(std::size_t axis, std::uint16_t code, double value) {
    // A motion already under way keeps the profile and deceleration it started with; new speeds
    // and times count from the next start.
    AxisMotionSettings& s = settings_[axis];
    const bool positive = IsPositiveFinite(value);
    // Zero is accepted as a torque limit; it stalls moves in that direction as soon as the axis
    // requires some torque.
    const bool torque = std::isfinite(value) && value >= 0.0;
    switch (code) {
        case kMaxSpeed:
            if (positive) s.maxSpeed = value;
            break;
        case kAccelAndDecelTime:
            if (positive) s.accelTime = s.decelTime = value;
            break;
        case kDecelTime:
            if (positive) s.decelTime = value;
            break;
        case kSineMotion:
            s.sineMotion = value != 0.0;
            break;
        case kFulcrumSpan:
            if (positive) s.fulcrumSpan = value;
            break;
        case kEncoderStepLength:
            if (positive) s.encoderStepLength = value;
            break;
        case kCwTorqueLimit:
            if (torque) s.cwTorqueLimit = value;
            break;
        case kCcwTorqueLimit:
            if (torque) s.ccwTorqueLimit = value;
            break;
        default:
            break;  // an unknown code changes nothing
    }
}

void MotionModel::OnGroupCommand(ControllerState& state, const GroupCommandRecord& record) {
    const std::size_t count = state.axes.size();
    const bool valid = record.group >= 1 && record.group <= count && record.mainAxis >= 1 &&
                       record.mainAxis <= count && record.subAxis >= 1 && record.subAxis <= count &&
                       record.mainAxis != record.subAxis;
    if (!valid) return;
    // Every record names the group's axes; the latest naming holds.
    Group& group = groups_[record.group];
    // Done before the code is examined, so a stop or speed record changes the axes too, and a stop
    // brakes the ones it names itself.
    group.axes = {record.mainAxis - 1u, record.subAxis - 1u};
    const std::size_t main = group.axes[0];
    const std::size_t sub = group.axes[1];
    const double mainPosition = state.axes[main].position;
    const double subPosition = state.axes[sub].position;

    std::array<double, 2> targets{};
    switch (record.code) {
        case kPathMoveAbsolute:
            targets = {record.first, record.second};
            break;
        case kPathMoveRelative:
            targets = {mainPosition + record.first, subPosition + record.second};
            break;
        case kGroupMoveAbsoluteAngle:
        case kGroupMoveRelativeAngle: {
            // Each axis tilts a lever of its fulcrum span: angle θ (degrees) puts it at
            // span·tan θ.
            const double spanMain = settings_[main].fulcrumSpan;
            const double spanSub = settings_[sub].fulcrumSpan;
            std::array<double, 2> angles{record.first, record.second};
            if (record.code == kGroupMoveRelativeAngle) {
                // With a span of 100 and a position of 100 the lever stands at 45 degrees; a
                // relative 10 gives 55 and a target of about 142.8.
                angles[0] += Degrees(std::atan(mainPosition / spanMain));
                angles[1] += Degrees(std::atan(subPosition / spanSub));
            }
            // The tangent grows without bound towards 90 degrees. The comparisons are negated so
            // that NaN is refused as well.
            if (!(std::abs(angles[0]) < 90.0) || !(std::abs(angles[1]) < 90.0)) return;
            targets = {spanMain * std::tan(Radians(angles[0])),
                       spanSub * std::tan(Radians(angles[1]))};
            break;
        }
        case kPathStop:
            Brake(state, main);
            Brake(state, sub);
            return;
        case kPathSpeed:
            SetPathSetting(group.path.speed, record.first);
            return;
        case kPathAccelRate:
            SetPathSetting(group.path.accelRate, record.first);
            return;
        case kPathDecelRate:
            SetPathSetting(group.path.decelRate, record.first);
            return;
        default:
            return;
    }
    if (!std::isfinite(targets[0]) || !std::isfinite(targets[1])) return;
    // A refused move leaves the published targets as they were.
    if (StartMotion(state, {main, sub}, {targets[0], targets[1]}, PathLimits(group.path),
                    MotionKind::Move) &&
        record.group <= state.axis2DTargets.size()) {
        state.axis2DTargets[record.group - 1u] = targets;
    }
}

void MotionModel::OnStageCommand(ControllerState& state, const StageCommandRecord& record) {
    const std::size_t count = state.axes.size();
    const auto& a = record.axes;
    const bool axesValid = std::all_of(
        a.begin(), a.end(), [&](std::uint16_t axis) { return axis >= 1 && axis <= count; });
    // The three axes must differ, or one axis would get two targets in the same motion.
    const bool valid = record.stage >= 1 && record.stage <= count && axesValid && a[0] != a[1] &&
                       a[0] != a[2] && a[1] != a[2];
    if (!valid) return;
    Stage& stage = stages_[record.stage];
    stage.axes = {a[0] - 1u, a[1] - 1u, a[2] - 1u};
    const auto& v = record.values;

    std::array<double, 3> targets{};
    switch (record.code) {
        case kPathMoveAbsolute:
        case kPathMoveRelative: {
            for (std::size_t k = 0; k < 3; ++k) {
                const double base =
                    record.code == kPathMoveRelative ? state.axes[stage.axes[k]].position : 0.0;
                targets[k] = base + v[k];
            }
            break;
        }
        case kPathStop:
            for (const std::size_t axis : stage.axes) Brake(state, axis);
            return;
        case kPathSpeed:
            SetPathSetting(stage.path.speed, v[0]);
            return;
        case kPathAccelRate:
            SetPathSetting(stage.path.accelRate, v[0]);
            return;
        case kPathDecelRate:
            SetPathSetting(stage.path.decelRate, v[0]);
            return;
        case kStageSetStageNumber:
            return;  // the axes are taken from every record
        case kStageSetSubStageNumber:
            for (std::size_t k = 0; k < 3; ++k) {
                // Zero is allowed here, unlike for the axes of the record. Fractions are refused,
                // as the cast below would cut 1.5 to 1. All three values are checked before the
                // first is stored, so a bad one leaves subStageAxes unchanged.
                const bool axisNumber =
                    v[k] >= 0.0 && v[k] <= static_cast<double>(count) && v[k] == std::floor(v[k]);
                if (!axisNumber) return;
            }
            for (std::size_t k = 0; k < 3; ++k) {
                stage.subStageAxes[k] = static_cast<std::uint16_t>(v[k]);
            }
            return;
        case kStageSetRotationCenter:
            stage.rotationCenter = v;
            return;
        default:
            return;
    }
    if (!std::all_of(targets.begin(), targets.end(), [](double t) { return std::isfinite(t); })) {
        return;
    }
    // A copy, so the percentage holds for this move only: a stage speed of 40 with parameter 25
    // runs at 10. A parameter above 100 leaves the speed as it is.
    MotionLimits limits = PathLimits(stage.path);
    // Motion parameter 1 from 1 to 100 is the speed in percent of the stage speed; 0 keeps it.
    if (record.motionParam1 >= 1 && record.motionParam1 <= 100) {
        limits.speed *= record.motionParam1 / 100.0;
    }
    if (StartMotion(state, {stage.axes.begin(), stage.axes.end()}, {targets.begin(), targets.end()},
                    limits, MotionKind::Move)) {
        stage.motionParam1 = record.motionParam1;
        stage.motionParam2 = record.motionParam2;
        stage.motionParam3 = record.motionParam3;
        if (record.stage <= state.axis3DTargets.size()) {
            state.axis3DTargets[record.stage - 1u] = targets;
        }
    }
}

MotionLimits MotionModel::AxisLimits(std::size_t axis) const {
    const AxisMotionSettings& s = settings_[axis];
    // The times become rates: a maxSpeed of 20 with an accelTime of 0.5 gives an acceleration of
    // 40. A move at lower speed keeps that rate.
    return {s.maxSpeed, s.maxSpeed / s.accelTime, s.maxSpeed / s.decelTime, s.sineMotion};
}

MotionLimits MotionModel::PathLimits(const PathSettings& path) const {
    return {path.speed, path.accelRate, path.decelRate, false};
}

// StartMotion refuses an axis that already has a motion, so the first match is the only one. The
// pointer is dead once Abort or Advance erases the motion.
MotionModel::Motion* MotionModel::MotionOf(std::size_t axis) {
    for (Motion& motion : motions_) {
        if (std::find(motion.axes.begin(), motion.axes.end(), axis) != motion.axes.end()) {
            return &motion;
        }
    }
    return nullptr;
}

// A move starts only when every axis can go: servo on, no alarm, no sensor fault, not moving,
// not pressing further into a limit it stands at, its torque limit not below the load.
bool MotionModel::StartMotion(ControllerState& state, const std::vector<std::size_t>& axes,
                              const std::vector<double>& targets, MotionLimits limits,
                              MotionKind kind) {
    std::vector<double> distances;
    double pathLength = 0.0;
    for (std::size_t k = 0; k < axes.size(); ++k) {
        const std::size_t i = axes[k];
        const SimAxis& axis = state.axes[i];
        if (!axis.servoOn || axis.servoAlarm || axis.injectedSensorFault || state.emergency ||
            MotionOf(i) != nullptr) {
            return false;
        }
        const double distance = targets[k] - axis.position;
        const AxisMotionSettings& s = settings_[i];
        // Only movement further outwards is refused: an axis at a limit can move back inwards, and
        // a distance of zero passes.
        if ((distance > 0.0 && axis.position >= s.cwTravelLimit) ||
            (distance < 0.0 && axis.position <= s.ccwTravelLimit)) {
            return false;
        }
        distances.push_back(distance);
        pathLength += distance * distance;
    }
    pathLength = std::sqrt(pathLength);

    bool stalled = false;
    // A second pass, so that stall marks are set only when no axis was refused above. It does not
    // stop at the first stalled axis: each one gets its mark, which Publish shows as a torque
    // limit until a move starts or the error is reset.
    for (std::size_t k = 0; k < axes.size(); ++k) {
        const std::size_t i = axes[k];
        const AxisMotionSettings& s = settings_[i];
        const SimAxis& axis = state.axes[i];
        if (distances[k] > 0.0 &&
            (axis.injectedCwTorqueLimit || s.cwTorqueLimit < s.requiredTorque)) {
            stalledCw_[i] = stalled = true;
        }
        if (distances[k] < 0.0 &&
            (axis.injectedCcwTorqueLimit || s.ccwTorqueLimit < s.requiredTorque)) {
            stalledCcw_[i] = stalled = true;
        }
    }
    if (stalled) return false;

    Motion motion;
    motion.kind = kind;
    motion.sine = limits.sine;
    for (std::size_t k = 0; k < axes.size(); ++k) {
        const std::size_t i = axes[k];
        // Distances of 3 and 4 make a path of 5 with shares 0.6 and 0.8; the sign gives the
        // direction.
        const double share = pathLength > 0.0 ? distances[k] / pathLength : 0.0;
        // No axis exceeds its own speed or acceleration along the shared path.
        if (share != 0.0 && axes.size() > 1) {
            const MotionLimits own = AxisLimits(i);
            // An axis runs at its share of the path speed: with a share of 0.8 and an own maximum
            // of 8, the path may go at 10 at most. A single axis skips this and keeps the limits
            // passed in.
            limits.speed = std::min(limits.speed, own.speed / std::abs(share));
            limits.accel = std::min(limits.accel, own.accel / std::abs(share));
            limits.decel = std::min(limits.decel, own.decel / std::abs(share));
        }
        motion.axes.push_back(i);
        motion.start.push_back(state.axes[i].position);
        motion.targets.push_back(targets[k]);
        motion.direction.push_back(share);
    }
    // Taken after the loop has lowered the limits, because Brake later decelerates with it.
    motion.decel = limits.decel;
    motion.profile = MotionProfile::Travel(pathLength, limits);
    for (std::size_t k = 0; k < axes.size(); ++k) {
        const std::size_t i = axes[k];
        SimAxis& axis = state.axes[i];
        axis.moving = true;
        axis.stopMark = false;
        stalledCw_[i] = stalledCcw_[i] = false;
        SetAxisTarget(state, i, targets[k]);
    }
    motions_.push_back(std::move(motion));
    return true;
}

// Decelerates the move the axis takes part in (all its axes); the stop mark follows at rest.
void MotionModel::Brake(ControllerState& state, std::size_t axis) {
    Motion* motion = MotionOf(axis);
    if (motion == nullptr) {
        // An axis that already stands has nothing to brake and is marked at once.
        state.axes[axis].stopMark = true;
        return;
    }
    // A second stop must not begin the deceleration anew.
    if (motion->kind == MotionKind::Braking) return;
    const double speed = motion->profile.SpeedAt(motion->elapsed);
    const double covered = motion->profile.DistanceAt(motion->elapsed);
    for (std::size_t k = 0; k < motion->axes.size(); ++k) {
        // The start becomes the point reached: from 10 in direction -1 with 3 covered, it is 7.
        // The braking profile then counts its distance from zero, and the old targets are no
        // longer used.
        motion->start[k] += motion->direction[k] * covered;
    }
    motion->profile = MotionProfile::Braking(speed, motion->decel, motion->sine);
    motion->elapsed = 0.0;
    // With the kind changed, an origin return stopped on the way is not reported as succeeded.
    motion->kind = MotionKind::Braking;
}

// Ends the move at once where the axes are (servo off, alarm, emergency).
void MotionModel::Abort(ControllerState& state, std::size_t axis) {
    // Unlike a stop, this sets no stop mark, and the positions stay as last written. An axis
    // without a motion is left alone, which lets Prepare call this on every pass.
    auto it = std::find_if(motions_.begin(), motions_.end(), [&](const Motion& m) {
        return std::find(m.axes.begin(), m.axes.end(), axis) != m.axes.end();
    });
    if (it == motions_.end()) return;
    for (const std::size_t i : it->axes) state.axes[i].moving = false;
    motions_.erase(it);
}

// The axis's target, and its share of every group and stage it belongs to.
void MotionModel::SetAxisTarget(ControllerState& state, std::size_t axis, double target) {
    state.axes[axis].targetPosition = target;
    // Groups and stages that share the axis show its new target even when another command started
    // the move. Numbers beyond the published target lists are skipped.
    for (const auto& [number, group] : groups_) {
        for (std::size_t k = 0; k < group.axes.size(); ++k) {
            if (group.axes[k] == axis && number <= state.axis2DTargets.size()) {
                state.axis2DTargets[number - 1u][k] = target;
            }
        }
    }
    for (const auto& [number, stage] : stages_) {
        for (std::size_t k = 0; k < stage.axes.size(); ++k) {
            if (stage.axes[k] == axis && number <= state.axis3DTargets.size()) {
                state.axis3DTargets[number - 1u][k] = target;
            }
        }
    }
}

// Requests of other models start when their axis stands; until then they stay pending.
void MotionModel::TakeMoveRequests(ControllerState& state) {
    for (std::size_t i = 0; i < state.axes.size(); ++i) {
        SimAxis::MoveRequest& request = state.axes[i].moveRequest;
        if (request.halt) {
            request.halt = false;
            // An axis that already stands gets no stop mark from a requested halt, which calling
            // Brake without this test would set.
            if (MotionOf(i) != nullptr) Brake(state, i);
            continue;
        }
        if (!request.pending || MotionOf(i) != nullptr) continue;
        // Cleared before the attempt: a move that StartMotion refuses is dropped, not tried again
        // at every tick.
        request.pending = false;
        MotionLimits limits = AxisLimits(i);
        // For a zero, negative or non-finite speed the axis's maximum stays in force.
        if (request.speed > 0.0 && std::isfinite(request.speed)) limits.speed = request.speed;
        if (std::isfinite(request.target)) {
            StartMotion(state, {i}, {request.target}, limits, MotionKind::Move);
        }
    }
}

void MotionModel::Advance(ControllerState& state, double seconds) {
    for (auto it = motions_.begin(); it != motions_.end();) {
        Motion& motion = *it;
        motion.elapsed += seconds;
        const bool arrived = motion.elapsed >= motion.profile.Duration();
        const double covered = motion.profile.DistanceAt(motion.elapsed);
        bool blocked = false;
        for (std::size_t k = 0; k < motion.axes.size(); ++k) {
            const std::size_t i = motion.axes[k];
            SimAxis& axis = state.axes[i];
            const AxisMotionSettings& s = settings_[i];
            const double dir = motion.direction[k];
            double position = motion.start[k] + dir * covered;
            // Lands exactly on the target, free of the rounding in start plus share times
            // distance. A braking motion has no target to land on.
            if (arrived && motion.kind != MotionKind::Braking) position = motion.targets[k];
            // The limit counts only in the direction of travel, so an axis can leave it inwards.
            // One blocked axis ends the motion for all axes that share it.
            if (dir > 0.0 && position >= s.cwTravelLimit) {
                position = s.cwTravelLimit;
                blocked = true;
            }
            if (dir < 0.0 && position <= s.ccwTravelLimit) {
                position = s.ccwTravelLimit;
                blocked = true;
            }
            // A torque limit reached on the way stalls the move where it is.
            if ((dir > 0.0 && axis.injectedCwTorqueLimit) ||
                (dir < 0.0 && axis.injectedCcwTorqueLimit)) {
                blocked = true;
            }
            axis.position = position;
        }
        if (!arrived && !blocked) {
            ++it;
            continue;
        }
        for (const std::size_t i : motion.axes) {
            SimAxis& axis = state.axes[i];
            axis.moving = false;
            // A blocked motion ends with neither a stop mark nor a successful origin return.
            if (!blocked && motion.kind == MotionKind::Braking) axis.stopMark = true;
            if (!blocked && motion.kind == MotionKind::OriginReturn) {
                axis.originReturnSucceeded = true;
            }
        }
        it = motions_.erase(it);
    }
}

void MotionModel::Publish(ControllerState& state) {
    for (std::size_t i = 0; i < state.axes.size(); ++i) {
        SimAxis& axis = state.axes[i];
        const AxisMotionSettings& s = settings_[i];
        const bool sensorFault = axis.injectedSensorFault;
        // motions_ decides whether an axis moves; a flag that was set elsewhere is overwritten
        // here.
        axis.moving = MotionOf(i) != nullptr;
        // An injected sensor fault switches on both limit signals and the origin signal, the
        // combination that StatusCodeOf reports as a sensor fault.
        axis.cwLimitSignal = sensorFault || axis.position >= s.cwTravelLimit;
        axis.ccwLimitSignal = sensorFault || axis.position <= s.ccwTravelLimit;
        axis.originSignal =
            sensorFault || std::abs(axis.position - s.originPosition) <= kOriginBand;
        axis.cwTorqueLimit = axis.injectedCwTorqueLimit || stalledCw_[i];
        axis.ccwTorqueLimit = axis.injectedCcwTorqueLimit || stalledCcw_[i];
    }
    // The codes are computed from the flags of several axes, so all flags are brought up to date
    // first.
    for (std::size_t i = 0; i < state.axes.size(); ++i) {
        const SimAxis* one[] = {&state.axes[i]};
        state.axes[i].axisCode = StatusCodeOf(one);
        // A group or stage no record has named has no axes yet: no fault and no move to
        // report, so it stands (a move's own checks still look at the axes it names).
        state.axes[i].axis2DCode = StatusCodeOf({});
        state.axes[i].axis3DCode = StatusCodeOf({});
    }
    for (const auto& [number, group] : groups_) {
        if (number > state.axes.size()) continue;
        const SimAxis* axes[] = {&state.axes[group.axes[0]], &state.axes[group.axes[1]]};
        // Group 2 publishes its code in the second axis entry, whichever axes it moves; stages do
        // the same below.
        state.axes[number - 1u].axis2DCode = StatusCodeOf(axes);
    }
    for (const auto& [number, stage] : stages_) {
        if (number > state.axes.size()) continue;
        const SimAxis* axes[] = {&state.axes[stage.axes[0]], &state.axes[stage.axes[1]],
                                 &state.axes[stage.axes[2]]};
        state.axes[number - 1u].axis3DCode = StatusCodeOf(axes);
    }
}

// The lock covers the lookup only, and the pointer is used after its release. Null when no motion
// model is registered for this state or the index is out of range.
AxisMotionSettings* FindAxisMotionSettings(SimContext& context, std::size_t axisIndex) {
    std::lock_guard lock(RegistryMutex());
    const auto it = Registry().find(&context.State());
    return it == Registry().end() ? nullptr : it->second->Settings(axisIndex);
}

std::unique_ptr<ControllerModel> MakeMotionModel() {
    return std::make_unique<MotionModel>();
}

}  // namespace Orvane::Sim
