#pragma once

// The controller's optical power-meter channels (1-based): read a channel's power, range and
// wavelength, set range and wavelength, pause the controller's communication with a meter.
// Settings go to the controller as command records; range and wavelength are read from the
// controller directly, power from the status snapshot. Controllers from 1.3.3 only; pausing
// from 1.3.11.
//
// Threads: objects carry no state; any number may exist and any thread may call. The link
// serialises every exchange; the class holds no lock.

#include "orvmotion/Export.h"

class AdsConnection;

namespace Orvane::Motion {

class ORVMOTION_API PowerMeter {
  public:
    // A meter's measurement range, passed and returned as 16 bits.
    enum AllowedRange : short {
        RangeMinus60 = -60,     // -60
        RangeMinus50 = -50,     // -50
        RangeMinus40 = -40,     // -40
        RangeMinus30 = -30,     // -30
        RangeMinus20 = -20,     // -20
        RangeMinus10 = -10,     // -10
        Range0 = 0,             // 0
        Range10 = 10,           // 10
        Range20 = 20,           // 20
        Range32767 = 32767,     // 32767, as the controller reports it
        RangeUnknown = -32768,  // any other reading; refused by SetRange
    };

    // Result of the setting calls; a refused call sends nothing.
    enum ErrorCode : int {
        NoError = 0,                // command sent
        InvalidChannelError = 1,    // channel 0 or above the power-meter channel count
        InvalidRangeError = 2,      // SetRange with RangeUnknown
        InvalidParameterError = 3,  // SetWaveLength with NaN or infinity
    };

    // On a controller below 1.3.3 writes "System Ver.<version> does not support class." to
    // standard output as a line and raises it (std::exception). No traffic.
    PowerMeter();
    // Does nothing.
    ~PowerMeter();

    // Optical power of a channel from the status snapshot; raises "Exception : argument out
    // of range" for channel 0 or one the controller does not have. No ADS error.
    double GetPower(unsigned short channel);
    // The controller's current range (one read); readings other than the allowed values give
    // RangeUnknown. Raises as GetPower, and AdsException when the read fails.
    AllowedRange GetRange(unsigned short channel);
    // The controller's current wavelength setting (one read); raises as GetRange.
    double GetWaveLength(unsigned short channel);

    // Sends the range (command 1); InvalidChannelError is tested before InvalidRangeError,
    // and neither sends. Any other 16-bit value is sent as it is.
    ErrorCode SetRange(unsigned short channel, AllowedRange range);
    // Sends the wavelength (command 2). InvalidChannelError is tested before
    // InvalidParameterError (NaN or infinity), and neither sends.
    ErrorCode SetWaveLength(unsigned short channel, double waveLength);
    // Sends pause (1.0) or resume (0.0) (command 3); InvalidChannelError sends nothing.
    // Below 1.3.11 writes "System Ver.<version> does not support method." to standard output
    // as a line and raises it (std::exception).
    ErrorCode PauseCommunication(unsigned short channel, bool pause);

  private:
    // The link, set once by the first construction.
    static AdsConnection* adsInstance;
};

}  // namespace Orvane::Motion
