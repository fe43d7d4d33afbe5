/*
 * Commands three axes by number through short-lived AxisComponents objects, so nothing is
 * remembered here between calls. Homing and moving start every axis before waiting for any, while
 * servos are turned on one by one. The first refusal, timeout or failure ends the call with its
 * text.
 */
#include "Stage.h"

#include <orvmotion/AxisComponents.h>
#include <orvmotion/Wait.h>

#include <chrono>

#include "Wait.h"

namespace Demo {

using Orvane::Motion::AxisComponents;
using namespace std::chrono_literals;

namespace {

// MoveStage pairs these by index with x, y, z, and StagePosition repeats the numbers, so keep the
// order.
constexpr std::array<unsigned long, 3> kStageAxes{1, 2, 3};

// Waits until every stage axis stands without error, judging only snapshots read after the
// command, so a move that shows a poll period late is still waited for.
bool WaitStanding(std::chrono::milliseconds limit) {
    // Each axis gets the full limit in turn; the others keep moving meanwhile.
    for (unsigned long number : kStageAxes) {
        AxisComponents axis(number);
        if (Orvane::Motion::WaitUntilStopped(axis, limit) != Orvane::Motion::WaitResult::Done) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string ServoOnStage() {
    for (unsigned long number : kStageAxes) {
        AxisComponents axis(number);
        if (axis.TurnOnServo() != AxisComponents::NoError) {
            return "servo on of axis " + std::to_string(number) + " refused";
        }
        // An accepted command does not mean the servo is on yet, so its state is polled.
        if (!WaitFor([&] { return axis.IsServoOn(); }, 5s)) {
            return "servo of axis " + std::to_string(number) + " did not turn on";
        }
    }
    return "";
}

std::string HomeStage() {
    for (unsigned long number : kStageAxes) {
        // A refusal returns at once and does not stop axes already started.
        if (AxisComponents(number).ReturnOrigin() != AxisComponents::NoError) {
            return "origin return of axis " + std::to_string(number) + " refused";
        }
    }
    if (!WaitStanding(30s)) return "origin return did not finish within 30 s";
    // Standing still does not prove the origin was found, so each axis is asked separately.
    for (unsigned long number : kStageAxes) {
        if (!AxisComponents(number).IsOriginReturnSucceeded()) {
            return "origin return of axis " + std::to_string(number) + " failed";
        }
    }
    return "";
}

std::string MoveStage(const Position& target) {
    const std::array<double, 3> targets{target.x, target.y, target.z};
    for (std::size_t i = 0; i < kStageAxes.size(); ++i) {
        if (AxisComponents(kStageAxes[i]).MoveAbsolute(targets[i]) != AxisComponents::NoError) {
            return "move of axis " + std::to_string(kStageAxes[i]) + " refused";
        }
    }
    return WaitStanding(30s) ? "" : "move did not finish within 30 s";
}

Position StagePosition() {
    return {AxisComponents(1).GetActualPosition(), AxisComponents(2).GetActualPosition(),
            AxisComponents(3).GetActualPosition()};
}

}  // namespace Demo
