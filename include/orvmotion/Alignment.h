#pragma once

// One optical alignment unit of the controller (unit 1 or 2). An application sets the
// parameters of a search mode (single, flat, focus, two-channel rotation, MMF rotation,
// loop-back), starts and stops it, follows its state, reads the unit's two signal channels
// and fetches the profiles the controller recorded. The search runs in the controller; this
// class checks and carries the parameters. Parameter blocks are kept per unit and mode in one
// process-wide store shared by all objects of a unit.
//
// Threads: the object holds only its unit number and no lock; any thread may call. Every
// controller exchange is serialised by the link. A check and the command that follows it are
// not atomic together, so two threads that set or start searches on one unit must be
// serialised by the caller.

#include "orvmotion/Export.h"
#include "orvmotion/ProfileData.h"

namespace Orvane::Motion {

class ORVMOTION_API Alignment {
  public:
    // Result of the calls that can refuse; a refused call sends nothing (Stop always sends).
    enum ErrorCode : int {
        NoError = 0,                // accepted
        AxisError = 1,              // servo alarm or servo off on a search axis
        BusyError = 2,              // the unit is aligning
        InvalidParameterError = 3,  // a rule broken, or the controller reports a parameter state
    };

    // The controller's alignment status, passed through; 2 means a search is running.
    enum Status : int {
        Aligning = 2,  // a search is running
    };

    // The controller's aligning status (the phase of the search), passed through.
    enum AligningStatusCode : int {};

    // The kind of a recorded profile.
    enum ProfileDataType : int {
        FieldSearch = 0,     // the field search
        PeakSearchX = 1,     // the peak search along X
        PeakSearchY = 2,     // the peak search along Y
        PeakSearchZ = 3,     // the peak search along Z
        PeakSearchXCh2 = 4,  // the peak search along X of signal channel 2
        PeakSearchYCh2 = 5,  // the peak search along Y of signal channel 2
    };

    // One packet of a recorded profile: header values, packet index, point count, columns.
    using ProfileData = Orvane::Motion::ProfileData;

    // Search parameters. Members start at the values a default block carries; the meaning of
    // the opaque values belongs to the controller, the library only checks and carries them.
    // The single search: one search axis.
    struct SingleParameter {
        unsigned int subMode = 0;            // 0 to 2; passed to the controller
        unsigned int axisID = 0;             // search axis, 1 to the axis count
        unsigned int auxiliaryAxisID = 0;    // 0 = none; else <= axis count, not the search axis
        double angle = 0.0;                  // -45 to 45
        unsigned int powerMeterChannel = 1;  // 1 to the power-meter channel count
        unsigned int analogChannel = 1;      // 1 to the analog input count
        bool optionFlagA = false;            // passed to the controller
        bool optionFlagB = false;            // passed to the controller
        int powerMeterRange = -20;           // -60 to 20 in steps of 10
        double channelParamA = 0.1;          // 0 to 10
        double channelParamB = 25.0;         // 0 to 99.99
        double axisParamA = 500.0;           // > 0
        double axisParamC = 500.0;           // > 0
        double axisParamD = 25.0;            // > 0
        unsigned int axisParamE = 50;        // <= 1000
        double axisParamF = 0.0;             // 0 to 99.99
        double axisParamG = 0.5;             // >= 0
        unsigned int searchParamJ = 2;       // 1 to 99
        unsigned int searchParamK = 10;      // 1 to 99
    };

