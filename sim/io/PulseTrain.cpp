/*
 * Computes the state of a pulse train from its total elapsed time, so uneven ticks do not shift
 * the pulses.
 */
#include "sim/io/PulseTrain.h"

#include <algorithm>
#include <cmath>

namespace Orvane::Sim {

PulseTrain::PulseTrain(double onTime, double offTime, double delay, std::int16_t count)
    : onTime_(std::max(onTime, 0.0)),
      offTime_(std::max(offTime, 0.0)),
      delay_(std::max(delay, 0.0)),
      count_(count) {
    // This also keeps StateAt from dividing by a zero period.
    finished_ = count_ == 0 || onTime_ + offTime_ <= 0.0;
}

bool PulseTrain::Advance(double seconds) {
    time_ += seconds;
    return StateAt(time_);
}

bool PulseTrain::StateAt(double time) {
    if (finished_) return false;
    if (time < delay_) return false;
    const double period = onTime_ + offTime_;
    // With on 0.2, off 0.3 and delay 1.0, time 1.6 is one whole period plus 0.1, so the second
    // pulse is on.
    const double pulses = std::floor((time - delay_) / period);
    if (count_ > 0 && pulses >= count_) {
        finished_ = true;
        return false;
    }
    return time - delay_ - pulses * period < onTime_;
}

}  // namespace Orvane::Sim
