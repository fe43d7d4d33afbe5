#pragma once

// Two axes, a main axis and a sub axis, that the controller moves together as one group.
// Each construction takes the next group number (1, 2, 3, ... per process, never reused);
// every command becomes one 24-byte two-axis command record, every query combines the two
// axes' states from the link's snapshot (or, from controller version 1.3.0, the controller's
// own group code). A refused move sends nothing.
//
// Threads: any thread may call; constructions on several threads get distinct group numbers.
// No lock spans a check and the command that follows it.

#include "orvmotion/AxisComponents.h"
#include "orvmotion/Export.h"

class AdsConnection;

namespace Orvane::Motion {

class ORVMOTION_API Axis2D {
  public:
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

    // x belongs to the main axis, y to the sub axis.
    struct Point {
        double x;
        double y;
    };

    // Ends the process (message and line end on standard output, exit status 1) for an axis
    // 0 or above the axis count ("Exception : argument out of range"), equal axes
    // ("Exception : invalid argument") or when as many groups as axes were constructed
    // already ("Exception : invalid operation").
    Axis2D(unsigned long mainAxis, unsigned long subAxis);

    Axis2D(Axis2D const& other) = default;
    Axis2D(Axis2D&& other) = default;
    // Copy all members, the group number included.
    Axis2D& operator=(Axis2D const& other);
    Axis2D& operator=(Axis2D&& other);

    // InvalidParameterError (nothing changed) for an axis 0 or above the axis count. Equal
    // numbers are accepted. Sends nothing.
    ErrorCode SetAxisNumber(unsigned long mainAxis, unsigned long subAxis);
    // Main and sub axis number in the object's own buffer, rewritten by each call.
    unsigned long* GetAxisNumber();

    // Move after the move check; a refused move sends nothing and returns the refusal.
    ErrorCode MoveAbsolute(double x, double y);
    ErrorCode MoveAbsolute(Point target);
    // Checks the resulting targets, sends the distances.
    ErrorCode MoveRelative(double dx, double dy);
    ErrorCode MoveRelative(Point distance);
    // The arguments go unchanged into the check and the record; their meaning is the
    // controller's.
    ErrorCode MoveAbosoluteAngle(double first, double second);
    ErrorCode MoveRelativeAngle(double first, double second);

    // Always sends; the result reports the state found.
    ErrorCode Stop();

    // Send nothing on a sensor fault of either axis or a value not greater than 0.
    ErrorCode SetSpeed(double speed);
    ErrorCode SetAccelRate(double accelRate);
    ErrorCode SetDecelRate(double decelRate);

    ErrorCode GetErrorCode();
    Status GetStatus();
    bool IsMoving();
    Point GetActualPosition();
    // Reads the controller's target array directly; raises AdsException on an ADS failure.
    Point GetTargetPosition();

    // State queries raise std::runtime_error("Exception : argument out of range") for an
    // axis or group the connected controller does not have.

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
