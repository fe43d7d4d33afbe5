#pragma once

// The controller's motion: axis, group and stage commands, trapezoidal (or sine) moves that
// Tick integrates, travel limits, origin return, stop, servo, alarms, torque limits and the
// published flags and codes. All calls run under the controller's lock.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "sim/SimContext.h"
#include "sim/motion/CommandRecords.h"
#include "sim/motion/MotionProfile.h"
#include "sim/motion/MotionSettings.h"

namespace Orvane::Sim {

class MotionModel final : public ControllerModel {
  public:
    ~MotionModel() override;

    void Install(SimContext& context) override;
    void Tick(SimContext& context, double seconds) override;
    bool Idle() const override { return motions_.empty() && delayed_.empty(); }

    AxisMotionSettings* Settings(std::size_t axisIndex);

  private:
    enum class MotionKind { Move, OriginReturn, Braking };

    // Axes travelling together along one straight line, so that they arrive at once.
    struct Motion {
        std::vector<std::size_t> axes;
        std::vector<double> start;
        std::vector<double> targets;
        std::vector<double> direction;  // share of the path per axis, signed
        MotionProfile profile;
        double elapsed = 0.0;
        double decel = 0.0;
        bool sine = false;
        MotionKind kind = MotionKind::Move;
    };

    // Path limits of a group or stage, set by its commands.
    struct PathSettings {
        double speed = 50.0;
        double accelRate = 1000.0;
        double decelRate = 1000.0;
    };

    struct Group {
        std::array<std::size_t, 2> axes{};
        PathSettings path;
    };

    struct Stage {
        std::array<std::size_t, 3> axes{};
        std::array<std::uint16_t, 3> subStageAxes{};
        std::array<double, 3> rotationCenter{};
        PathSettings path;
        std::uint16_t motionParam1 = 0;
        std::int16_t motionParam2 = 0;
        std::int16_t motionParam3 = 0;
    };

    void OnAxisCommand(ControllerState& state, const AxisCommandRecord& record);
    void OnGroupCommand(ControllerState& state, const GroupCommandRecord& record);
    void OnStageCommand(ControllerState& state, const StageCommandRecord& record);
    void SetAxisParameter(std::size_t axis, std::uint16_t code, double value);

    bool StartMotion(ControllerState& state, const std::vector<std::size_t>& axes,
                     const std::vector<double>& targets, MotionLimits limits, MotionKind kind);
    MotionLimits AxisLimits(std::size_t axis) const;
    MotionLimits PathLimits(const PathSettings& path) const;
    Motion* MotionOf(std::size_t axis);
    void Brake(ControllerState& state, std::size_t axis);
    void Abort(ControllerState& state, std::size_t axis);
    void SetAxisTarget(ControllerState& state, std::size_t axis, double target);

    // Runs `apply` now, or once the state's motion command delay has passed.
    void Pickup(ControllerState& state, std::function<void(ControllerState&)> apply);
    void ApplyDueCommands(ControllerState& state, double seconds);

    void Prepare(ControllerState& state);
    void TakeMoveRequests(ControllerState& state);
    void Advance(ControllerState& state, double seconds);
    void Publish(ControllerState& state);

    struct DelayedCommand {
        double dueIn = 0.0;  // seconds
        std::function<void(ControllerState&)> apply;
    };
    std::vector<DelayedCommand> delayed_;

    std::vector<AxisMotionSettings> settings_;
    std::vector<bool> stalledCw_;
    std::vector<bool> stalledCcw_;
    std::vector<Motion> motions_;
    std::map<std::uint16_t, Group> groups_;  // by group number
    std::map<std::uint16_t, Stage> stages_;  // by stage index
    const ControllerState* registeredState_ = nullptr;
};

}  // namespace Orvane::Sim
