#include "sim/StandardModels.h"

namespace Orvane::Sim {
namespace {

// Placeholder until this feature's behaviour is built.
class MotionModel final : public ControllerModel {
public:
    void Install(SimContext&) override {}
    void Tick(SimContext&, double) override {}
};

}  // namespace

std::unique_ptr<ControllerModel> MakeMotionModel() { return std::make_unique<MotionModel>(); }

}  // namespace Orvane::Sim
