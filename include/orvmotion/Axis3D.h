#pragma once

// A three-axis stage (X, Y, Z) that the controller moves as one unit, with an optional
// sub-stage of three further axes and a rotation centre. Each construction takes the next
// stage index (1, 2, 3, ... per process, never reused); every command becomes one stage
// command record (42 bytes from controller version 1.3.2, 40 before), every query combines
// the three axes' states from the link's snapshot (or, from 1.3.0, the controller's own stage
// code). A refused move sends nothing.
//
// Threads: any thread may call; constructions on several threads get distinct stage indexes.
// No lock spans a check and the command that follows it.

#include "orvmotion/AxisComponents.h"
#include "orvmotion/Export.h"

class AdsConnection;

namespace Orvane::Motion {

class ORVMOTION_API Axis3D {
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

    struct Point3D {
        double x;
        double y;
        double z;
    };

    // Ends the process (message and line end on standard output, exit status 1) for an axis
    // 0 or above the axis count ("Exception : argument out of range"), two equal axes
    // ("Exception : invalid argument") or when as many stages as axes were constructed
    // already ("Exception : invalid operation"). The sub-stage axes start as 0, 0, 0.
    Axis3D(unsigned long xAxis, unsigned int yAxis, unsigned long zAxis);

    Axis3D(Axis3D const& other) = default;
    Axis3D(Axis3D&& other) = default;
    // Copy all members, the stage index included.
    Axis3D& operator=(Axis3D const& other);
    Axis3D& operator=(Axis3D&& other);

    // The object's own X, Y, Z axis numbers; follows SetStageNumber.
    unsigned long* GetAxisNumber();

    // Always send: InvalidParameterError (numbers kept) for an axis 0 or above the axis
    // count, resp. above it for the sub-stage (0 allowed); the record carries the numbers in
    // force afterwards.
    ErrorCode SetStageNumber(unsigned long xAxis, unsigned int yAxis, unsigned long zAxis);
    ErrorCode SetSubStageNumber(unsigned long xAxis, unsigned int yAxis, unsigned long zAxis);
    // No checks; sends.
    ErrorCode SetRotationCenter(double x, double y, double z);

    // No state check; a value not greater than 0 sends nothing (InvalidParameterError).
    ErrorCode SetSpeed(double speed);
    ErrorCode SetAccelRate(double accelRate);
    ErrorCode SetDecelRate(double decelRate);

    // Move after the move check; a refused move sends nothing and returns the refusal. The
    // forms with motion parameters need controller version 1.3.2: below it they write
    // "System Ver.<version> does not support this method." to standard output, raise it as a
    // std::runtime_error and send nothing.
    ErrorCode MoveAbsolute(double x, double y, double z);
    ErrorCode MoveAbsolute(Point3D target);
    ErrorCode MoveAbsolute(double x, double y, double z, unsigned short motionParam1,
                           short motionParam2, short motionParam3);
    ErrorCode MoveAbsolute(Point3D target, unsigned short motionParam1, short motionParam2,
                           short motionParam3);
    // Check the resulting targets, send the distances.
    ErrorCode MoveRelative(double dx, double dy, double dz);
    ErrorCode MoveRelative(Point3D distance);
    ErrorCode MoveRelative(double dx, double dy, double dz, unsigned short motionParam1,
                           short motionParam2, short motionParam3);
    ErrorCode MoveRelative(Point3D distance, unsigned short motionParam1, short motionParam2,
                           short motionParam3);

    // Always sends; the result reports the state found.
    ErrorCode Stop();

    ErrorCode GetErrorCode();
    Status GetStatus();
    bool IsMoving();
    Point3D GetActualPosition();
    // Reads the controller's target array directly; raises AdsException on an ADS failure.
    Point3D GetTargetPosition();

    // State queries raise std::runtime_error("Exception : argument out of range") for an
    // axis or stage the connected controller does not have.

  private:
    unsigned long CheckMoveError(double x, double y, double z);
    ErrorCode MoveChecked(unsigned short code, Point3D values, Point3D targets,
                          unsigned short motionParam1, short motionParam2, short motionParam3);
    void RequireMotionParameters();
    void Send(unsigned short code, Point3D values, unsigned short motionParam1 = 0,
              short motionParam2 = 0, short motionParam3 = 0);
    ErrorCode SendSetting(unsigned short code, double value);

    static AdsConnection* adsInstance;
    unsigned short fixedWord;
    unsigned long stageIndex;
    unsigned long stageAxes[3];
    unsigned long subStageAxes[3];
};

}  // namespace Orvane::Motion
