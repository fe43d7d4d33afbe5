#pragma once

// The controller's digital and analog I/O: analog inputs from the status snapshot, analog
// output values and digital port states read from the controller, outputs and pulse trains
// set by command. IO objects hold nothing; any number may exist. Every operation needs a
// controller of version 1.3.0 or later.
//
// Threads: any thread may call; each read and each command runs under the link's lock.
// Failures: below 1.3.0 an operation writes "System Ver." + version + " does not support
// this method." to standard output as a line and raises it as std::exception; a
// channel or port outside 1 to the link's current count writes "Exception : argument out
// of range" the same way and raises it. Nothing is read or sent then.

#include "orvmotion/Export.h"

namespace Orvane::Motion {

class ORVMOTION_API IO {
  public:
    // Repetition count of SetPulseOutput that repeats until the port is set again.
    static const short RepetitionCountForever = -1;

    // Which analog channels a call names; any value but AnalogInput names the outputs.
    enum AnalogIOType : int {
        AnalogInput = 0,   // the analog inputs
        AnalogOutput = 1,  // the analog outputs
    };
    // Which digital ports a call names; any value but DigitalInput names the outputs.
    enum DigitalIOType : int {
        DigitalInput = 0,   // the digital inputs
        DigitalOutput = 1,  // the digital outputs
    };

    // Takes the process-wide link; no traffic.
    IO();
    // Holds nothing to copy. No traffic.
    IO(const IO& other) = default;
    // Holds nothing to move. No traffic.
    IO(IO&& other) = default;
    // Does nothing; returns *this.
    IO& operator=(const IO& other);
    // Does nothing; returns *this.
    IO& operator=(IO&& other);

    // An analog input from the status snapshot (no ADS error), or the current value of an
    // analog output read from the controller (raises AdsException when the read fails).
    double GetAnalogValue(AnalogIOType type, unsigned short channel);
    // A digital input or output port read from the controller; raises AdsException when the
    // read fails.
    bool GetPortState(DigitalIOType type, unsigned short port);

    // Sends the value for an analog output (command 1); reports no ADS failure. NaN and
    // infinity are refused after the channel, as an out-of-range channel is, and not sent.
    void SetAnalogValue(unsigned short channel, double value);
    // Sends on (1.0) or off (0.0) for a digital output (command 1); reports no ADS failure.
    void SetPortState(unsigned short port, bool on);
    // Sends a pulse train for a digital output (command 2): the three parameters and the
    // repetition count pass unchanged (RepetitionCountForever repeats); reports no failure.
    void SetPulseOutput(unsigned short port, unsigned short pulseParam1, unsigned short pulseParam2,
                        unsigned short pulseParam3, short repetitionCount);
};

}  // namespace Orvane::Motion
