#pragma once

// The controller's state that the status structure and the direct-read variables publish.
// Models change it under the controller's lock; the core re-encodes the PLC variables
// from it after every hook and every tick.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Orvane::Sim {

struct SimAxis {
    // Published in the axis record of "Main.machine.aggregateStatus".
    double position = 0.0;
    bool servoOn = false;
    bool servoAlarm = false;
    bool moving = false;
    bool originSignal = false;
    bool cwLimitSignal = false;
    bool ccwLimitSignal = false;
    bool stopMark = false;
    bool cwTorqueLimit = false;
    bool ccwTorqueLimit = false;
    bool originReturnSucceeded = false;

    // Per-axis, per-group and per-stage codes (published from 1.3.0); the motion model
    // computes them, a test override wins.
    std::uint8_t axisCode = 1;
    std::uint8_t axis2DCode = 1;
    std::uint8_t axis3DCode = 1;
    std::optional<std::uint8_t> axisCodeOverride;
    std::optional<std::uint8_t> axis2DCodeOverride;
    std::optional<std::uint8_t> axis3DCodeOverride;

    // "Main.machine.axisComponentsTargetPosition" element.
    double targetPosition = 0.0;

    // A move asked of the motion model by another model (a search, a scan): go to
    // `target` at `speed` (<= 0: the axis's own maximum speed). The motion model clears
    // `pending` when it takes the request over.
    struct MoveRequest {
        bool pending = false;
        double target = 0.0;
        double speed = 0.0;
        bool halt = false;  // brake to a stand where the axis is; wins over a pending move
    } moveRequest;

    // Injected faults, kept until cleared by a test; the motion model publishes them.
    bool injectedAlarm = false;
    bool injectedSensorFault = false;
    bool injectedCwTorqueLimit = false;
    bool injectedCcwTorqueLimit = false;
};

struct SimUnitStatus {
    std::int8_t status = 0;
    std::int8_t errorAxis = 0;
};

struct ControllerState {
    std::vector<SimAxis> axes;

    // Status sections besides the axes.
    std::vector<std::array<std::uint8_t, 16>> powerMeterInfos;  // one per alignment unit
    std::vector<SimUnitStatus> alignmentStatuses;
    std::vector<std::uint16_t> aligningStatuses;
    std::vector<std::uint16_t> profileStatuses;
    bool emergency = false;
    // Seconds an axis, group or stage command waits before the controller acts on it, as a
    // PLC that picks commands up late (tests); 0 acts at once.
    double motionCommandDelay = 0.0;
    std::vector<double> analogInputs;
    std::vector<std::optional<double>> analogInputOverrides;  // set by tests
    std::vector<SimUnitStatus> angleAdjustmentStatuses;
    std::vector<std::uint16_t> adjustingStatuses;
    std::vector<double> opticalPowers;

    // Direct-read variables.
    std::vector<std::array<double, 2>> axis2DTargets;  // "Main.machine.axis2DTargetPosition"
    std::vector<std::array<double, 3>> axis3DTargets;  // "Main.machine.mAxis3DTargetPosition"
    std::vector<bool> digitalInputs;                   // "MAIN.machine.mDInOn"
    std::vector<bool> digitalOutputs;                  // "MAIN.machine.mDOutOn"
    std::vector<double> analogOutputs;                 // "MAIN.machine.mAOutCurrentValue"
    std::vector<std::uint16_t> powerMeterRanges;       // "Main.machine.mPowerMeterRange"
    std::vector<double> powerMeterWaveLengths;         // "Main.machine.mPowerMeterWaveLength"
    bool powerMeterPaused = false;
};

}  // namespace Orvane::Sim
