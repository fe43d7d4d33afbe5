#pragma once

// The actions on single axes and the stop of everything. The axis numbers are the tool's
// checked ones (Tool::CheckAxis); a refusal that sends nothing raises the tool's error.

#include <string>

#include "Tool.h"
#include "actions/ActionResult.h"

namespace OrvTool::Actions {

// Servo on (raises its refusal) or off (always sent; the result is the state found).
ActionResult Servo(unsigned long axis, bool on);

// Starts the origin return; raises its refusal.
ActionResult Home(unsigned long axis);

// A move to `position` (finite), or by it when `relative`; raises its refusal. The document carries
// the absolute target and its unit.
struct MoveStarted {
    ActionResult action;
    double target = 0.0;
    std::string what;  // "move of axis 1 to 10.0000 µm", for what follows the move
};
MoveStarted Move(unsigned long axis, double position, bool relative);

// The error reset, always sent; the result is the state found.
ActionResult Reset(unsigned long axis);

// The stop, always sent; the result is the state found.
ActionResult Stop(unsigned long axis);

// Stops every axis and every search, adjustment and scan that runs.
ActionResult StopEverything(const Tool& tool);

}  // namespace OrvTool::Actions
