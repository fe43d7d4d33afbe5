/*
 * Receives angle-adjustment and profile commands and keeps one run per unit for each kind. The
 * write hooks decode the bytes, check the unit against the state and pass the record to Dispatch,
 * which creates or stops a run. Ticks then carry the runs forward. A finished run stays in its
 * map, not running, until the next start for that unit replaces it.
 */
#include <algorithm>
#include <map>
#include <optional>

#include "sim/StandardModels.h"
#include "sim/VariableNames.h"
#include "sim/adjust/AdjustmentCommands.h"
#include "sim/adjust/AngleAdjustmentRun.h"
#include "sim/adjust/ProfileScanRun.h"

namespace Orvane::Sim {
namespace {

// Angle adjustments and profile scans. A start record carries every parameter, so a start
// runs with what it brings and a set changes nothing. A start while the unit runs is
// ignored; a stop ends the run.
class AdjustmentModel final : public ControllerModel {
  public:
    // The hooks capture this model by pointer, so it must live as long as the context may call
    // them.
    void Install(SimContext& context) override {
        context.OnWrite(Variables::kAngleAdjustmentCommand,
                        [this](SimContext& c, std::span<const std::uint8_t> bytes) {
                            OnAngleAdjustmentCommand(c, DecodeAngleAdjustmentCommand(bytes));
                        });
        context.OnWrite(Variables::kProfileCommand,
                        [this](SimContext& c, std::span<const std::uint8_t> bytes) {
                            OnProfileCommand(c, DecodeProfileCommand(bytes));
                        });
    }

    // Finished runs are ticked as well, so a run has to ignore ticks once it has ended.
    void Tick(SimContext& context, double seconds) override {
        for (auto& [unit, run] : adjustments_) run.Tick(context, seconds);
        for (auto& [unit, run] : scans_) run.Tick(context, seconds);
    }

    // Asks whether a run is active rather than whether the maps are empty, since ended runs remain
    // in them.
    bool Idle() const override {
        const auto running = [](const auto& entry) { return entry.second.Running(); };
        return std::none_of(adjustments_.begin(), adjustments_.end(), running) &&
               std::none_of(scans_.begin(), scans_.end(), running);
    }

  private:
    // Shared by both kinds; Run needs Running(), Stop() and a constructor taking the context and
    // the command. A code outside RunCommand matches no case and has no effect.
    template <class Run, class Command>
    static void Dispatch(SimContext& context, std::map<std::uint16_t, Run>& runs,
                         const Command& command) {
        auto found = runs.find(command.unit);
        const bool running = found != runs.end() && found->second.Running();
        switch (static_cast<RunCommand>(command.code)) {
            case RunCommand::Start:
                if (running) return;
                // The old run must go first, because emplace leaves an existing key untouched and
                // the new start would be lost.
                if (found != runs.end()) runs.erase(found);
                // Piecewise construction builds the run directly inside the map node. Its
                // constructor already acts on the controller and may end the run at once, in which
                // case the next start is accepted.
                runs.emplace(std::piecewise_construct, std::forward_as_tuple(command.unit),
                             std::forward_as_tuple(context, command));
                return;
            case RunCommand::Stop:
                if (running) found->second.Stop(context);
                return;
            case RunCommand::Set:
                return;
        }
    }

    void OnAngleAdjustmentCommand(SimContext& context, const AngleAdjustmentCommand& command) {
        // Units count from 1 and the run indexes the status list with unit - 1, so 0 and anything
        // beyond the list are dropped here without an answer in the status.
        if (command.unit < 1 || command.unit > context.State().angleAdjustmentStatuses.size()) {
            return;
        }
        Dispatch(context, adjustments_, command);
    }

    void OnProfileCommand(SimContext& context, const ProfileCommand& command) {
        if (command.unit < 1 || command.unit > context.State().profileStatuses.size()) return;
        Dispatch(context, scans_, command);
    }

    // Keyed by the 1-based unit; the two kinds are independent, so the same unit number may be
    // active in both.
    std::map<std::uint16_t, AngleAdjustmentRun> adjustments_;
    std::map<std::uint16_t, ProfileScanRun> scans_;
};

}  // namespace

std::unique_ptr<ControllerModel> MakeAdjustmentModel() {
    return std::make_unique<AdjustmentModel>();
}

}  // namespace Orvane::Sim
