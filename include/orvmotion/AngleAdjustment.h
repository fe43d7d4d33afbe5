#pragma once

// One angle-adjustment unit of the controller. The unit works with one mandatory axis (Z)
// and up to two tilt axes (Tx, Ty) and records a profile along each; the library only
// checks and carries the parameters, starts and stops the unit, answers its state from the
// status snapshot and fetches the recorded profiles. The object holds only its unit number;
// the parameters last set live in a process-wide store shared by all objects of the unit.
// Every call but construction and assignment needs a controller of version 1.3.0 or later:
// below it the call writes "System Ver." + version + " does not support this method." to
// standard output as a line, raises it as std::exception, and stores, reads and
// sends nothing.
//
// Threads: any thread may call; the store and the link are thread-safe, but no lock spans a
// state check and the command that follows it, so calls on one unit from several threads
// must be serialised by the application.

#include "orvmotion/Export.h"
#include "orvmotion/ProfileData.h"

namespace Orvane::Motion {

class ORVMOTION_API AngleAdjustment {
  public:
    // Result of the calls that can refuse; a refused call sends nothing (Stop always sends).
    enum ErrorCode {
        NoError = 0,
        AxisError = 1,              // Stop: an axis has its servo alarm set or its servo off
        BusyError = 2,              // Start: an adjustment is running
        InvalidParameterError = 3,  // the parameters break a rule
    };

    // The controller's 16-bit status, zero-extended; only Adjusting has a fixed meaning.
    enum Status : int {
        Adjusting = 2,  // an adjustment is running
    };

    // The controller's 16-bit adjusting status code, zero-extended; passed through unchanged.
    enum AdjustingStatusCode : int {};

    // The kind of a recorded profile: the axis it was recorded along.
    enum ProfileDataType : int {
        AngleAdjustmentZ = 0,   // along the Z axis
        AngleAdjustmentTx = 1,  // along the Tx axis
        AngleAdjustmentTy = 2,  // along the Ty axis
    };

    // One packet of a recorded profile: header values, packet index, point count, columns.
    using ProfileData = Orvane::Motion::ProfileData;

    // The controller's adjustment values; members start at the library's defaults. Tx or Ty
    // axis 0 leaves that tilt axis out, and its rules with it.
    struct AngleAdjustParameter {
        double adjustParamA = 10.0;            // not checked
        unsigned short analogChannel = 0;      // 1-based analog input, 1 to the input count
        double analogParam = 0.01;             // -5.0 to 20.0
        unsigned short digitalOutputPort = 0;  // 1-based digital output; 0 = none
        bool optionFlagA = false;              // passed to the controller
        bool optionFlagB = false;              // passed to the controller
        double adjustParamB = 0.0;             // not checked
        unsigned short zAxisID = 0;            // 1 to the axis count
        double zParamA = 1000.0;               // not checked
        double zParamB = 500.0;                // > 0
        unsigned int zParamC = 50;             // <= 1000
        unsigned int zParamD = 50;             // not checked
        double zParamE = 100.0;                // >= 0
        unsigned short txAxisID = 4;           // <= the axis count; 0 = not used
        unsigned short tyAxisID = 5;           // <= the axis count; 0 = not used
        double tiltParamATx = 4.0;             // > 0 when Tx is used
        double tiltParamATy = 4.0;             // > 0 when Ty is used
        double tiltParamBTx = 0.5;             // > 0 when Tx is used
        double tiltParamBTy = 0.5;             // > 0 when Ty is used
        unsigned int tiltParamCTx = 50;        // <= 1000 when Tx is used
        unsigned int tiltParamCTy = 50;        // <= 1000 when Ty is used
        unsigned int tiltParamDTx = 50;        // not checked
        unsigned int tiltParamDTy = 50;        // not checked
        unsigned short tiltParamETx = 2;       // 1 to 99 when Tx is used
        unsigned short tiltParamETy = 2;       // 1 to 99 when Ty is used
        double tiltParamFTx = 0.05;            // >= 0 when Tx is used
        double tiltParamFTy = 0.05;            // >= 0 when Ty is used
        unsigned short tiltParamG = 2;         // 1 to 99 when a tilt axis is used
        unsigned short tiltParamH = 5;         // 1 to 99 when a tilt axis is used
    };

    // Stage axes and centre of the rotation. The stage axes must be 1 to the axis count and
    // distinct; a non-zero sub-stage axis must differ from every other axis named here.
    struct RotationCenter {
        unsigned int stageAxisID1 = 0;     // first stage axis
        unsigned int stageAxisID2 = 0;     // second stage axis
        unsigned int stageAxisID3 = 0;     // third stage axis
        unsigned int subStageAxisID1 = 0;  // first sub-stage axis; 0 = none
        unsigned int subStageAxisID2 = 0;  // second sub-stage axis; 0 = none
        unsigned int subStageAxisID3 = 0;  // third sub-stage axis; 0 = none
        double centerX = 0.0;              // first centre value
        double centerY = 0.0;              // second centre value
        double centerZ = 0.0;              // third centre value
    };

    // Unit 0, a unit above the controller's angle-adjustment unit count, or a controller
    // without digital outputs: writes "Exception : invalid operation" and a line end to
    // standard output and ends the process with exit status 1. No traffic.
    AngleAdjustment(unsigned long unitNumber);
    // Names the same unit as `other`. No traffic.
    AngleAdjustment(const AngleAdjustment& other) = default;
    // Names the same unit as `other`. No traffic.
    AngleAdjustment(AngleAdjustment&& other) = default;
    // Copies the unit number; returns *this. No traffic.
    AngleAdjustment& operator=(const AngleAdjustment& other);
    // Copies the unit number; returns *this. No traffic.
    AngleAdjustment& operator=(AngleAdjustment&& other);

    // Stores the parameters for the unit (no rotation centre) and sends them (command 1),
    // then returns the rule check: they are stored and sent even when they break a rule.
    ErrorCode SetParameter(AngleAdjustParameter parameter);
    // As SetParameter(parameter), with the rotation centre stored, checked and sent as well.
    ErrorCode SetParameter(AngleAdjustParameter parameter, RotationCenter rotationCenter);

    // Sends the stored parameters with command 2 when they pass the rules (else
    // InvalidParameterError) and the unit is not adjusting (else BusyError).
    ErrorCode Start();
    // Always sends the stored parameters with command 3; returns AxisError when the Z, Tx or
    // Ty axis is in servo alarm or servo off (an unused tilt axis counts as Z).
    ErrorCode Stop();

    // The unit's status from the status snapshot; raises no ADS error. Like the two calls
    // below, raises "Exception : argument out of range" for a unit the controller lacks.
    Status GetStatus();
    // The unit's adjusting status code from the status snapshot; raises no ADS error.
    AdjustingStatusCode GetAdjustingStatus();
    // The axis the controller names for the unit's error, from the status snapshot.
    unsigned long GetErrorAxisID();

    // One packet (1-based) of the profile of `type`; a packet past the last gives the header
    // and no data. Raises AdsException when a read fails.
    ProfileData RequestProfileData(ProfileDataType type, unsigned long packetIndex);
    // Number of packets of the profile of `type`; raises AdsException when the read fails.
    unsigned long GetProfilePacketSumIndex(ProfileDataType type);

  private:
    unsigned int unitNumber_;
};

}  // namespace Orvane::Motion
