// Moves two axes together as a group (Axis2D): axis 1 is the group's X (its main axis),
// axis 2 its Y (sub axis). Both start and arrive together, which a pair of single-axis moves
// does not promise. Positions are in the axes' unit (µm on the virtual controller).
//   orvmotion-example-group NET-ID HOST[:PORT] X Y

#include <orvmotion/Axis2D.h>
#include <orvmotion/Wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ExampleConnection.h"

using Orvane::Motion::Axis2D;

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s NET-ID HOST[:PORT] X Y\n", argv[0]);
        return 2;
    }
    if (!Example::Connect(argv[1], argv[2])) return 3;
    if (!Example::TurnOnServos({1, 2})) return 1;

    // A group takes a group number of its own for as long as the process runs.
    Axis2D group(1, 2);
    const Axis2D::Point target{std::strtod(argv[3], nullptr), std::strtod(argv[4], nullptr)};
    // A refused move (servo off, alarm, limit in the way) sends nothing and says why.
    if (const Axis2D::ErrorCode result = group.MoveAbsolute(target); result != Axis2D::NoError) {
        std::fprintf(stderr, "group move refused with error code %d\n", static_cast<int>(result));
        return 1;
    }
    const auto waited = Orvane::Motion::WaitUntilStopped(group, std::chrono::seconds(30));
    const Axis2D::Point at = group.GetActualPosition();
    std::printf("group 1,2 at (%.4f, %.4f) µm, target (%.4f, %.4f) µm: %s\n", at.x, at.y, target.x,
                target.y, Orvane::Motion::ToString(waited));
    return waited == Orvane::Motion::WaitResult::Done ? 0 : 1;
}
