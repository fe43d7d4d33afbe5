#include "sim/OpticalModel.h"

namespace Orvane::Sim {

// Placeholder until the optical model exists: dark.
double CoupledPowerMilliwatt(const ControllerConfig&, const ControllerState&, std::size_t) {
    return 0.0;
}

double AnalogInputVolt(const ControllerConfig&, const ControllerState&, std::size_t) {
    return 0.0;
}

}  // namespace Orvane::Sim
