#pragma once

// One optical alignment unit of the controller (unit 1 or 2). An application sets the
// parameters of a search mode (single, flat, focus, two-channel rotation, MMF rotation,
// loop-back), starts and stops it, follows its state, reads the signal channels and fetches
// the profiles the controller recorded. The search runs in the controller; this class checks
// and carries the parameters. Parameter blocks are kept per unit and mode in one
// process-wide store shared by all objects of a unit.
//
// Threads: the object holds only its unit number and no lock. Every controller exchange is
// serialised by the link. A check and the command that follows it are not atomic together,
// so two threads that set or start searches on one unit must be serialised by the caller.

#include "orvmotion/Export.h"
#include "orvmotion/ProfileData.h"

namespace Orvane::Motion {

class ORVMOTION_API Alignment {
  public:
    enum ErrorCode : int {
        NoError = 0,
        AxisError = 1,              // servo alarm or servo off on a search axis
        BusyError = 2,              // the unit is aligning
        InvalidParameterError = 3,  // a rule broken, or the controller reports a parameter state
    };

    // The controller's alignment status, passed through; 2 means a search is running.
    enum Status : int {
        Aligning = 2,
    };

    // The controller's aligning status (the phase of the search), passed through.
    enum AligningStatusCode : int {};

    enum ProfileDataType : int {
        FieldSearch = 0,
        PeakSearchX = 1,
        PeakSearchY = 2,
        PeakSearchZ = 3,
        PeakSearchXCh2 = 4,
        PeakSearchYCh2 = 5,
    };

    using ProfileData = Orvane::Motion::ProfileData;

    // Search parameters. Members start at the values a default block carries; the meaning
    // of the opaque values belongs to the controller.
    struct SingleParameter {
        unsigned int subMode = 0;
        unsigned int axisID = 0;
        unsigned int auxiliaryAxisID = 0;
        double angle = 0.0;
        unsigned int powerMeterChannel = 1;
        unsigned int analogChannel = 1;
        bool optionFlagA = false;
        bool optionFlagB = false;
        int powerMeterRange = -20;
        double channelParamA = 0.1;
        double channelParamB = 25.0;
        double axisParamA = 500.0;
        double axisParamC = 500.0;
        double axisParamD = 25.0;
        unsigned int axisParamE = 50;
        double axisParamF = 0.0;
        double axisParamG = 0.5;
        unsigned int searchParamJ = 2;
        unsigned int searchParamK = 10;
    };

    struct FlatParameter {
        unsigned int xAxisID = 0;
        unsigned int yAxisID = 0;
        unsigned int auxiliaryAxisID = 0;
        double angleX = 0.0;
        double angleY = 0.0;
        unsigned int powerMeterChannel = 1;
        unsigned int analogChannel = 1;
        bool optionFlagA = false;
        bool optionFlagB = false;
        int powerMeterRange = -20;
        double channelParamA = 0.1;
        double channelParamB = 25.0;
        double axisParamAX = 500.0;
        double axisParamAY = 500.0;
        double axisParamBX = 5.0;
        double axisParamBY = 5.0;
        double searchParamI = 0.0;
        double axisParamCX = 500.0;
        double axisParamCY = 500.0;
        double axisParamDX = 25.0;
        double axisParamDY = 25.0;
        unsigned int axisParamEX = 50;
        unsigned int axisParamEY = 50;
        double axisParamFX = 0.0;
        double axisParamFY = 0.0;
        double axisParamGX = 0.5;
        double axisParamGY = 0.5;
        unsigned int searchParamJ = 2;
        unsigned int searchParamK = 10;
    };

