/*
 * Builds the four standard models and hands over their ownership; the push order is the tick
 * order, so motion goes first.
 */
#include "sim/StandardModels.h"

#include "sim/VirtualController.h"

namespace Orvane::Sim {

std::vector<std::unique_ptr<ControllerModel>> MakeStandardModels() {
    std::vector<std::unique_ptr<ControllerModel>> models;
    models.push_back(MakeMotionModel());
    models.push_back(MakeAlignmentModel());
    models.push_back(MakeAdjustmentModel());
    models.push_back(MakeIoModel());
    return models;
}

}  // namespace Orvane::Sim
