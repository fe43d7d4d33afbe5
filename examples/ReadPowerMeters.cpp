// Reads every power-meter channel (PowerMeter): the power in dBm, the range (the top of the
// range in dBm, or automatic) and the wavelength the meter is calibrated for, in nm. Then sets
// channel 1 to automatic range and 1310 nm and reads it again.
//   orvmotion-example-power NET-ID HOST[:PORT]

#include <orvmotion/Diagnostics.h>
#include <orvmotion/PowerMeter.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "ExampleConnection.h"

using Orvane::Motion::PowerMeter;

namespace {

std::string RangeText(PowerMeter::AllowedRange range) {
    if (range == PowerMeter::Range32767) return "automatic";
    return std::to_string(static_cast<int>(range)) + " dBm";
}

// Each value is read from the controller when it is asked for.
void Print(PowerMeter& meter, unsigned short channel) {
    std::printf("power meter %u: %.2f dBm, range %s, wavelength %.1f nm\n", channel,
                meter.GetPower(channel), RangeText(meter.GetRange(channel)).c_str(),
                meter.GetWaveLength(channel));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s NET-ID HOST[:PORT]\n", argv[0]);
        return 2;
    }
    if (!Example::Connect(argv[1], argv[2])) return 3;
    // Power meters came with controller version 1.3.3.
    if (!Orvane::Motion::Diagnostics::IsVersionAtLeast(1, 3, 3)) {
        std::fprintf(stderr, "power meters need controller version 1.3.3 or later\n");
        return 1;
    }
    const unsigned short channels =
        Orvane::Motion::Diagnostics::GetControllerInfo().reported.powerMeterChannels;
    PowerMeter meter;
    try {
        for (unsigned short channel = 1; channel <= channels; ++channel) Print(meter, channel);
        if (channels == 0) return 0;
        // Settings are commands: they return at once, and the meter's next reading follows
        // them (the virtual controller's within a tick: a quarter second is plenty).
        if (meter.SetRange(1, PowerMeter::Range32767) != PowerMeter::NoError ||
            meter.SetWaveLength(1, 1310.0) != PowerMeter::NoError) {
            std::fprintf(stderr, "power meter settings refused\n");
            return 1;
        }
        std::printf("channel 1 set to automatic range and 1310 nm\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        Print(meter, 1);
    } catch (const std::exception& error) {
        // A direct read raises when the controller does not answer it.
        std::fprintf(stderr, "power meter read failed: %s\n", error.what());
        return 3;
    }
    return 0;
}
