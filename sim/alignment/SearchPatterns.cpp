#include "sim/alignment/SearchPatterns.h"

#include <algorithm>
#include <cmath>

namespace Orvane::Sim {

std::vector<std::array<double, 2>> SpiralOffsets(std::array<double, 2> halfRange,
                                                 std::array<double, 2> pitch) {
    std::vector<std::array<double, 2>> offsets{{0.0, 0.0}};
    const auto inside = [&](int i, int j) {
        return std::abs(i * pitch[0]) <= halfRange[0] && std::abs(j * pitch[1]) <= halfRange[1];
    };
    const auto add = [&](int i, int j) {
        if (inside(i, j) && offsets.size() < kMaxFieldPoints) {
            offsets.push_back({i * pitch[0], j * pitch[1]});
        }
    };
    for (int ring = 1; ring * pitch[0] <= halfRange[0] || ring * pitch[1] <= halfRange[1]; ++ring) {
        if (offsets.size() >= kMaxFieldPoints) break;
        for (int j = -ring + 1; j <= ring; ++j) add(ring, j);
        for (int i = ring - 1; i >= -ring; --i) add(i, ring);
        for (int j = ring - 1; j >= -ring; --j) add(-ring, j);
        for (int i = -ring + 1; i <= ring; ++i) add(i, -ring);
    }
    return offsets;
}

std::vector<double> AlternatingOffsets(double halfRange, double pitch) {
    std::vector<double> offsets{0.0};
    for (int step = 1; step * pitch <= halfRange && offsets.size() < kMaxFieldPoints; ++step) {
        offsets.push_back(step * pitch);
        offsets.push_back(-step * pitch);
    }
    return offsets;
}

std::vector<double> LineOffsets(double width, std::size_t points) {
    points = std::max(points, kMinPeakPoints);
    std::vector<double> offsets(points);
    for (std::size_t k = 0; k < points; ++k) {
        offsets[k] =
            -width / 2.0 + width * static_cast<double>(k) / static_cast<double>(points - 1);
    }
    return offsets;
}

double PeakPosition(const std::vector<double>& positions, const std::vector<double>& signals,
                    double levelPercent) {
    const double largest = *std::max_element(signals.begin(), signals.end());
    const double level = largest * (100.0 - std::clamp(levelPercent, 0.0, 100.0)) / 100.0;
    double weighted = 0.0;
    double total = 0.0;
    for (std::size_t k = 0; k < positions.size() && k < signals.size(); ++k) {
        if (signals[k] >= level) {
            weighted += positions[k] * signals[k];
            total += signals[k];
        }
    }
    if (!(total > 0.0)) {
        return positions[std::max_element(signals.begin(), signals.end()) - signals.begin()];
    }
    return weighted / total;
}

}  // namespace Orvane::Sim
