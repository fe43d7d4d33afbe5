#include "sim/StandardModels.h"

namespace Orvane::Sim {
namespace {

// Placeholder until this feature's behaviour is built.
class IoModel final : public ControllerModel {
public:
    void Install(SimContext&) override {}
    void Tick(SimContext&, double) override {}
};

}  // namespace

std::unique_ptr<ControllerModel> MakeIoModel() { return std::make_unique<IoModel>(); }

}  // namespace Orvane::Sim
