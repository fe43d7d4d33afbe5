// Moves a three-axis stage (Axis3D) as one unit: axes 1, 2 and 3 are its X, Y and Z. Then
// moves it back by the same distance with a relative move. Positions are in the axes' unit
// (µm on the virtual controller).
//   orvmotion-example-stage NET-ID HOST[:PORT] X Y Z

#include <orvmotion/Axis3D.h>
#include <orvmotion/Wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ExampleConnection.h"

using Orvane::Motion::Axis3D;
using Orvane::Motion::WaitResult;

namespace {

// Waits until the stage stands and prints where it is.
bool Arrived(Axis3D& stage, const char* what) {
    const WaitResult waited = Orvane::Motion::WaitUntilStopped(stage, std::chrono::seconds(30));
    const Axis3D::Point3D at = stage.GetActualPosition();
    std::printf("%s: stage at (%.4f, %.4f, %.4f) µm, %s\n", what, at.x, at.y, at.z,
                Orvane::Motion::ToString(waited));
    return waited == WaitResult::Done;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s NET-ID HOST[:PORT] X Y Z\n", argv[0]);
        return 2;
    }
    if (!Example::Connect(argv[1], argv[2])) return 3;
    if (!Example::TurnOnServos({1, 2, 3})) return 1;

    Axis3D stage(1, 2, 3);
    const Axis3D::Point3D start = stage.GetActualPosition();
    const Axis3D::Point3D target{std::strtod(argv[3], nullptr), std::strtod(argv[4], nullptr),
                                 std::strtod(argv[5], nullptr)};
    if (stage.MoveAbsolute(target) != Axis3D::NoError) {
        std::fprintf(stderr, "stage move refused with error code %d\n",
                     static_cast<int>(stage.GetErrorCode()));
        return 1;
    }
    if (!Arrived(stage, "absolute move")) return 1;

    // Back to where it started, as a distance from here.
    const Axis3D::Point3D back{start.x - target.x, start.y - target.y, start.z - target.z};
    if (stage.MoveRelative(back) != Axis3D::NoError) {
        std::fprintf(stderr, "relative move refused\n");
        return 1;
    }
    return Arrived(stage, "relative move back") ? 0 : 1;
}
