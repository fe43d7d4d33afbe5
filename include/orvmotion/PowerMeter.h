#pragma once

// The controller's optical power-meter channels: read a channel's power, range and
// wavelength, set range and wavelength, pause the controller's communication with a meter.
// Controllers from 1.3.3 only; pausing from 1.3.11. Objects carry no state; any number may
// exist and any thread may call (the link serialises the exchanges).

#include "orvmotion/Export.h"

class AdsConnection;

namespace Orvane::Motion {

class ORVMOTION_API PowerMeter {
  public:
    enum AllowedRange : short {
        RangeMinus60 = -60,
        RangeMinus50 = -50,
        RangeMinus40 = -40,
        RangeMinus30 = -30,
        RangeMinus20 = -20,
        RangeMinus10 = -10,
        Range0 = 0,
        Range10 = 10,
        Range20 = 20,
        Range32767 = 32767,
        RangeUnknown = -32768,
    };

    enum ErrorCode : int {
        NoError = 0,
        InvalidChannelError = 1,  // channel 0 or above the power-meter channel count
        InvalidRangeError = 2,    // SetRange with RangeUnknown
    };

    // On a controller below 1.3.3 prints and raises "System Ver.<version> does not support
    // class." (std::exception).
    PowerMeter();
    ~PowerMeter();

    // Optical power of a channel from the status snapshot; raises "Exception : argument out
    // of range" for channel 0 or one the controller does not have.
    double GetPower(unsigned short channel);
    // The controller's current range; readings other than the allowed values give
    // RangeUnknown. Raises as GetPower, and AdsException when the read fails.
    AllowedRange GetRange(unsigned short channel);
    // The controller's current wavelength setting; raises as GetRange.
    double GetWaveLength(unsigned short channel);

    // Send a setting; InvalidChannelError / InvalidRangeError send nothing.
    ErrorCode SetRange(unsigned short channel, AllowedRange range);
    ErrorCode SetWaveLength(unsigned short channel, double waveLength);
    // Controllers from 1.3.11; older ones print and raise "System Ver.<version> does not
    // support method.".
    ErrorCode PauseCommunication(unsigned short channel, bool pause);

  private:
    static AdsConnection* adsInstance;
};

}  // namespace Orvane::Motion
