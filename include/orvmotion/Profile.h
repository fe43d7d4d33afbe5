#pragma once

// The controller's profile scan: the controller scans with up to three axes and up to two
// analog input channels and records a profile, which the application fetches afterwards.
// The library only checks and carries the parameters, starts and stops the scan, answers
// its status from the status snapshot and fetches the recording. A process has one Profile
// (profile number 1); a second construction ends the process. The parameters last set live
// in one process-wide store. No call needs a particular controller version.
//
// Threads: any thread may call; the store and the link are thread-safe, but no lock spans a
// state check and the command that follows it, so calls from several threads must be
// serialised by the application.

#include "orvmotion/Export.h"
#include "orvmotion/ProfileData.h"

namespace Orvane::Motion {

class ORVMOTION_API Profile {
  public:
    // Result of the calls that can refuse; a refused call sends nothing (Stop always sends).
    enum ErrorCode {
        NoError = 0,
        AxisError = 1,  // Start: a scan axis is not ready; Stop: servo alarm or servo off
        BusyError = 2,  // Start: a scan is running
        InvalidParameterError = 3,  // the parameters break a rule
    };

    // The controller's 16-bit profile status, zero-extended; only Scanning has a meaning.
    enum Status : int {
        Scanning = 2,  // a scan is running
    };

    // One packet of the recorded profile: header values, packet index, point count, columns.
    using ProfileData = Orvane::Motion::ProfileData;

    // The controller's scan values; every member starts at 0. No scan axis is required.
    struct ProfileParameter {
        unsigned short axisID1 = 0;         // first scan axis, <= the axis count; 0 = none
        unsigned short axisID2 = 0;         // <= the axis count; 0 = not used
        unsigned short axisID3 = 0;         // <= the axis count; 0 = not used
        unsigned short analogChannel1 = 0;  // 1 to the analog input count
        unsigned short analogChannel2 = 0;  // <= the analog input count; 0 = not used
        double profileParamA = 0.0;         // >= 0
        double profileParamB = 0.0;         // >= 0
        double profileParamC = 0.0;         // >= 0
        double profileParamD = 0.0;         // > 0
        double profileParamE = 0.0;         // > 0
        double profileParamF = 0.0;         // > 0
        unsigned int profileParamG = 0;     // not checked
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

    // The first Profile of the process gets number 1. Any later construction (even after
    // the first is gone) writes "Exception : invalid operation" and a line end to standard
    // output and ends the process with exit status 1. No traffic.
    Profile();
    // Names the same profile as `other`; not a construction that counts. No traffic.
    Profile(const Profile& other) = default;
    // Names the same profile as `other`; not a construction that counts. No traffic.
    Profile(Profile&& other) = default;
    // Copies the profile number; returns *this. No traffic.
    Profile& operator=(const Profile& other);
    // Copies the profile number; returns *this. No traffic.
    Profile& operator=(Profile&& other);

    // Stores the parameters (no rotation centre) and sends them (command 1), then returns
    // the rule check: they are stored and sent even when they break a rule.
    ErrorCode SetProfile(ProfileParameter parameter);
    // As SetProfile(parameter), with the rotation centre stored, checked and sent as well.
    ErrorCode SetProfile(ProfileParameter parameter, RotationCenter rotationCenter);

    // Sends the stored parameters with command 2 when they pass the rules, every scan axis
    // is ready (servo on, no alarm, no limit, standing) and no scan runs; else the error.
    ErrorCode Start();
    // Always sends the stored parameters with command 3; returns AxisError when a scan axis
    // is in servo alarm or servo off.
    ErrorCode Stop();

    // The profile status from the status snapshot; raises no ADS error, but "Exception :
    // argument out of range" while the snapshot holds no profile status.
    Status GetProfileStatus();

    // Number of packets of the recording; raises AdsException when the read fails.
    unsigned long GetProfilePacketSumIndex();
    // One packet (1-based) of the recording; a packet past the last gives the header and no
    // data; packet 0 an all-zero record without traffic. Raises AdsException.
    ProfileData RequestProfileData(unsigned long packetIndex);
    // Same as RequestProfileData(packetIndex); the flag is accepted and not used.
    ProfileData RequestProfileData(unsigned long packetIndex, bool);

  private:
    unsigned int profileNumber_;
};

}  // namespace Orvane::Motion
