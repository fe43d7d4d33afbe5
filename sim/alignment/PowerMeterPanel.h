#pragma once

// The controller's power meters: the command records that set range, wavelength and pause,
// and what the status publishes of them every tick (optical powers, and the power-meter
// information records in the format of the controller's version).

#include <array>
#include <cstdint>
#include <vector>

#include "sim/SimContext.h"

namespace Orvane::Sim {

class PowerMeterPanel {
  public:
    void Install(SimContext& context);
    // `signalChannels[u]`: analog 1, analog 2, meter 1, meter 2 of unit u's last block.
    void Publish(SimContext& context,
                 const std::vector<std::array<std::uint32_t, 4>>& signalChannels) const;

  private:
    void OnPowerMeterCommand(SimContext& context, std::span<const std::uint8_t> bytes);
    void OnDeviceControlCommand(SimContext& context, std::span<const std::uint8_t> bytes);

    std::vector<bool> paused_;
};

}  // namespace Orvane::Sim
