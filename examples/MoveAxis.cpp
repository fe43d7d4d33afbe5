// Moves one axis: servo on, absolute move, wait until it stands, print where it is.
//   orvmotion-example-move NET-ID HOST[:PORT] AXIS TARGET

#include <orvmotion/AxisComponents.h>
#include <orvmotion/Diagnostics.h>
#include <orvmotion/Wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "ExampleConnection.h"

using Orvane::Motion::AxisComponents;

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s NET-ID HOST[:PORT] AXIS TARGET\n", argv[0]);
        return 2;
    }
    if (!Example::Connect(argv[1], argv[2])) return 3;

    // The constructor ends the process for an axis the controller lacks: check first.
    const long number = std::strtol(argv[3], nullptr, 10);
    if (number < 1 || number > Orvane::Motion::Diagnostics::GetControllerInfo().bounds.axes) {
        std::fprintf(stderr, "the controller has no axis %s\n", argv[3]);
        return 2;
    }
    AxisComponents axis(static_cast<unsigned long>(number));
    if (axis.TurnOnServo() != AxisComponents::NoError) {
        std::fprintf(stderr, "servo on refused\n");
        return 1;
    }
    // Wait for the servo to follow, then move.
    for (int i = 0; i < 500 && !axis.IsServoOn(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const AxisComponents::ErrorCode result = axis.MoveAbsolute(std::strtod(argv[4], nullptr));
    if (result != AxisComponents::NoError) {
        std::fprintf(stderr, "move refused with error code %d\n", static_cast<int>(result));
        return 1;
    }
    // Judges only snapshots read after the move, so it cannot end before the motion shows.
    const Orvane::Motion::WaitResult waited =
        Orvane::Motion::WaitUntilStopped(axis, std::chrono::seconds(30));
    std::printf("axis %ld at %.4f (target %.4f): %s\n", number, axis.GetActualPosition(),
                axis.GetTargetPosition(), Orvane::Motion::ToString(waited));
    switch (waited) {
        case Orvane::Motion::WaitResult::Done:
            return 0;
        case Orvane::Motion::WaitResult::TimedOut:
            return 4;
        case Orvane::Motion::WaitResult::LinkLost:
            return 3;
        default:
            return 1;
    }
}
