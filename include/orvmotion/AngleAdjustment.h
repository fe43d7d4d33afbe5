#pragma once

// One angle-adjustment unit of the controller: the unit brings its Z axis to contact while
// watching an analog input, then tilts Tx and Ty for the best signal, recording a profile
// along each axis. The object holds only its unit number; parameters live in a process-wide
// store shared by all objects of the same unit. Every call but construction and assignment
// needs a controller of version 1.3.0 or later.
//
// Threads: any thread may call; the store and the link are thread-safe, but no lock spans a
// state check and the command that follows it, so calls on one unit from several threads
// must be serialised by the application.

#include "orvmotion/Export.h"
#include "orvmotion/ProfileData.h"

namespace Orvane::Motion {

class ORVMOTION_API AngleAdjustment {
  public:
    enum ErrorCode {
        NoError = 0,
        AxisError = 1,              // Stop: an axis has its servo alarm set or its servo off
        BusyError = 2,              // Start: an adjustment is running
        InvalidParameterError = 3,  // the stored parameters break a rule
    };

    // The controller's 16-bit status, zero-extended; only Adjusting has a fixed meaning.
    enum Status : int { Adjusting = 2 };

    // The controller's 16-bit adjusting status code (the phase), zero-extended.
    enum AdjustingStatusCode : int {};

    enum ProfileDataType : int {
        AngleAdjustmentZ = 0,
        AngleAdjustmentTx = 1,
        AngleAdjustmentTy = 2,
    };

    using ProfileData = Orvane::Motion::ProfileData;

    // The controller's adjustment values; members start at the library's defaults. Tx or Ty
    // axis 0 leaves that tilt axis out, and its rules with it.
    struct AngleAdjustParameter {
        double adjustParamA = 10.0;
        unsigned short analogChannel = 0;      // 1-based analog input
        double analogParam = 0.01;             // -5.0 to 20.0
        unsigned short digitalOutputPort = 0;  // 1-based; 0 = none
        bool optionFlagA = false;
        bool optionFlagB = false;
        double adjustParamB = 0.0;
        unsigned short zAxisID = 0;  // 1 to the axis count
        double zParamA = 1000.0;
        double zParamB = 500.0;     // > 0
        unsigned int zParamC = 50;  // <= 1000
        unsigned int zParamD = 50;
        double zParamE = 100.0;       // >= 0
        unsigned short txAxisID = 4;  // 0 = not used
        unsigned short tyAxisID = 5;  // 0 = not used
        double tiltParamATx = 4.0;    // > 0
        double tiltParamATy = 4.0;
        double tiltParamBTx = 0.5;  // > 0
        double tiltParamBTy = 0.5;
        unsigned int tiltParamCTx = 50;  // <= 1000
        unsigned int tiltParamCTy = 50;
        unsigned int tiltParamDTx = 50;
        unsigned int tiltParamDTy = 50;
        unsigned short tiltParamETx = 2;  // 1 to 99
        unsigned short tiltParamETy = 2;
        double tiltParamFTx = 0.05;  // >= 0
        double tiltParamFTy = 0.05;
        unsigned short tiltParamG = 2;  // 1 to 99 when a tilt axis is used
        unsigned short tiltParamH = 5;  // 1 to 99 when a tilt axis is used
    };

    // Stage axes and centre the controller tilts about; sub-stage axes 0 = none.
    struct RotationCenter {
        unsigned int stageAxisID1 = 0;
        unsigned int stageAxisID2 = 0;
        unsigned int stageAxisID3 = 0;
        unsigned int subStageAxisID1 = 0;
        unsigned int subStageAxisID2 = 0;
        unsigned int subStageAxisID3 = 0;
        double centerX = 0.0;
        double centerY = 0.0;
        double centerZ = 0.0;
    };

    // Unit 0, a unit above the controller's angle-adjustment unit count, or a controller
    // without digital outputs: writes "Exception : invalid operation" and a line end to
    // standard output and ends the process with exit status 1.
    AngleAdjustment(unsigned long unitNumber);
    AngleAdjustment(const AngleAdjustment&) = default;
    AngleAdjustment(AngleAdjustment&&) = default;
    AngleAdjustment& operator=(const AngleAdjustment& other);
    AngleAdjustment& operator=(AngleAdjustment&& other);

    // Store the parameters for the unit and send them (command 1), then report the rule
    // check: the parameters are stored and sent even when they break a rule.
    ErrorCode SetParameter(AngleAdjustParameter parameter);
    ErrorCode SetParameter(AngleAdjustParameter parameter, RotationCenter rotationCenter);

    // Sends the stored parameters with command 2 when they pass the rules (else
    // InvalidParameterError) and the unit is not adjusting (else BusyError).
    ErrorCode Start();
    // Always sends command 3; AxisError when an axis of the stored parameters is in servo
    // alarm or servo off.
    ErrorCode Stop();

    // From the status snapshot; no ADS error is raised.
    Status GetStatus();
    AdjustingStatusCode GetAdjustingStatus();
    unsigned long GetErrorAxisID();

    // One packet (1-based) of a recorded profile; raises AdsException when a read fails.
    ProfileData RequestProfileData(ProfileDataType type, unsigned long packetIndex);
    unsigned long GetProfilePacketSumIndex(ProfileDataType type);

    // Each call above, below controller version 1.3.0, writes "System Ver." + version +
    // " does not support this method." (no line end) to standard output and raises it as
    // std::exception; nothing is stored, read or sent then.

  private:
    unsigned int unitNumber_;
};

}  // namespace Orvane::Motion