    // The flat search: X and Y search axes, one signal channel.
    struct FlatParameter {
        unsigned int xAxisID = 0;            // X search axis, 1 to the axis count
        unsigned int yAxisID = 0;            // Y search axis, 1 to the axis count
        unsigned int auxiliaryAxisID = 0;    // 0 = none; else <= axis count, not X or Y
        double angleX = 0.0;                 // -45 to 45
        double angleY = 0.0;                 // -45 to 45
        unsigned int powerMeterChannel = 1;  // 1 to the power-meter channel count
        unsigned int analogChannel = 1;      // 1 to the analog input count
        bool optionFlagA = false;            // passed to the controller
        bool optionFlagB = false;            // passed to the controller
        int powerMeterRange = -20;           // -60 to 20 in steps of 10
        double channelParamA = 0.1;          // 0 to 10
        double channelParamB = 25.0;         // 0 to 99.99
        double axisParamAX = 500.0;          // > 0
        double axisParamAY = 500.0;          // > 0
        double axisParamBX = 5.0;            // > 0
        double axisParamBY = 5.0;            // > 0
        double searchParamI = 0.0;           // >= 0
        double axisParamCX = 500.0;          // > 0
        double axisParamCY = 500.0;          // > 0
        double axisParamDX = 25.0;           // > 0
        double axisParamDY = 25.0;           // > 0
        unsigned int axisParamEX = 50;       // <= 1000
        unsigned int axisParamEY = 50;       // <= 1000
        double axisParamFX = 0.0;            // 0 to 99.99
        double axisParamFY = 0.0;            // 0 to 99.99
        double axisParamGX = 0.5;            // >= 0
        double axisParamGY = 0.5;            // >= 0
        unsigned int searchParamJ = 2;       // 1 to 99
        unsigned int searchParamK = 10;      // 1 to 99
    };

    // The focus search: X, Y and Z search axes, one signal channel.
    struct FocusParameter {
        unsigned int subMode = 0;            // 0 to 2; passed to the controller
        unsigned int xAxisID = 0;            // X search axis, 1 to the axis count
        unsigned int yAxisID = 0;            // Y search axis, 1 to the axis count
        unsigned int zAxisID = 0;            // Z search axis, 1 to the axis count
        unsigned int auxiliaryAxisID = 0;    // 0 = none; else <= axis count, not X or Y
        double angleX = 0.0;                 // -45 to 45
        double angleY = 0.0;                 // -45 to 45
        unsigned int powerMeterChannel = 1;  // 1 to the power-meter channel count
        unsigned int analogChannel = 1;      // 1 to the analog input count
        bool optionFlagA = false;            // passed to the controller
        bool optionFlagB = false;            // passed to the controller
        int powerMeterRange = -20;           // -60 to 20 in steps of 10
        double channelParamA = 0.1;          // 0 to 10
        double channelParamB = 25.0;         // 0 to 99.99
        double searchParamH = 25.0;          // 0 to 99.99
        double axisParamAX = 500.0;          // > 0
        double axisParamAY = 500.0;          // > 0
        double axisParamAZ = 500.0;          // > 0
        double axisParamBX = 5.0;            // > 0
        double axisParamBY = 5.0;            // > 0
        double axisParamBZ = 5.0;            // > 0
        double searchParamI = 0.0;           // >= 0
        double axisParamCX = 500.0;          // > 0
        double axisParamCY = 500.0;          // > 0
        double axisParamCZ = 500.0;          // > 0
        double axisParamDX = 25.0;           // > 0
        double axisParamDY = 25.0;           // > 0
        double axisParamDZ = 25.0;           // > 0
        unsigned int axisParamEX = 50;       // <= 1000
        unsigned int axisParamEY = 50;       // <= 1000
        unsigned int axisParamEZ = 50;       // <= 1000
        double axisParamFX = 0.0;            // 0 to 99.99
        double axisParamFY = 0.0;            // 0 to 99.99
        double axisParamFZ = 0.0;            // 0 to 99.99
        double axisParamGX = 0.5;            // >= 0
        double axisParamGY = 0.5;            // >= 0
        double axisParamGZ = 0.5;            // >= 0
        unsigned int searchParamJ = 2;       // 1 to 99
        unsigned int searchParamK = 10;      // 1 to 99
    };