    struct FocusParameter {
        unsigned int subMode = 0;
        unsigned int xAxisID = 0;
        unsigned int yAxisID = 0;
        unsigned int zAxisID = 0;
        unsigned int auxiliaryAxisID = 0;
        double angleX = 0.0;
        double angleY = 0.0;
        unsigned int powerMeterChannel = 1;
        unsigned int analogChannel = 1;
        bool optionFlagA = false;
        bool optionFlagB = false;
        int powerMeterRange = -20;
        double channelParamA = 0.1;
        double channelParamB = 25.0;
        double searchParamH = 25.0;
        double axisParamAX = 500.0;
        double axisParamAY = 500.0;
        double axisParamAZ = 500.0;
        double axisParamBX = 5.0;
        double axisParamBY = 5.0;
        double axisParamBZ = 5.0;
        double searchParamI = 0.0;
        double axisParamCX = 500.0;
        double axisParamCY = 500.0;
        double axisParamCZ = 500.0;
        double axisParamDX = 25.0;
        double axisParamDY = 25.0;
        double axisParamDZ = 25.0;
        unsigned int axisParamEX = 50;
        unsigned int axisParamEY = 50;
        unsigned int axisParamEZ = 50;
        double axisParamFX = 0.0;
        double axisParamFY = 0.0;
        double axisParamFZ = 0.0;
        double axisParamGX = 0.5;
        double axisParamGY = 0.5;
        double axisParamGZ = 0.5;
        unsigned int searchParamJ = 2;
        unsigned int searchParamK = 10;
    };

    struct LoopBackParameter {
        unsigned int xAxisID = 0;
        unsigned int yAxisID = 0;
        unsigned int zAxisID = 0;
        unsigned int auxiliaryAxisID = 0;
        double angleX = 0.0;
        double angleY = 0.0;
        unsigned int powerMeterChannel = 1;
        unsigned int analogChannel = 1;
        bool optionFlagA = false;
        bool optionFlagB = false;
        int powerMeterRange = -20;
        double channelParamA = 0.1;
        double channelParamB = 25.0;
        double searchParamH = 25.0;
        double axisParamAX = 500.0;
        double axisParamAY = 500.0;
        double axisParamAZ = 500.0;
        double axisParamBX = 5.0;
        double axisParamBY = 5.0;
        double axisParamBZ = 5.0;
        double searchParamI = 0.0;
        double axisParamCX = 500.0;
        double axisParamCY = 500.0;
        double axisParamCZ = 500.0;
        double axisParamDX = 25.0;
        double axisParamDY = 25.0;
        double axisParamDZ = 25.0;
        unsigned int axisParamEX = 50;
        unsigned int axisParamEY = 50;
        unsigned int axisParamEZ = 50;
        double axisParamFX = 0.0;
        double axisParamFY = 0.0;
        double axisParamFZ = 0.0;
        double axisParamGX = 0.5;
        double axisParamGY = 0.5;
        double axisParamGZ = 0.5;
        unsigned int searchParamJ = 2;
        unsigned int searchParamK = 10;
    };

    struct TwoChRotationParameter {
        unsigned int xAxisID = 0;
        unsigned int yAxisID = 0;
        unsigned int auxiliaryAxisID = 0;
        double angleX = 0.0;
        double angleY = 0.0;
        unsigned int rotationAxisID = 4;
        double rotationParamA = 1.0;
        int rotationDirection = 1;
        double rotationParamB = 875.0;
        unsigned int powerMeterChannel1 = 1;
        unsigned int powerMeterChannel2 = 2;
        unsigned int analogChannel1 = 1;
        unsigned int analogChannel2 = 2;
        bool optionFlagA = false;
        bool optionFlagB = false;
        int powerMeterRange1 = -20;
        int powerMeterRange2 = -20;
        double channelParamA1 = 0.1;
        double channelParamA2 = 0.1;
        double channelParamB1 = 25.0;
        double channelParamB2 = 25.0;
        double axisParamAX = 500.0;
        double axisParamAY = 500.0;
        double axisParamBX = 5.0;
        double axisParamBY = 5.0;
        double searchParamI = 0.0;
        double axisParamCX = 500.0;
        double axisParamCY = 500.0;
        double axisParamDX = 25.0;
        double axisParamDY = 25.0;
        unsigned int axisParamEX = 50;
        unsigned int axisParamEY = 50;
        double axisParamFX = 0.0;
        double axisParamFY = 0.0;
        double axisParamGX = 0.5;
        double axisParamGY = 0.5;
        unsigned int searchParamJ = 2;
        unsigned int searchParamK = 10;
    };

