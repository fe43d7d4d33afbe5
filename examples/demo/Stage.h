#pragma once

// The demo's three-axis stage (axes 1, 2, 3 = X, Y, Z) through AxisComponents: servo on,
// origin return, moves, each waited for with a bound.

#include <array>
#include <string>

namespace Demo {

struct Position {
    double x = 0.0, y = 0.0, z = 0.0;
};

// Each returns "" on success, else what went wrong.
std::string ServoOnStage();
std::string HomeStage();
std::string MoveStage(const Position& target);
Position StagePosition();

}  // namespace Demo
