/*
 * Simulates the digital and analog ports of the controller. Install registers handlers for the two
 * output commands, which change the state at once or start a pulse train. Tick plays the trains
 * kept in trains_, keyed by 0-based port index, and recomputes the analog inputs. Ports and
 * channels are 1-based in the commands, and one out of range changes nothing.
 */
#include <map>
#include <span>

#include "sim/ByteOrder.h"
#include "sim/StandardModels.h"
#include "sim/VariableNames.h"
#include "sim/alignment/OpticalModel.h"
#include "sim/io/PulseTrain.h"

namespace Orvane::Sim {
namespace {

constexpr std::uint16_t kPortStateCode = 1;
constexpr std::uint16_t kPulseOutputCode = 2;
constexpr std::uint16_t kAnalogValueCode = 1;
constexpr double kMillisecond = 0.001;

// Digital outputs (port states and pulse trains), analog outputs and analog inputs.
class IoModel final : public ControllerModel {
  public:
    void Install(SimContext& context) override {
        context.OnWrite(Variables::kDigitalOutputCommand,
                        [this](SimContext& c, std::span<const std::uint8_t> bytes) {
                            OnDigitalOutputCommand(c.State(), bytes);
                        });
        context.OnWrite(Variables::kAnalogOutputCommand,
                        [](SimContext& c, std::span<const std::uint8_t> bytes) {
                            // The current value follows the command at once.
                            auto& outputs = c.State().analogOutputs;
                            const std::size_t channel = GetWholeLe<std::uint16_t>(bytes, 2);
                            if (GetWholeLe<std::uint16_t>(bytes, 0) != kAnalogValueCode) return;
                            if (channel < 1 || channel > outputs.size()) return;
                            outputs[channel - 1] = GetWholeLe<double>(bytes, 8);
                        });
    }

    void Tick(SimContext& context, double seconds) override {
        ControllerState& state = context.State();
        for (auto train = trains_.begin(); train != trains_.end();) {
            const bool on = train->second.Advance(seconds);
            // Written before a finished train is erased, so that its last state, off, reaches the
            // port. The check covers a list of outputs that has become shorter since the train
            // began.
            if (train->first < state.digitalOutputs.size()) state.digitalOutputs[train->first] = on;
            train = train->second.Finished() ? trains_.erase(train) : std::next(train);
        }
        for (std::size_t index = 0; index < state.analogInputs.size(); ++index) {
            state.analogInputs[index] = AnalogInputReading(context.Config(), state, index + 1);
        }
    }

    // Pulse trains alone keep the model busy; the analog inputs are refreshed in whatever ticks
    // come.
    bool Idle() const override { return trains_.empty(); }

  private:
    // Code 1 sets the port (value non-zero = on) and ends its pulse train; code 2 starts a
    // train: first parameter on time, second off time, third delay before the first pulse
    // (all ms), then the repetition count.
    void OnDigitalOutputCommand(ControllerState& state, std::span<const std::uint8_t> bytes) {
        const std::uint16_t code = GetWholeLe<std::uint16_t>(bytes, 0);
        const std::size_t port = GetWholeLe<std::uint16_t>(bytes, 2);
        if (port < 1 || port > state.digitalOutputs.size()) return;
        const std::size_t index = port - 1;
        if (code == kPortStateCode) {
            // Without this a running train would overwrite the port at the next tick.
            trains_.erase(index);
            state.digitalOutputs[index] = GetWholeLe<double>(bytes, 8) != 0.0;
        } else if (code == kPulseOutputCode) {
            // emplace keeps an existing entry, so the old train has to go first.
            trains_.erase(index);
            // Bytes 8 to 15, one double for code 1, hold four 16-bit words here; an on time of 250
            // becomes 0.25 s. A count of zero makes a train that is finished already, which the
            // next tick removes.
            trains_.emplace(index, PulseTrain(GetWholeLe<std::uint16_t>(bytes, 8) * kMillisecond,
                                              GetWholeLe<std::uint16_t>(bytes, 10) * kMillisecond,
                                              GetWholeLe<std::uint16_t>(bytes, 12) * kMillisecond,
                                              GetWholeLe<std::int16_t>(bytes, 14)));
            state.digitalOutputs[index] = false;
        }
    }

    std::map<std::size_t, PulseTrain> trains_;
};

}  // namespace

std::unique_ptr<ControllerModel> MakeIoModel() {
    return std::make_unique<IoModel>();
}

}  // namespace Orvane::Sim
