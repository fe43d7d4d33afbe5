#pragma once

// A three-axis stage (X, Y, Z) that the controller moves as one unit, with an optional
// sub-stage of three further axes and a rotation centre. Each construction takes the next
// stage index (1, 2, 3, ... per process, never reused); every command becomes one stage
// command record (42 bytes from controller version 1.3.2, 40 before), every query combines
// the three axes' states from the link's snapshot (or, from 1.3.0, the controller's own stage
// code). A refused move sends nothing. Command writes never raise and report no ADS failure.
//
// Threads: any thread may call; constructions on several threads get distinct stage indexes.
// No lock spans a check and the command that follows it.
//
// An axis of the stage that the status snapshot lacks (before the first status read, or beyond
// the axes of the controller that connected) reads as servo off: moves return NotReadyError
// and send nothing; Stop counts it as failing and still sends. No operation raises for it;
// only the direct reads of target positions raise AdsException when such a read fails.

#include "orvmotion/AxisComponents.h"
#include "orvmotion/Export.h"

// The process-wide link; its interface is internal to the library.
class AdsConnection;

namespace Orvane::Motion {

class ORVMOTION_API Axis3D {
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

    // A position or distance of the stage.
    struct Point3D {
        double x;  // X axis
        double y;  // Y axis
        double z;  // Z axis
    };

    // Ends the process (message and line end on standard output, exit status 1) for an axis
    // 0 or above the axis count ("Exception : argument out of range"), two equal axes
    // ("Exception : invalid argument") or when as many stages as axes were constructed
    // already ("Exception : invalid operation"). The sub-stage axes start as 0, 0, 0.
    Axis3D(unsigned long xAxis, unsigned int yAxis, unsigned long zAxis);

    // Copies all members, the stage index included.
    Axis3D(Axis3D const& other) = default;
    // Copies all members, the stage index included.
    Axis3D(Axis3D&& other) = default;
    // Copies all members, the stage index included; returns *this.
    Axis3D& operator=(Axis3D const& other);
    // Copies all members, the stage index included; returns *this.
    Axis3D& operator=(Axis3D&& other);

    // The object's own X, Y, Z axis numbers; follows SetStageNumber. No traffic.
    unsigned long* GetAxisNumber();

    // Stores the axes and returns NoError when all are 1 to the axis count, else keeps the
    // old ones and returns InvalidParameterError. Always sends code 9 with the axes in force.
    ErrorCode SetStageNumber(unsigned long xAxis, unsigned int yAxis, unsigned long zAxis);
    // As SetStageNumber for the sub-stage axes (0 allowed); always sends code 10 with the
    // sub-stage axes in force as the three values.
    ErrorCode SetSubStageNumber(unsigned long xAxis, unsigned int yAxis, unsigned long zAxis);
    // No checks; sends code 11 with the centre and returns NoError.
    ErrorCode SetRotationCenter(double x, double y, double z);

    // No state check: a value not greater than 0 returns InvalidParameterError and sends
    // nothing; otherwise sends code 6 with the value and returns NoError.
    ErrorCode SetSpeed(double speed);
    // As SetSpeed, with code 7.
    ErrorCode SetAccelRate(double accelRate);
    // As SetSpeed, with code 8.
    ErrorCode SetDecelRate(double decelRate);

    // Sends code 1 with the targets when the move check passes; returns the check's result
    // (a refusal sends nothing).
    ErrorCode MoveAbsolute(double x, double y, double z);
    // MoveAbsolute(target.x, target.y, target.z).
    ErrorCode MoveAbsolute(Point3D target);
    // As MoveAbsolute, with the motion parameters in the record. Below controller version
    // 1.3.2 writes "System Ver." + version + " does not support this method." to standard
    // output as a line, raises it as std::runtime_error and sends nothing.
    ErrorCode MoveAbsolute(double x, double y, double z, unsigned short motionParam1,
                           short motionParam2, short motionParam3);
    // The form above with the point's members.
    ErrorCode MoveAbsolute(Point3D target, unsigned short motionParam1, short motionParam2,
                           short motionParam3);
    // Checks the move to the actual positions plus the distances; when it passes sends code 2
    // with the distances. Returns the check's result.
    ErrorCode MoveRelative(double dx, double dy, double dz);
    // MoveRelative(distance.x, distance.y, distance.z).
    ErrorCode MoveRelative(Point3D distance);
    // As MoveRelative, with the motion parameters; raises the version error of the motion
    // parameter MoveAbsolute below 1.3.2.
    ErrorCode MoveRelative(double dx, double dy, double dz, unsigned short motionParam1,
                           short motionParam2, short motionParam3);
    // The form above with the point's members.
    ErrorCode MoveRelative(Point3D distance, unsigned short motionParam1, short motionParam2,
                           short motionParam3);

    // Always sends code 5; returns SensorError, AlarmError, NotReadyError (a servo off) or
    // NoError for the state found on any of the three axes.
    ErrorCode Stop();

    // From controller version 1.3.0 mapped from the controller's stage code, before derived
    // from the three axes' flags. Sends nothing.
    ErrorCode GetErrorCode();
    // From controller version 1.3.0 the controller's stage code unchanged, before derived
    // from the three axes' flags (StoppedMarked only with the stop mark on all). Sends
    // nothing.
    Status GetStatus();
    // True when any of the three axes is moving. Sends nothing.
    bool IsMoving();
    // Actual positions of the X, Y and Z axis. Sends nothing.
    Point3D GetActualPosition();
    // The stage's commanded targets, read directly from the controller; raises AdsException
    // on an ADS failure.
    Point3D GetTargetPosition();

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
