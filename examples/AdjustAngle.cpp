// Angle adjustment (AngleAdjustment) on unit 1: Z (axis 3) approaches until the signal on
// analog input 1 reaches a contact threshold, then the tilt axes Tx (axis 4) and Ty (axis 5)
// are each scanned for the strongest signal. The virtual controller has no contact sensor:
// its analog input follows the light coupled into the fibre (about 3.8 V at the start).
//   orvmotion-example-adjust NET-ID HOST[:PORT] [THRESHOLD_V]

#include <orvmotion/AngleAdjustment.h>
#include <orvmotion/AxisComponents.h>
#include <orvmotion/Recording.h>
#include <orvmotion/Wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "ExampleConnection.h"

using Orvane::Motion::AngleAdjustment;
using Orvane::Motion::AxisComponents;
using Orvane::Motion::WaitResult;

namespace {

void PrintAxes(const char* when) {
    std::printf("%s: Z %.4f µm, Tx %.4f deg, Ty %.4f deg\n", when,
                AxisComponents(3).GetActualPosition(), AxisComponents(4).GetActualPosition(),
                AxisComponents(5).GetActualPosition());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s NET-ID HOST[:PORT] [THRESHOLD_V]\n", argv[0]);
        return 2;
    }
    if (!Example::Connect(argv[1], argv[2])) return 3;
    if (!Example::TurnOnServos({3, 4, 5})) return 1;

    // The member names are the controller's; their meanings (virtual controller) in
    // docs/virtual-controller.md. Members left out keep the library's defaults.
    AngleAdjustment::AngleAdjustParameter parameter;
    parameter.analogChannel = 1;                                              // the signal
    parameter.analogParam = argc == 4 ? std::strtod(argv[3], nullptr) : 1.0;  // contact, V
    parameter.digitalOutputPort = 0;                                          // no output switched
    parameter.zAxisID = 3;
    parameter.zParamA = 40.0;  // approach travel, µm
    parameter.zParamD = 10;    // in 10 steps
    parameter.zParamE = 0.0;   // no pressing on after contact
    parameter.txAxisID = 4;
    parameter.tyAxisID = 5;
    parameter.tiltParamATx = parameter.tiltParamATy = 1.0;  // half width of the scan, deg
    parameter.tiltParamETx = parameter.tiltParamETy = 1;    // one pass per scan
    parameter.tiltParamG = 1;                               // one round of Tx then Ty
    parameter.tiltParamH = 20;                              // dwell at each point, ms

    AngleAdjustment unit(1);
    // A parameter that breaks a rule is refused here, and Start would refuse as well.
    if (unit.SetParameter(parameter) != AngleAdjustment::NoError ||
        unit.Start() != AngleAdjustment::NoError) {
        std::fprintf(stderr, "angle adjustment refused\n");
        return 1;
    }
    PrintAxes("start");
    const WaitResult waited = Orvane::Motion::WaitUntilDone(unit, std::chrono::seconds(120));
    PrintAxes("end");
    // Done: the run ended as the controller's "completed"; Failed: it reports why by its
    // status and the error axis (for example no contact within the approach).
    std::printf("angle adjustment: %s, status %d, error axis %lu\n",
                Orvane::Motion::ToString(waited), static_cast<int>(unit.GetStatus()),
                unit.GetErrorAxisID());
    if (waited != WaitResult::Done) return waited == WaitResult::LinkLost ? 3 : 1;

    try {
        // The Tx scan's recording: one point per tilt, with the signal seen there.
        const auto tx =
            Orvane::Motion::FetchAngleAdjustmentRecording(1, AngleAdjustment::AngleAdjustmentTx);
        std::printf("Tx scan recorded %zu points (tilt deg, signal V, Z µm, Ty deg, time s)\n",
                    tx.points.size());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "recording read failed: %s\n", error.what());
        return 3;
    }
    return 0;
}