    struct MMFRotationParameter {
        unsigned int xAxisID = 0;
        unsigned int yAxisID = 0;
        unsigned int auxiliaryAxisID = 0;
        double angleX = 0.0;
        double angleY = 0.0;
        unsigned int rotationAxisID = 4;
        double rotationParamA = 1.0;
        int rotationDirection = 1;
        double rotationParamB = 875.0;
        unsigned int mmfAxisID = 5;
        double mmfParamA = 500.0;
        double mmfParamB = 1000.0;
        unsigned int powerMeterChannel1 = 1;
        unsigned int powerMeterChannel2 = 2;
        unsigned int analogChannel1 = 1;
        unsigned int analogChannel2 = 2;
        bool optionFlagA = false;
        bool optionFlagB = false;
        int powerMeterRange1 = -20;
        int powerMeterRange2 = -20;
        double channelParamA1 = 0.1;
        double channelParamA2 = 0.1;
        double channelParamB1 = 25.0;
        double channelParamB2 = 25.0;
        double axisParamAX = 500.0;
        double axisParamAY = 500.0;
        double axisParamBX = 5.0;
        double axisParamBY = 5.0;
        double searchParamI = 0.0;
        double axisParamCX = 500.0;
        double axisParamCY = 500.0;
        double axisParamDX = 25.0;
        double axisParamDY = 25.0;
        unsigned int axisParamEX = 50;
        unsigned int axisParamEY = 50;
        double axisParamFX = 0.0;
        double axisParamFY = 0.0;
        double axisParamGX = 0.5;
        double axisParamGY = 0.5;
        unsigned int searchParamJ = 2;
        unsigned int searchParamK = 10;
    };

    // The rotation centre of a search: three stage axes, up to three sub-stage axes (0 =
    // none) and the centre's coordinates.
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

    // Unit 1 or 2. Any other number prints "Exception : invalid operation" and a line end
    // and ends the process with exit status 1.
    explicit Alignment(unsigned long unitNumber);
    // Units 1 and 2 for the first two default constructions; a third ends the process as
    // above.
    Alignment();
    Alignment(const Alignment&) = default;
    Alignment& operator=(const Alignment& other);
    Alignment& operator=(Alignment&& other);

    // Each set stores the block for its mode and as the unit's last set, sends it (always),
    // and then returns NoError or InvalidParameterError from the rule check.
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
    // Controllers from 1.3.0; older ones print and raise "System Ver.<version> does not
    // support this method." before anything is stored or sent.
    ErrorCode SetLoopBack(LoopBackParameter parameter);
    ErrorCode SetLoopBack(LoopBackParameter parameter, RotationCenter center);

    // Each start checks the block last set for its mode (InvalidParameterError) and the busy
    // state (BusyError); only when both pass is the start command sent.
    ErrorCode StartSingle();
    ErrorCode StartFlat();
    ErrorCode StartFocus();
    ErrorCode StartTwoChRotation();
    ErrorCode StartMMFRotation();
    ErrorCode StartLoopBack();  // version gate as SetLoopBack
    // Always sends the stop with the unit's last set block; reports whether its search axes
    // were sound (AxisError for an alarm or servo off, InvalidParameterError when unknown).
    ErrorCode Stop();

    // State from the status snapshot (refreshed when older than the poll period).
    Status GetStatus();
    ErrorCode GetErrorCode();
    AligningStatusCode GetAligningStatus();
    unsigned long GetErrorAxisID();

    // Signal channel 1 or 2 of the unit. Raise std::exception "Exception : argument out of
    // range" for a selector the controller's records do not cover; power and wavelength
    // reads raise AdsException when the controller cannot be read.
    double GetPower(unsigned long channel);
    double GetVoltage(unsigned long channel);
    double GetMeasurementWaveLength(unsigned long channel);
    // Sends the wavelength for signal channel 1 or 2; InvalidParameterError (nothing sent)
    // for another selector or when the unit's last block has no valid power-meter channel.
    ErrorCode SetMeasurementWaveLength(unsigned long channel, double waveLength);

    // A packet (1-based) of a recorded profile; raises AdsException when a read fails. The
    // bool is accepted and not used.
    ProfileData RequestProfileData(ProfileDataType type, unsigned long packetIndex);
    ProfileData RequestProfileData(ProfileDataType type, unsigned long packetIndex, bool);
    // Packets in the recording of `type`; raises AdsException when the header read fails.
    unsigned long GetProfilePacketSumIndex(ProfileDataType type);

  private:
    unsigned long unitNumber_ = 0;
};

}  // namespace Orvane::Motion
