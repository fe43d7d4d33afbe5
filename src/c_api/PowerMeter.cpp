// The controller's optical power-meter channels.

#include "orvmotion/PowerMeter.h"

#include "c_api/CallGuard.h"

namespace {

using Orvane::Motion::PowerMeter;

using Orvane::Motion::Capabilities::Feature;

// The C++ object, once the version and the channel passed (the C++ class prints and raises).
PowerMeter MeterFor(std::uint32_t channel) {
    // The feature is checked before the channel, so a controller version without power meters is
    // reported as such and not as a wrong channel.
    OrvC::RequireFeature(Feature::PowerMeters);
    OrvC::RequireNumber(channel, OrvC::AcceptedCounts().powerMeterChannels);
    return PowerMeter();
}

std::int32_t CodeOf(PowerMeter::ErrorCode error) {
    // There is no default label, which lets a compiler warn when an enumerator is added and not
    // handled. A value outside the listed ones leaves the switch and becomes ORV_E_INTERNAL.
    switch (error) {
        case PowerMeter::NoError:
            return ORV_OK;
        case PowerMeter::InvalidChannelError:
            return ORV_E_INVALID_CHANNEL;
        case PowerMeter::InvalidRangeError:
            return ORV_E_INVALID_RANGE;
        case PowerMeter::InvalidParameterError:  // a wavelength that is no finite number
            return ORV_E_NOT_FINITE;
    }
    return ORV_E_INTERNAL;
}

bool AllowedRange(std::int32_t range) {
    // Accepts the nine steps -60, -50 and so on up to 20. The remainder of a negative number is
    // negative or zero in C++, so -35 leaves -5 and is refused, while -30 leaves 0.
    return range >= -60 && range <= 20 && range % 10 == 0;
}

}  // namespace

extern "C" {

int32_t orv_power_meter_power(uint32_t channel, double* power) {
    return OrvC::Guarded([&] {
        // Checked before MeterFor, so a null pointer is reported ahead of a missing feature or a
        // wrong channel. The value is written only after the reading has returned.
        OrvC::RequirePointer(power);
        *power = MeterFor(channel).GetPower(static_cast<unsigned short>(channel));
        return ORV_OK;
    });
}

int32_t orv_power_meter_range(uint32_t channel, int32_t* range) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(range);
        *range = MeterFor(channel).GetRange(static_cast<unsigned short>(channel));
        return ORV_OK;
    });
}

int32_t orv_power_meter_wavelength(uint32_t channel, double* wavelength) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(wavelength);
        *wavelength = MeterFor(channel).GetWaveLength(static_cast<unsigned short>(channel));
        return ORV_OK;
    });
}

int32_t orv_power_meter_set_range(uint32_t channel, int32_t range) {
    return OrvC::Guarded([&] {
        // Taken first, so a call with both a wrong channel and a wrong range reports the channel.
        PowerMeter meter = MeterFor(channel);
        // Only the ranges a meter has: the C++ call would send any other 16-bit value.
        if (!AllowedRange(range)) return ORV_E_INVALID_RANGE;
        return CodeOf(meter.SetRange(static_cast<unsigned short>(channel),
                                     static_cast<PowerMeter::AllowedRange>(range)));
    });
}

int32_t orv_power_meter_set_wavelength(uint32_t channel, double wavelength) {
    return OrvC::Guarded([&] {
        // Checked ahead of the feature and the channel. CodeOf still maps the class's own
        // parameter error to the same ORV_E_NOT_FINITE.
        OrvC::RequireFinite({wavelength});
        return CodeOf(
            MeterFor(channel).SetWaveLength(static_cast<unsigned short>(channel), wavelength));
    });
}

int32_t orv_power_meter_pause(uint32_t channel, int32_t pause) {
    return OrvC::Guarded([&] {
        PowerMeter meter = MeterFor(channel);
        // Pausing is a feature of its own: a controller can have power meters and still be refused
        // here. MeterFor has already checked the general feature and the channel.
        OrvC::RequireFeature(Feature::PowerMeterPause);
        return CodeOf(
            meter.PauseCommunication(static_cast<unsigned short>(channel), OrvC::Flag(pause)));
    });
}

}  // extern "C"
