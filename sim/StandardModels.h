#pragma once

#include <memory>

#include "sim/SimContext.h"

namespace Orvane::Sim {

std::unique_ptr<ControllerModel> MakeMotionModel();      // sim/motion
std::unique_ptr<ControllerModel> MakeAlignmentModel();   // sim/alignment: searches, power meters
std::unique_ptr<ControllerModel> MakeAdjustmentModel();  // sim/adjust: angle adjustment, scans
std::unique_ptr<ControllerModel> MakeIoModel();          // sim/io

}  // namespace Orvane::Sim
