#pragma once

// The snapshot's states of the axes of an AxisComponents, Axis2D or Axis3D. An axis the
// snapshot has no state for (no status read yet, or a number beyond the connected
// controller's axes) reads as all zero: servo off, standing at position 0, no signal. Moves,
// servo commands and checked setters refuse it with NotReadyError and send nothing; stops
// count it as failing with NotReadyError and still send; GetStatus answers ServoOff and
// GetErrorCode NotReadyError.

#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <optional>

#include "link/AdsConnection.h"
#include "orvmotion/AxisComponents.h"

template <std::size_t N>
struct AxisReadings {
    std::array<AxisState, N> states{};
    bool complete = true;  // the snapshot had every axis
};

template <std::size_t N>
AxisReadings<N> ReadAxes(AdsConnection& link, const std::array<unsigned long, N>& axes) {
    AxisReadings<N> readings;
    for (std::size_t i = 0; i < N; ++i) {
        const std::optional<AxisState> state = link.FindAxisState(axes[i]);
        if (state) {
            readings.states[i] = *state;
        } else {
            readings.complete = false;
        }
    }
    return readings;
}

inline AxisState ReadAxis(AdsConnection& link, unsigned long axis) {
    return link.FindAxisState(axis).value_or(AxisState{});
}

inline constexpr auto kAbsentErrorCode = Orvane::Motion::AxisComponents::NotReadyError;
inline constexpr auto kAbsentStatus = Orvane::Motion::AxisComponents::ServoOff;

// Moves refuse NaN and infinities: a controller must never be sent one as a target.
inline bool AllFinite(std::initializer_list<double> values) {
    for (double value : values) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}
