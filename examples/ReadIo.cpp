// Reads every digital and analog input and output once and prints them.
//   orvmotion-example-io NET-ID HOST[:PORT]

#include <orvmotion/Diagnostics.h>
#include <orvmotion/IO.h>

#include <cstdio>
#include <exception>

#include "ExampleConnection.h"

using Orvane::Motion::IO;

// The exit code tells a caller what went wrong: 1 for a controller that is too old, 2 for wrong
// usage, 3 for a failed connection or a failed read.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s NET-ID HOST[:PORT]\n", argv[0]);
        return 2;
    }
    if (!Example::Connect(argv[1], argv[2])) return 3;
    if (!Orvane::Motion::Diagnostics::IsVersionAtLeast(1, 3, 0)) {
        std::fprintf(stderr, "I/O needs controller version 1.3.0 or later\n");
        return 1;
    }
    // These counts come from the connected controller and bound the loops below. Ports and
    // channels are numbered from 1, so a count of 8 reads 1 to 8, and a count of 0 skips that
    // loop.
    const auto counts = Orvane::Motion::Diagnostics::GetControllerInfo().bounds;
    IO io;
    // One try block covers the four loops, so the first read that raises ends the whole listing.
    // Values are printed as they are read, so the lines before the failure have already gone to
    // stdout.
    try {
        for (unsigned short port = 1; port <= counts.digitalInputs; ++port) {
            std::printf("digital input %u: %s\n", port,
                        io.GetPortState(IO::DigitalInput, port) ? "on" : "off");
        }
        for (unsigned short port = 1; port <= counts.digitalOutputs; ++port) {
            std::printf("digital output %u: %s\n", port,
                        io.GetPortState(IO::DigitalOutput, port) ? "on" : "off");
        }
        for (unsigned short channel = 1; channel <= counts.analogInputs; ++channel) {
            std::printf("analog input %u: %.4f\n", channel,
                        io.GetAnalogValue(IO::AnalogInput, channel));
        }
        for (unsigned short channel = 1; channel <= counts.analogOutputs; ++channel) {
            std::printf("analog output %u: %.4f\n", channel,
                        io.GetAnalogValue(IO::AnalogOutput, channel));
        }
    } catch (const std::exception& error) {
        // A failed read raises; its ADS code names the cause.
        std::fprintf(stderr, "read failed: %s\n",
                     Orvane::Motion::Diagnostics::DescribeAdsError(
                         Orvane::Motion::Diagnostics::AdsErrorOf(error))
                         .c_str());
        return 3;
    }
    return 0;
}
