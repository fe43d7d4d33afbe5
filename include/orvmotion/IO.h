#pragma once

// The controller's digital and analog I/O: analog inputs from the status snapshot, analog
// output values and digital port states read from the controller, outputs and pulse trains
// set by command. IO objects hold nothing; any number may exist. Every operation needs a
// controller of version 1.3.0 or later.
//
// Threads: any thread may call; each read and each command runs under the link's lock.
// Failures: below 1.3.0 an operation writes "System Ver." + version + " does not support
// this method." to standard output without a line end and raises it as std::exception; a
// channel or port outside 1..count (counts of the connected controller) writes "Exception :
// argument out of range" the same way and raises it. Nothing is read or sent then.

#include "orvmotion/Export.h"

namespace Orvane::Motion {

class ORVMOTION_API IO {
  public:
    // Repetition count of SetPulseOutput that repeats until the port is set again.
    static const short RepetitionCountForever = -1;

    // Any value but AnalogInput / DigitalInput counts as the output.
    enum AnalogIOType : int { AnalogInput = 0, AnalogOutput = 1 };
    enum DigitalIOType : int { DigitalInput = 0, DigitalOutput = 1 };

    IO();
    IO(const IO&) = default;
    IO(IO&&) = default;
    IO& operator=(const IO& other);
    IO& operator=(IO&& other);

    // An analog input from the status snapshot (no ADS error), or the current value of an
    // analog output read from the controller (raises AdsException when the read fails).
    double GetAnalogValue(AnalogIOType type, unsigned short channel);
    // A digital input or output port read from the controller; raises AdsException.
    bool GetPortState(DigitalIOType type, unsigned short port);

    // Send an analog output value, a digital port state, or a pulse train (the three
    // parameters and the repetition count pass unchanged; RepetitionCountForever repeats).
    // Command writes report no ADS failure.
    void SetAnalogValue(unsigned short channel, double value);
    void SetPortState(unsigned short port, bool on);
    void SetPulseOutput(unsigned short port, unsigned short pulseParam1, unsigned short pulseParam2,
                        unsigned short pulseParam3, short repetitionCount);
};

}  // namespace Orvane::Motion