    // The loop-back search: as the focus search without its sub-mode.
    struct LoopBackParameter {
        unsigned int xAxisID = 0;            // X search axis, 1 to the axis count
        unsigned int yAxisID = 0;            // Y search axis, 1 to the axis count
        unsigned int zAxisID = 0;            // Z search axis, 1 to the axis count
        unsigned int auxiliaryAxisID = 0;    // 0 = none; else <= axis count, not X or Y
        double angleX = 0.0;                 // -45 to 45
        double angleY = 0.0;                 // -45 to 45
        unsigned int powerMeterChannel = 1;  // 1 to the power-meter channel count
        unsigned int analogChannel = 1;      // 1 to the analog input count
        bool optionFlagA = false;            // passed to the controller
        bool optionFlagB = false;            // passed to the controller
        int powerMeterRange = -20;           // -60 to 20 in steps of 10
        double channelParamA = 0.1;          // 0 to 10
        double channelParamB = 25.0;         // 0 to 99.99
        double searchParamH = 25.0;          // 0 to 99.99
        double axisParamAX = 500.0;          // > 0
        double axisParamAY = 500.0;          // > 0
        double axisParamAZ = 500.0;          // > 0
        double axisParamBX = 5.0;            // > 0
        double axisParamBY = 5.0;            // > 0
        double axisParamBZ = 5.0;            // > 0
        double searchParamI = 0.0;           // >= 0
        double axisParamCX = 500.0;          // > 0
        double axisParamCY = 500.0;          // > 0
        double axisParamCZ = 500.0;          // > 0
        double axisParamDX = 25.0;           // > 0
        double axisParamDY = 25.0;           // > 0
        double axisParamDZ = 25.0;           // > 0
        unsigned int axisParamEX = 50;       // <= 1000
        unsigned int axisParamEY = 50;       // <= 1000
        unsigned int axisParamEZ = 50;       // <= 1000
        double axisParamFX = 0.0;            // 0 to 99.99
        double axisParamFY = 0.0;            // 0 to 99.99
        double axisParamFZ = 0.0;            // 0 to 99.99
        double axisParamGX = 0.5;            // >= 0
        double axisParamGY = 0.5;            // >= 0
        double axisParamGZ = 0.5;            // >= 0
        unsigned int searchParamJ = 2;       // 1 to 99
        unsigned int searchParamK = 10;      // 1 to 99
    };

    // The two-channel rotation: X and Y search axes, a rotation axis, two signal channels.
    struct TwoChRotationParameter {
        unsigned int xAxisID = 0;             // X search axis, 1 to the axis count
        unsigned int yAxisID = 0;             // Y search axis, 1 to the axis count
        unsigned int auxiliaryAxisID = 0;     // 0 = none; else <= axis count, not X or Y
        double angleX = 0.0;                  // -45 to 45
        double angleY = 0.0;                  // -45 to 45
        unsigned int rotationAxisID = 4;      // rotation axis, 1 to the axis count
        double rotationParamA = 1.0;          // > 0
        int rotationDirection = 1;            // 1 or -1
        double rotationParamB = 875.0;        // > 0
        unsigned int powerMeterChannel1 = 1;  // 1 to the power-meter channel count
        unsigned int powerMeterChannel2 = 2;  // as channel 1, and differs from it
        unsigned int analogChannel1 = 1;      // 1 to the analog input count
        unsigned int analogChannel2 = 2;      // 1 to the analog input count
        bool optionFlagA = false;             // passed to the controller
        bool optionFlagB = false;             // passed to the controller
        int powerMeterRange1 = -20;           // -60 to 20 in steps of 10
        int powerMeterRange2 = -20;           // -60 to 20 in steps of 10
        double channelParamA1 = 0.1;          // 0 to 10
        double channelParamA2 = 0.1;          // 0 to 10
        double channelParamB1 = 25.0;         // 0 to 99.99
        double channelParamB2 = 25.0;         // 0 to 99.99
        double axisParamAX = 500.0;           // > 0
        double axisParamAY = 500.0;           // > 0
        double axisParamBX = 5.0;             // > 0
        double axisParamBY = 5.0;             // > 0
        double searchParamI = 0.0;            // >= 0
        double axisParamCX = 500.0;           // > 0
        double axisParamCY = 500.0;           // > 0
        double axisParamDX = 25.0;            // > 0
        double axisParamDY = 25.0;            // > 0
        unsigned int axisParamEX = 50;        // <= 1000
        unsigned int axisParamEY = 50;        // <= 1000
        double axisParamFX = 0.0;             // 0 to 99.99
        double axisParamFY = 0.0;             // 0 to 99.99
        double axisParamGX = 0.5;             // >= 0
        double axisParamGY = 0.5;             // >= 0
        unsigned int searchParamJ = 2;        // 1 to 99
        unsigned int searchParamK = 10;       // 1 to 99
    };

