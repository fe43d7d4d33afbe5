#pragma once

// One motor axis of the controller. The object holds only its 1-based axis number; every
// command becomes one 16-byte axis command record written to the controller, every query is
// answered from the link's status snapshot (at most 10 ms old). Before a move the axis state
// is checked and a refused move sends nothing.
//
// Threads: any thread may call any operation; the link serialises the traffic. No lock spans
// a check and the command that follows it, so the state may change in between.

#include "orvmotion/Export.h"

class AdsConnection;

namespace Orvane::Motion {

class ORVMOTION_API AxisComponents {
  public:
    // Shared by Axis2D and Axis3D, which declare the same values.
    enum ErrorCode : int {
        NoError = 0,
        AlarmError = 1,
        NotReadyError = 2,  // servo off; for TurnOnServo, emergency stop asserted
        BusyError = 3,
        SensorError = 4,  // origin, CW and CCW signals all on at once
        LimitError = 5,
        InvalidParameterError = 7,
        TorqueLimitError = 8,
    };

    enum Status : int {
        Alarm = 0,
        ServoOff = 1,
        Stopped = 2,
        StoppedMarked = 3,
        Moving = 4,
        SensorFault = 5,
        CwLimit = 6,
        CcwLimit = 7,
        CwTorqueLimit = 8,
        CcwTorqueLimit = 9,
    };

    // Axis 0 or above the controller's axis count (12 before the first connection) writes
    // "Exception : argument out of range" to standard output and ends the process (status 1).
    AxisComponents(unsigned long axisNumber);

    AxisComponents(AxisComponents const& other) = default;
    AxisComponents(AxisComponents&& other) = default;
    AxisComponents& operator=(AxisComponents const& other);
    AxisComponents& operator=(AxisComponents&& other);

    // Moves after the move check; a refused move sends nothing and returns the refusal.
    ErrorCode MoveAbsolute(double target);
    // Checks the resulting target, sends the distance.
    ErrorCode MoveRelative(double distance);
    ErrorCode ReturnOrigin();

    // Always send; the result reports the state found.
    ErrorCode Stop();
    ErrorCode TurnOffServo();
    ErrorCode ResetError();
    ErrorCode SetSineMotion(bool on);

    // Sends nothing on a sensor fault, alarm or emergency stop.
    ErrorCode TurnOnServo();

    // Send nothing on a sensor fault or a value not greater than 0 (InvalidParameterError).
    ErrorCode SetMaxSpeed(double maxSpeed);
    ErrorCode SetAccelTime(double accelTime);
    ErrorCode SetDecelTime(double decelTime);
    ErrorCode SetFulcrumSpan(double fulcrumSpan);
    ErrorCode SetEncoderStepLength(double stepLength);
    // Accept 0 to 6553.5; send nothing on a sensor fault or a value outside.
    ErrorCode SetCWTorqueLimit(double torqueLimit);
    ErrorCode SetCCWTorqueLimit(double torqueLimit);

    // From controller version 1.3.0 derived from the controller's own axis code, before from
    // the axis flags. Send nothing.
    ErrorCode GetErrorCode();
    Status GetStatus();

    double GetActualPosition();
    // Reads the controller's target array directly; raises AdsException on an ADS failure.
    double GetTargetPosition();

    bool IsServoOn();
    bool IsServoAlarm();
    bool IsMoving();
    bool IsOriginSignalOn();
    bool IsCwLimitSignalOn();
    bool IsCcwLimitSignalOn();
    bool IsCwTorqueLimitOn();
    bool IsCcwTorqueLimitOn();
    bool IsOriginReturnSucceeded();
    bool IsOriginReturnSucceed();  // the same as IsOriginReturnSucceeded

    // State queries raise std::runtime_error("Exception : argument out of range") for an
    // axis the connected controller does not have.

  private:
    unsigned long CheckMoveError(double target);

    static AdsConnection* adsInstance;
    unsigned long axisNumber;
};

}  // namespace Orvane::Motion
