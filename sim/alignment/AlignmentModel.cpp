/*
 * Connects alignment commands to search runs, one slot per unit, and keeps the power meters
 * published. A command write is decoded and then stops the unit's run, stores its signal channels
 * or starts a new search; Tick advances the active runs and frees the slots of those that finish.
 * An empty slot in runs_ is what marks a unit as free, both for accepting a start and for Idle.
 */
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "sim/StandardModels.h"
#include "sim/VariableNames.h"
#include "sim/alignment/OpticalSetup.h"
#include "sim/alignment/PowerMeterPanel.h"
#include "sim/alignment/SearchParameters.h"
#include "sim/alignment/SearchRun.h"

namespace Orvane::Sim {
namespace {

constexpr std::uint16_t kStopCommand = 6;

// The mode a start command starts; none for set and stop commands.
std::optional<SearchMode> StartedMode(std::uint16_t command) {
    switch (command) {
        case 1:
            return SearchMode::Single;
        case 2:
            return SearchMode::Flat;
        case 3:
            return SearchMode::Focus;
        case 4:
            return SearchMode::TwoChRotation;
        case 5:
            return SearchMode::MMFRotation;
        case 12:
            return SearchMode::LoopBack;
        default:
            return std::nullopt;
    }
}

// Commands that only update the unit's signal channels and start no search.
bool IsSetCommand(std::uint16_t command) {
    return (command >= 7 && command <= 11) || command == 13;
}

// The searches of every alignment unit and the power meters they read.
class AlignmentModel final : public ControllerModel {
  public:
    ~AlignmentModel() override {
        // Optical setups are registered by the state's address, so an entry left behind could be
        // picked up by a later state at the same address.
        if (state_ != nullptr) ForgetOpticalSetup(*state_);
    }

    void Install(SimContext& context) override {
        state_ = &context.State();
        const std::size_t units = context.State().alignmentStatuses.size();
        runs_.resize(units);
        // Two analog channels followed by two power-meter channels, the order Remember uses; these
        // defaults hold until a unit's first set or start command.
        signalChannels_.assign(units, {1, 2, 1, 2});
        meters_.Install(context);
        // The callback captures this, so the model has to live as long as the context may call it.
        context.OnWrite(Variables::kAlignmentCommand,
                        [this](SimContext& c, std::span<const std::uint8_t> bytes) {
                            OnAlignmentCommand(c, bytes);
                        });
        meters_.Publish(context, signalChannels_);
    }

    void Tick(SimContext& context, double) override {
        for (auto& run : runs_) {
            if (run && !run->Tick(context)) run.reset();
        }
        // Published after the runs have ticked, so the meters reflect what the searches did in
        // this tick.
        meters_.Publish(context, signalChannels_);
    }

    bool Idle() const override {
        return std::none_of(runs_.begin(), runs_.end(),
                            [](const auto& run) { return run != nullptr; });
    }

  private:
    void OnAlignmentCommand(SimContext& context, std::span<const std::uint8_t> bytes) {
        const SearchParameters parameters = DecodeSearchParameters(bytes);
        // Units count from 1; this test protects the indexing here and in Remember.
        if (parameters.unit == 0 || parameters.unit > runs_.size()) return;
        auto& run = runs_[parameters.unit - 1u];
        if (parameters.command == kStopCommand) {
            if (run) run->Stop(context);
            run.reset();
            return;
        }
        // Handled before the busy test, so a set command is accepted during a search and changes
        // the published channels.
        if (IsSetCommand(parameters.command)) {
            Remember(parameters);
            return;
        }
        const auto mode = StartedMode(parameters.command);
        if (!mode || run) return;  // unknown, or the unit is busy
        Remember(parameters);
        run = std::make_unique<SearchRun>(context, *mode, parameters);
        // A search that ends in its constructor is dropped at once; otherwise the unit would count
        // as busy until the next tick.
        if (!run->IsRunning()) run.reset();
    }

    void Remember(const SearchParameters& parameters) {
        signalChannels_[parameters.unit - 1u] = {
            parameters.analogChannel[0], parameters.analogChannel[1],
            parameters.powerMeterChannel[0], parameters.powerMeterChannel[1]};
    }

    const ControllerState* state_ = nullptr;
    PowerMeterPanel meters_;
    std::vector<std::unique_ptr<SearchRun>> runs_;
    std::vector<std::array<std::uint32_t, 4>> signalChannels_;
};

}  // namespace

std::unique_ptr<ControllerModel> MakeAlignmentModel() {
    return std::make_unique<AlignmentModel>();
}

}  // namespace Orvane::Sim