    // The MMF rotation: the two-channel rotation with a second (MMF) axis.
    struct MMFRotationParameter {
        unsigned int xAxisID = 0;             // X search axis, 1 to the axis count
        unsigned int yAxisID = 0;             // Y search axis, 1 to the axis count
        unsigned int auxiliaryAxisID = 0;     // 0 = none; else <= axis count, not X or Y
        double angleX = 0.0;                  // -45 to 45
        double angleY = 0.0;                  // -45 to 45
        unsigned int rotationAxisID = 4;      // rotation axis, 1 to the axis count
        double rotationParamA = 1.0;          // > 0
        int rotationDirection = 1;            // 1 or -1
        double rotationParamB = 875.0;        // > 0
        unsigned int mmfAxisID = 5;           // MMF axis, 1 to the axis count
        double mmfParamA = 500.0;             // > 0
        double mmfParamB = 1000.0;            // not checked
        unsigned int powerMeterChannel1 = 1;  // 1 to the power-meter channel count
        unsigned int powerMeterChannel2 = 2;  // as channel 1, and differs from it
        unsigned int analogChannel1 = 1;      // 1 to the analog input count
        unsigned int analogChannel2 = 2;      // 1 to the analog input count
        bool optionFlagA = false;             // passed to the controller
        bool optionFlagB = false;             // passed to the controller
        int powerMeterRange1 = -20;           // -60 to 20 in steps of 10
        int powerMeterRange2 = -20;           // -60 to 20 in steps of 10
        double channelParamA1 = 0.1;          // 0 to 10
        double channelParamA2 = 0.1;          // 0 to 10
        double channelParamB1 = 25.0;         // 0 to 99.99
        double channelParamB2 = 25.0;         // 0 to 99.99
        double axisParamAX = 500.0;           // > 0
        double axisParamAY = 500.0;           // > 0
        double axisParamBX = 5.0;             // > 0
        double axisParamBY = 5.0;             // > 0
        double searchParamI = 0.0;            // >= 0
        double axisParamCX = 500.0;           // > 0
        double axisParamCY = 500.0;           // > 0
        double axisParamDX = 25.0;            // > 0
        double axisParamDY = 25.0;            // > 0
        unsigned int axisParamEX = 50;        // <= 1000
        unsigned int axisParamEY = 50;        // <= 1000
        double axisParamFX = 0.0;             // 0 to 99.99
        double axisParamFY = 0.0;             // 0 to 99.99
        double axisParamGX = 0.5;             // >= 0
        double axisParamGY = 0.5;             // >= 0
        unsigned int searchParamJ = 2;        // 1 to 99
        unsigned int searchParamK = 10;       // 1 to 99
    };

    // The rotation centre of a search. The stage axes must be 1 to the axis count and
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

    // Unit 1 or 2. Any other number writes "Exception : invalid operation" and a line end to
    // standard output and ends the process with exit status 1. No traffic.
    Alignment(unsigned long unitNumber);
    // Units 1 and 2 for the first two default constructions; a third ends the process as
    // above. No traffic.
    Alignment();
    // Names the same unit as `other`. No traffic.
    Alignment(const Alignment& other) = default;
    // Copies the unit number; returns *this. No traffic.
    Alignment& operator=(const Alignment& other);
    // Copies the unit number; returns *this. No traffic.
    Alignment& operator=(Alignment&& other);

