#pragma once

// One motor axis of the controller. The object holds only its 1-based axis number; every
// command becomes one 16-byte axis command record written to the controller, every query is
// answered from the link's status snapshot (at most 10 ms old). Before a move the axis state
// is checked and a refused move sends nothing. Command writes never raise and report no ADS
// failure; the result is always the check's.
//
// Threads: any thread may call any operation; the link serialises the traffic. No lock spans
// a check and the command that follows it, so the state may change in between.
//
// An axis the status snapshot lacks (before the first status read, or one accepted against
// the default count of 12 that the connected controller does not have) reads as servo off:
// not moving, no signal, position 0. Moves, ReturnOrigin and TurnOnServo then return
// NotReadyError and send nothing; the stop-like operations (Stop, TurnOffServo, ResetError,
// SetSineMotion) count it as failing and still send. No operation raises for it; only
// GetTargetPosition, a direct read, raises AdsException when that read fails.

#include "orvmotion/Export.h"

// The process-wide link; its interface is internal to the library.
class AdsConnection;

namespace Orvane::Motion {

class ORVMOTION_API AxisComponents {
  public:
    // Results of the operations; Axis2D and Axis3D declare the same values.
    enum ErrorCode : int {
        NoError = 0,
        AlarmError = 1,             // servo alarm
        NotReadyError = 2,          // servo off; for TurnOnServo, emergency stop asserted
        BusyError = 3,              // the axis is moving
        SensorError = 4,            // origin, CW and CCW signals all on at once
        LimitError = 5,             // a limit signal blocks the move, or a limit signal is on
        InvalidParameterError = 7,  // argument outside its allowed range
        TorqueLimitError = 8,       // a torque limit is on
    };

    // State of the axis; from controller version 1.3.0 the controller's own code, which may
    // also take values outside this list.
    enum Status : int {
        Alarm = 0,
        ServoOff = 1,
        Stopped = 2,
        StoppedMarked = 3,  // stopped, with the controller's stop mark set
        Moving = 4,
        SensorFault = 5,
        CwLimit = 6,
        CcwLimit = 7,
        CwTorqueLimit = 8,
        CcwTorqueLimit = 9,
    };

    // Axis 0 or above the link's axis count (12 before the first connection) writes
    // "Exception : argument out of range" and a line end to standard output and ends the
    // process with exit status 1. No traffic.
    AxisComponents(unsigned long axisNumber);

    // Copies the axis number.
    AxisComponents(AxisComponents const& other) = default;
    // Copies the axis number.
    AxisComponents(AxisComponents&& other) = default;
    // Copies the axis number; returns *this.
    AxisComponents& operator=(AxisComponents const& other);
    // Copies the axis number; returns *this.
    AxisComponents& operator=(AxisComponents&& other);

    // Sends code 1 with `target` when the move check passes; returns the check's result
    // (a refusal sends nothing).
    ErrorCode MoveAbsolute(double target);
    // Checks the move to the actual position plus `distance`; when it passes sends code 2
    // with the distance. Returns the check's result.
    ErrorCode MoveRelative(double distance);
    // Checks a move to the actual position (so no limit refuses it); when it passes sends
    // code 3. Returns the check's result.
    ErrorCode ReturnOrigin();

    // Always sends code 4; returns SensorError, AlarmError, NotReadyError (servo off) or
    // NoError for the state found.
    ErrorCode Stop();
    // Sends code 5 and returns NoError; SensorError, AlarmError or NotReadyError (emergency
    // stop asserted) send nothing.
    ErrorCode TurnOnServo();
    // Always sends code 6; returns SensorError, AlarmError or NoError for the state found.
    ErrorCode TurnOffServo();
    // Always sends code 7; returns SensorError on a sensor fault, else NoError.
    ErrorCode ResetError();
    // Always sends code 11 with 1.0 (on) or 0.0 (off); returns SensorError on a sensor
    // fault, else NoError.
    ErrorCode SetSineMotion(bool on);

    // Sends code 8 with the value and returns NoError; SensorError or, for a value not
    // greater than 0, InvalidParameterError send nothing.
    ErrorCode SetMaxSpeed(double maxSpeed);
    // As SetMaxSpeed, with code 9.
    ErrorCode SetAccelTime(double accelTime);
    // As SetMaxSpeed, with code 9, the code of SetAccelTime.
    ErrorCode SetDecelTime(double decelTime);
    // As SetMaxSpeed, with code 12.
    ErrorCode SetFulcrumSpan(double fulcrumSpan);
    // As SetMaxSpeed, with code 13.
    ErrorCode SetEncoderStepLength(double stepLength);
    // Sends code 14 with the value and returns NoError; SensorError or, for a value outside
    // 0 to 6553.5, InvalidParameterError send nothing.
    ErrorCode SetCWTorqueLimit(double torqueLimit);
    // As SetCWTorqueLimit, with code 15.
    ErrorCode SetCCWTorqueLimit(double torqueLimit);

    // From controller version 1.3.0 mapped from the controller's axis code, before derived
    // from the axis flags (sensor fault, alarm, limit, torque limit). Sends nothing.
    ErrorCode GetErrorCode();
    // From controller version 1.3.0 the controller's axis code unchanged, before derived
    // from the axis flags. Sends nothing.
    Status GetStatus();

    // The actual position from the snapshot. Sends nothing.
    double GetActualPosition();
    // The commanded target, read directly from the controller; raises AdsException on an
    // ADS failure.
    double GetTargetPosition();

    // Servo on, from the snapshot. Sends nothing.
    bool IsServoOn();
    // Servo alarm, from the snapshot. Sends nothing.
    bool IsServoAlarm();
    // Axis moving, from the snapshot. Sends nothing.
    bool IsMoving();
    // Origin signal on, from the snapshot. Sends nothing.
    bool IsOriginSignalOn();
    // CW limit signal on, from the snapshot. Sends nothing.
    bool IsCwLimitSignalOn();
    // CCW limit signal on, from the snapshot. Sends nothing.
    bool IsCcwLimitSignalOn();
    // CW torque limit on, from the snapshot. Sends nothing.
    bool IsCwTorqueLimitOn();
    // CCW torque limit on, from the snapshot. Sends nothing.
    bool IsCcwTorqueLimitOn();
    // Origin return succeeded, from the snapshot. Sends nothing.
    bool IsOriginReturnSucceeded();
    // The same as IsOriginReturnSucceeded.
    bool IsOriginReturnSucceed();

  private:
    unsigned long CheckMoveError(double target);

    static AdsConnection* adsInstance;
    unsigned long axisNumber;
};

}  // namespace Orvane::Motion
