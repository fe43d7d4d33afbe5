/*
 * Reads and sets the controller's digital and analog inputs and outputs over the process-wide
 * link. Each operation first checks that the controller's version has these functions, then checks
 * the number against the counts the link reports, and only then reads or sends. The order matters,
 * since an older controller is to be refused for its version and not for a number.
 */
#include "orvmotion/IO.h"

#include <cmath>
#include <exception>

#include "common/Refusals.h"
#include "io/IOCommands.h"
#include "io/IOReads.h"
#include "link/AdsConnection.h"
#include "link/ControllerFeatures.h"

namespace Orvane::Motion {

// The value stands in the class; this definition gives the constant storage, so it can be bound to
// a reference.
const short IO::RepetitionCountForever;

namespace {

AdsConnection& Link() {
    return AdsConnection::GetInstance();
}

AdsConnection& LinkWithIo() {
    AdsConnection& link = Link();
    if (!Has(link, ControllerFeature::IoAndAdjustment)) {
        RaiseUnsupportedVersion(link);
    }
    return link;
}

// Numbers start at 1: with a count of 8, 1 to 8 pass while 0 and 9 are refused. A count of 0
// refuses every number.
void RequireInRange(unsigned short number, unsigned short count) {
    if (number == 0 || number > count) RaiseAfterPrinting("Exception : argument out of range");
}

}  // namespace

// Reaching for the link here brings a failure forward to construction, where it goes to
// EndProcessWithMessage and not to the caller.
IO::IO() {
    try {
        Link();
    } catch (const std::exception& refusal) {
        EndProcessWithMessage(refusal.what());
    }
}

// Assignment copies nothing, because the operations work on the shared link and not on the object.
IO& IO::operator=(const IO&) {
    return *this;
}
IO& IO::operator=(IO&&) {
    return *this;
}

double IO::GetAnalogValue(AnalogIOType type, unsigned short channel) {
    AdsConnection& link = LinkWithIo();
    const UnitCounts counts = link.GetUnitCounts();
    const bool input = type == AnalogInput;  // any other value names the outputs
    // Inputs and outputs are counted separately: with 4 inputs and 2 outputs, channel 3 is
    // accepted only as an input.
    RequireInRange(channel, input ? counts.analogInputCount : counts.analogOutputCount);
    return input ? link.GetAnalogInfo(channel) : ReadAnalogOutputValue(link, channel);
}

bool IO::GetPortState(DigitalIOType type, unsigned short port) {
    AdsConnection& link = LinkWithIo();
    const UnitCounts counts = link.GetUnitCounts();
    const bool input = type == DigitalInput;  // any other value names the outputs
    RequireInRange(port, input ? counts.digitalInputCount : counts.digitalOutputCount);
    return input ? ReadDigitalInputs(link, port) : ReadDigitalOutputs(link, port);
}

void IO::SetAnalogValue(unsigned short channel, double value) {
    AdsConnection& link = LinkWithIo();
    RequireInRange(channel, link.GetUnitCounts().analogOutputCount);
    // A controller must never be sent NaN or infinity as an output value.
    if (!std::isfinite(value)) RaiseAfterPrinting("Exception : argument out of range");
    SendAnalogOutputCommand(link, kSetAnalogOutput, channel, value);
}

void IO::SetPortState(unsigned short port, bool on) {
    AdsConnection& link = LinkWithIo();
    RequireInRange(port, link.GetUnitCounts().digitalOutputCount);
    SendDigitalOutputCommand(link, kSetPortState, port, on ? 1.0 : 0.0);
}

// Only the port is checked here; the pulse values and the repetition count are handed on as given.
void IO::SetPulseOutput(unsigned short port, unsigned short pulseParam1, unsigned short pulseParam2,
                        unsigned short pulseParam3, short repetitionCount) {
    AdsConnection& link = LinkWithIo();
    RequireInRange(port, link.GetUnitCounts().digitalOutputCount);
    SendPulseOutputCommand(link, kStartPulseOutput, port, pulseParam1, pulseParam2, pulseParam3,
                           repetitionCount);
}

}  // namespace Orvane::Motion