    // Each set stores the block for its mode and as the unit's last set, sends it (always,
    // also when it breaks a rule), then returns NoError or InvalidParameterError. The
    // overload with a RotationCenter stores, checks and sends the centre as well.
    ErrorCode SetSingle(SingleParameter parameter);
    ErrorCode SetSingle(SingleParameter parameter, RotationCenter center);
    ErrorCode SetFlat(FlatParameter parameter);
    ErrorCode SetFlat(FlatParameter parameter, RotationCenter center);
    ErrorCode SetFocus(FocusParameter parameter);
    ErrorCode SetFocus(FocusParameter parameter, RotationCenter center);
    ErrorCode SetTwoChRotation(TwoChRotationParameter parameter);
    ErrorCode SetTwoChRotation(TwoChRotationParameter parameter, RotationCenter center);
    ErrorCode SetMMFRotation(MMFRotationParameter parameter);
    ErrorCode SetMMFRotation(MMFRotationParameter parameter, RotationCenter center);
    // As the sets above, on controllers from 1.3.0; older ones get "System Ver.<version> does
    // not support this method." written to standard output as a line and raised as
    // std::exception, before anything is stored or sent.
    ErrorCode SetLoopBack(LoopBackParameter parameter);
    ErrorCode SetLoopBack(LoopBackParameter parameter, RotationCenter center);

    // Each start sends its start command only when the block last set for its mode passes
    // the rules (else InvalidParameterError) and the unit is not aligning (else BusyError).
    ErrorCode StartSingle();
    ErrorCode StartFlat();
    ErrorCode StartFocus();
    ErrorCode StartTwoChRotation();
    ErrorCode StartMMFRotation();
    // As the starts above, with the version refusal of SetLoopBack.
    ErrorCode StartLoopBack();
    // Always sends the stop with the unit's last set block; returns AxisError when a search
    // axis has a servo alarm or its servo off, InvalidParameterError when none is known.
    ErrorCode Stop();

    // The unit's status from the status snapshot; raises no ADS error.
    Status GetStatus();
    // The status mapped: 2 BusyError; 3 to 7, 11, 12 InvalidParameterError; 9, 10 AxisError;
    // anything else NoError.
    ErrorCode GetErrorCode();
    // The unit's aligning status from the status snapshot; raises no ADS error.
    AligningStatusCode GetAligningStatus();
    // The axis the controller names for the unit's error, from the status snapshot.
    unsigned long GetErrorAxisID();

    // Optical power of signal channel 1 or 2 (below 1.3.3: of the unit record the selector
    // names). Raises "Exception : argument out of range" for another selector. No ADS error.
    double GetPower(unsigned long channel);
    // Voltage of signal channel 1 or 2 (1.3.1 and 1.3.2: of the analog input the selector
    // names). Raises "Exception : argument out of range" for a selector it cannot map.
    double GetVoltage(unsigned long channel);
    // Measurement wavelength of signal channel 1 or 2 (below 1.3.3: of the power-meter channel
    // the selector names). Raises as GetVoltage, and AdsException when the read fails.
    double GetMeasurementWaveLength(unsigned long channel);
    // Sends the wavelength for signal channel 1 or 2; InvalidParameterError (nothing sent)
    // for another selector or when the unit's last block has no valid power-meter channel.
    ErrorCode SetMeasurementWaveLength(unsigned long channel, double waveLength);

    // One packet (1-based) of the profile of `type`; a packet past the last gives the header
    // and no data. Raises AdsException when a read fails.
    ProfileData RequestProfileData(ProfileDataType type, unsigned long packetIndex);
    // As RequestProfileData(type, packetIndex); the bool is accepted and not used.
    ProfileData RequestProfileData(ProfileDataType type, unsigned long packetIndex, bool);
    // Number of packets of the profile of `type`; raises AdsException when the read fails.
    unsigned long GetProfilePacketSumIndex(ProfileDataType type);

  private:
    unsigned int unitNumber_ = 0;
};

}  // namespace Orvane::Motion
