#pragma once

// Two axes, a main axis and a sub axis, that the controller moves together as one group.
// Each construction takes the next group number (1, 2, 3, ... per process, never reused);
// every command becomes one 24-byte two-axis command record, every query combines the two
// axes' states from the link's snapshot (or, from controller version 1.3.0, the controller's
// own group code). A refused move sends nothing. Command writes never raise and report no
// ADS failure.
//
// Threads: any thread may call; constructions on several threads get distinct group numbers.
// No lock spans a check and the command that follows it.
//
// An axis of the group that the status snapshot lacks (before the first status read, or beyond
// the axes of the controller that connected) reads as servo off: moves return NotReadyError
// and send nothing; Stop counts it as failing and still sends. No operation raises for it;
// only the direct reads of target positions raise AdsException when such a read fails.

#include "orvmotion/AxisComponents.h"
#include "orvmotion/Export.h"

// The process-wide link; its interface is internal to the library.
class AdsConnection;

namespace Orvane::Motion {

class ORVMOTION_API Axis2D {
  public:
    // The values and meanings of AxisComponents::ErrorCode.
    enum ErrorCode : int {
        NoError = AxisComponents::NoError,
        AlarmError = AxisComponents::AlarmError,
        NotReadyError = AxisComponents::NotReadyError,
        BusyError = AxisComponents::BusyError,
        SensorError = AxisComponents::SensorError,
        LimitError = AxisComponents::LimitError,
        InvalidParameterError = AxisComponents::InvalidParameterError,
        TorqueLimitError = AxisComponents::TorqueLimitError,
    };

    // The values and meanings of AxisComponents::Status.
    enum Status : int {
        Alarm = AxisComponents::Alarm,
        ServoOff = AxisComponents::ServoOff,
        Stopped = AxisComponents::Stopped,
        StoppedMarked = AxisComponents::StoppedMarked,
        Moving = AxisComponents::Moving,
        SensorFault = AxisComponents::SensorFault,
        CwLimit = AxisComponents::CwLimit,
        CcwLimit = AxisComponents::CcwLimit,
        CwTorqueLimit = AxisComponents::CwTorqueLimit,
        CcwTorqueLimit = AxisComponents::CcwTorqueLimit,
    };

    // A position or distance of the group.
    struct Point {
        double x;  // main axis
        double y;  // sub axis
    };

    // Ends the process (message and line end on standard output, exit status 1) for an axis
    // 0 or above the axis count ("Exception : argument out of range"), equal axes
    // ("Exception : invalid argument") or when as many groups as axes were constructed
    // already ("Exception : invalid operation"). No traffic.
    Axis2D(unsigned long mainAxis, unsigned long subAxis);

    // Copies all members, the group number included.
    Axis2D(Axis2D const& other) = default;
    // Copies all members, the group number included.
    Axis2D(Axis2D&& other) = default;
    // Copies all members, the group number included; returns *this.
    Axis2D& operator=(Axis2D const& other);
    // Copies all members, the group number included; returns *this.
    Axis2D& operator=(Axis2D&& other);

    // InvalidParameterError (nothing changed) for an axis 0 or above the axis count, else
    // stores both and returns NoError. Equal numbers are accepted. Sends nothing.
    ErrorCode SetAxisNumber(unsigned long mainAxis, unsigned long subAxis);
    // Main and sub axis number in the object's own buffer, rewritten by each call. No
    // traffic.
    unsigned long* GetAxisNumber();

    // Sends code 1 with the targets when the move check passes; returns the check's result
    // (a refusal sends nothing).
    ErrorCode MoveAbsolute(double x, double y);
    // MoveAbsolute(target.x, target.y).
    ErrorCode MoveAbsolute(Point target);
    // Checks the move to the actual positions plus the distances; when it passes sends code 2
    // with the distances. Returns the check's result.
    ErrorCode MoveRelative(double dx, double dy);
    // MoveRelative(distance.x, distance.y).
    ErrorCode MoveRelative(Point distance);
    // Checks and sends (code 3) the arguments unchanged; their meaning is the controller's.
    // Returns the check's result.
    ErrorCode MoveAbosoluteAngle(double first, double second);
    // As MoveAbosoluteAngle, with code 4.
    ErrorCode MoveRelativeAngle(double first, double second);

    // Always sends code 5; returns SensorError, AlarmError, NotReadyError (a servo off) or
    // NoError for the state found on either axis.
    ErrorCode Stop();

    // Sends code 6 with the value and returns NoError; a sensor fault on either axis
    // (SensorError) or a value not greater than 0 (InvalidParameterError) sends nothing.
    ErrorCode SetSpeed(double speed);
    // As SetSpeed, with code 7.
    ErrorCode SetAccelRate(double accelRate);
    // As SetSpeed, with code 8.
    ErrorCode SetDecelRate(double decelRate);

    // From controller version 1.3.0 mapped from the controller's group code, before derived
    // from both axes' flags. Sends nothing.
    ErrorCode GetErrorCode();
    // From controller version 1.3.0 the controller's group code unchanged, before derived
    // from both axes' flags (StoppedMarked only with the stop mark on both). Sends nothing.
    Status GetStatus();
    // True when either axis is moving. Sends nothing.
    bool IsMoving();
    // Actual positions of the main (x) and sub (y) axis. Sends nothing.
    Point GetActualPosition();
    // The group's commanded targets, read directly from the controller; raises AdsException
    // on an ADS failure.
    Point GetTargetPosition();

  private:
    unsigned long CheckMoveError(double first, double second);
    ErrorCode Send(unsigned short code, double first, double second);
    ErrorCode SendSetting(unsigned short code, double value);

    static AdsConnection* adsInstance;
    unsigned long groupNumber;
    unsigned long mainAxisNumber;
    unsigned long subAxisNumber;
    unsigned long axisNumberBuffer[2];
};

}  // namespace Orvane::Motion
