// The controller's digital and analog I/O.

#include "orvmotion/IO.h"

#include "c_api/CallGuard.h"

namespace {

using Orvane::Motion::IO;

// The version and the channel or port, checked against the inputs or the outputs.
void RequireIo(std::int32_t type, std::uint32_t number, unsigned inputs, unsigned outputs) {
    // Has to come first: the choice of count below treats anything that is not an input as an
    // output, so a type of another value would otherwise be measured against the outputs.
    if (type != ORV_IO_INPUT && type != ORV_IO_OUTPUT) OrvC::Refuse(ORV_E_INVALID_ARGUMENT);
    OrvC::RequireFeature(Orvane::Motion::Capabilities::Feature::Io);
    // The number is compared at its full 32 bits, before callers narrow it to unsigned short.
    // Narrowed first, 65537 would wrap to 1 and name a different channel.
    OrvC::RequireNumber(number, type == ORV_IO_INPUT ? inputs : outputs);
}

void RequireAnalog(std::int32_t type, std::uint32_t channel) {
    // The counts are read afresh on each call rather than kept, so the check follows what is
    // accepted at that moment.
    const auto counts = OrvC::AcceptedCounts();
    RequireIo(type, channel, counts.analogInputs, counts.analogOutputs);
}

void RequireDigital(std::int32_t type, std::uint32_t port) {
    const auto counts = OrvC::AcceptedCounts();
    RequireIo(type, port, counts.digitalInputs, counts.digitalOutputs);
}

}  // namespace

extern "C" {

int32_t orv_io_analog(int32_t type, uint32_t channel, double* value) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(value);
        // Type and channel are both checked before the casts that follow, which would take any
        // value.
        RequireAnalog(type, channel);
        *value = IO().GetAnalogValue(static_cast<IO::AnalogIOType>(type),
                                     static_cast<unsigned short>(channel));
        return ORV_OK;
    });
}

int32_t orv_io_port(int32_t type, uint32_t port, int32_t* on) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(on);
        // The port state is written as exactly 1 or 0.
        RequireDigital(type, port);
        *on = IO().GetPortState(static_cast<IO::DigitalIOType>(type),
                                static_cast<unsigned short>(port))
                  ? 1
                  : 0;
        return ORV_OK;
    });
}

int32_t orv_io_set_analog(uint32_t channel, double value) {
    return OrvC::Guarded([&] {
        OrvC::RequireFinite({value});
        // Only outputs can be set, so the type is fixed here and the channel is measured against
        // the output count alone.
        RequireAnalog(ORV_IO_OUTPUT, channel);
        IO().SetAnalogValue(static_cast<unsigned short>(channel), value);
        return ORV_OK;
    });
}

int32_t orv_io_set_port(uint32_t port, int32_t on) {
    return OrvC::Guarded([&] {
        RequireDigital(ORV_IO_OUTPUT, port);
        // The port has passed its check by the time Flag converts the C integer.
        IO().SetPortState(static_cast<unsigned short>(port), OrvC::Flag(on));
        return ORV_OK;
    });
}

int32_t orv_io_set_pulse(uint32_t port, uint16_t pulse_param1, uint16_t pulse_param2,
                         uint16_t pulse_param3, int16_t repetitions) {
    return OrvC::Guarded([&] {
        RequireDigital(ORV_IO_OUTPUT, port);
        // Only the port is checked here; the pulse values and the signed repetition count go on
        // exactly as given.
        IO().SetPulseOutput(static_cast<unsigned short>(port), pulse_param1, pulse_param2,
                            pulse_param3, repetitions);
        return ORV_OK;
    });
}

}  // extern "C"
