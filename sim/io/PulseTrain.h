#pragma once

// A pulse train on one digital output: after `delay` the port is on for `onTime`, then off
// for `offTime`, `count` times (negative: until the port is set again).

#include <cstdint>

namespace Orvane::Sim {

class PulseTrain {
  public:
    PulseTrain(double onTime, double offTime, double delay, std::int16_t count);

    // Advances by `seconds`; returns the port state.
    bool Advance(double seconds);
    bool Finished() const { return finished_; }

  private:
    bool StateAt(double time);

    double onTime_;
    double offTime_;
    double delay_;
    std::int16_t count_;
    double time_ = 0.0;
    bool finished_ = false;
};

}  // namespace Orvane::Sim
