#include "Stage.h"

#include <orvmotion/AxisComponents.h>

#include <chrono>
#include <thread>

#include "Wait.h"

namespace Demo {

using Orvane::Motion::AxisComponents;
using namespace std::chrono_literals;

namespace {

constexpr std::array<unsigned long, 3> kStageAxes{1, 2, 3};

// Waits until no stage axis moves (a started move shows within a poll period or two).
bool WaitStanding(std::chrono::milliseconds limit) {
    std::this_thread::sleep_for(50ms);
    return WaitFor(
        [] {
            for (unsigned long number : kStageAxes) {
                if (AxisComponents(number).IsMoving()) return false;
            }
            return true;
        },
        limit);
}

}  // namespace

std::string ServoOnStage() {
    for (unsigned long number : kStageAxes) {
        AxisComponents axis(number);
        if (axis.TurnOnServo() != AxisComponents::NoError) {
            return "servo on of axis " + std::to_string(number) + " refused";
        }
        if (!WaitFor([&] { return axis.IsServoOn(); }, 5s)) {
            return "servo of axis " + std::to_string(number) + " did not turn on";
        }
    }
    return "";
}

std::string HomeStage() {
    for (unsigned long number : kStageAxes) {
        if (AxisComponents(number).ReturnOrigin() != AxisComponents::NoError) {
            return "origin return of axis " + std::to_string(number) + " refused";
        }
    }
    if (!WaitStanding(30s)) return "origin return did not finish within 30 s";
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
