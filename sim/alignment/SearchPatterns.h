#pragma once

// The point patterns of the searches and the peak estimate, free of controller state.

#include <array>
#include <cstddef>
#include <vector>

namespace Orvane::Sim {

inline constexpr std::size_t kMaxFieldPoints = 40401;  // a 201 x 201 spiral
inline constexpr std::size_t kMinPeakPoints = 3;

// Offsets of a square spiral from the centre outwards: rings of `pitch` spacing, clipped to
// +-half range per axis.
std::vector<std::array<double, 2>> SpiralOffsets(std::array<double, 2> halfRange,
                                                 std::array<double, 2> pitch);

// Offsets 0, +p, -p, +2p, -2p, ... within +-half range.
std::vector<double> AlternatingOffsets(double halfRange, double pitch);

// `points` evenly spaced offsets across `width`, centred on 0 (at least kMinPeakPoints).
std::vector<double> LineOffsets(double width, std::size_t points);

// The vertex of a parabola fitted to the samples whose signal is at least
// (100 - levelPercent) % of the largest, kept within them; the largest sample's position
// when fewer than three qualify or they show no maximum. `positions` must not be empty.
double PeakPosition(const std::vector<double>& positions, const std::vector<double>& signals,
                    double levelPercent);

}  // namespace Orvane::Sim
