#pragma once

// The controller's profile scan: it moves the first scan axis over a range and records up
// to two analog inputs with the positions of up to three axes. A process has one Profile
// (profile number 1); a second construction ends the process. Parameters live in one
// process-wide store.
//
// Threads: any thread may call; no lock spans a state check and the command that follows
// it, so calls from several threads must be serialised by the application.

#include "orvmotion/Export.h"
#include "orvmotion/ProfileData.h"

namespace Orvane::Motion {

class ORVMOTION_API Profile {
  public:
    enum ErrorCode {
        NoError = 0,
        AxisError = 1,  // Start: a scan axis is not ready; Stop: servo alarm or servo off
        BusyError = 2,  // Start: a scan is running
        InvalidParameterError = 3,
    };

    // The controller's 16-bit profile status, zero-extended; only Scanning has a meaning.
    enum Status : int { Scanning = 2 };

    using ProfileData = Orvane::Motion::ProfileData;

    // The controller's scan values; every member starts at 0.
    struct ProfileParameter {
        unsigned short axisID1 = 0;         // first scan axis; 0 = none
        unsigned short axisID2 = 0;         // 0 = not used
        unsigned short axisID3 = 0;         // 0 = not used
        unsigned short analogChannel1 = 0;  // 1 to the analog input count
        unsigned short analogChannel2 = 0;  // 0 = not used
        double profileParamA = 0.0;         // >= 0
        double profileParamB = 0.0;         // >= 0
        double profileParamC = 0.0;         // >= 0
        double profileParamD = 0.0;         // > 0
        double profileParamE = 0.0;         // > 0
        double profileParamF = 0.0;         // > 0
        unsigned int profileParamG = 0;
    };

    // Stage axes and centre of the scan; sub-stage axes 0 = none.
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

    // The first Profile of the process gets number 1. Any later construction (even after
    // the first is gone) writes "Exception : invalid operation" and a line end to standard
    // output and ends the process with exit status 1.
    Profile();
    Profile(const Profile&) = default;
    Profile(Profile&&) = default;
    Profile& operator=(const Profile& other);
    Profile& operator=(Profile&& other);

    // Store and send the parameters (command 1), then report the rule check; they are
    // stored and sent even when they break a rule.
    ErrorCode SetProfile(ProfileParameter parameter);
    ErrorCode SetProfile(ProfileParameter parameter, RotationCenter rotationCenter);

    // Sends command 2 when the stored parameters pass the rules, every scan axis is ready
    // (servo on, no alarm, no limit, standing) and no scan runs; else the error, no send.
    ErrorCode Start();
    // Always sends command 3; AxisError when a scan axis is in servo alarm or servo off.
    ErrorCode Stop();

    // From the status snapshot; no ADS error is raised.
    Status GetProfileStatus();

    // Packets of the recording; raise AdsException when a read fails. Packet 0 gives an
    // all-zero record without traffic; the bool is accepted and not used.
    unsigned long GetProfilePacketSumIndex();
    ProfileData RequestProfileData(unsigned long packetIndex);
    ProfileData RequestProfileData(unsigned long packetIndex, bool);

  private:
    unsigned int profileNumber_;
};

}  // namespace Orvane::Motion
