/*
 * Pure geometry and arithmetic for the searches: two functions list field points from the centre
 * outwards, one lists the points of a line scan, and PeakPosition turns the samples of such a scan
 * into a peak position. The field lists are ordered so that a search that stops at the first light
 * tries near points first.
 */
#include "sim/alignment/SearchPatterns.h"

#include <algorithm>
#include <cmath>

namespace Orvane::Sim {

std::vector<std::array<double, 2>> SpiralOffsets(std::array<double, 2> halfRange,
                                                 std::array<double, 2> pitch) {
    std::vector<std::array<double, 2>> offsets{{0.0, 0.0}};
    // The limits are inclusive, so a point exactly on the edge of the field counts.
    const auto inside = [&](int i, int j) {
        return std::abs(i * pitch[0]) <= halfRange[0] && std::abs(j * pitch[1]) <= halfRange[1];
    };
    const auto add = [&](int i, int j) {
        if (inside(i, j) && offsets.size() < kMaxFieldPoints) {
            offsets.push_back({i * pitch[0], j * pitch[1]});
        }
    };
    // Goes on while either axis has room, so an oblong field is covered to its ends. With half
    // ranges 2 and 1 and pitch 1, ring 2 adds only the points at x = 2 and x = -2, which makes 5 x
    // 3 in all.
    for (int ring = 1; ring * pitch[0] <= halfRange[0] || ring * pitch[1] <= halfRange[1]; ++ring) {
        if (offsets.size() >= kMaxFieldPoints) break;
        // The four sides follow one another without repeating a corner. Ring 1 gives (1,0) (1,1)
        // (0,1) (-1,1) (-1,0) (-1,-1) (0,-1) (1,-1).
        for (int j = -ring + 1; j <= ring; ++j) add(ring, j);
        for (int i = ring - 1; i >= -ring; --i) add(i, ring);
        for (int j = ring - 1; j >= -ring; --j) add(-ring, j);
        for (int i = -ring + 1; i <= ring; ++i) add(i, -ring);
    }
    return offsets;
}

std::vector<double> AlternatingOffsets(double halfRange, double pitch) {
    std::vector<double> offsets{0.0};
    // Points are added in pairs to the first one, so the size stays odd and ends exactly at the
    // odd limit, not above it.
    for (int step = 1; step * pitch <= halfRange && offsets.size() < kMaxFieldPoints; ++step) {
        offsets.push_back(step * pitch);
        offsets.push_back(-step * pitch);
    }
    return offsets;
}

std::vector<double> LineOffsets(double width, std::size_t points) {
    // The minimum also keeps the divisor below from being 0. Width 4 with 5 points gives -2, -1,
    // 0, 1, 2.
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
    const std::size_t count = std::min(positions.size(), signals.size());
    const std::size_t best =
        std::max_element(signals.begin(), signals.begin() + count) - signals.begin();
    // With a largest signal of 10 and levelPercent 30, samples from 7 upwards are fitted.
    const double level = signals[best] * (100.0 - std::clamp(levelPercent, 0.0, 100.0)) / 100.0;

    // Least-squares parabola through the samples at or above the level, centred on the
    // best sample for conditioning; its vertex is the peak.
    double sums[5] = {};     // sum of d^0 .. d^4
    double moments[3] = {};  // sum of y * d^0 .. d^2
    double low = positions[best];
    double high = positions[best];
    std::size_t used = 0;
    for (std::size_t k = 0; k < count; ++k) {
        // Written as a negation so that a NaN sample is left out too.
        if (!(signals[k] >= level)) continue;
        const double d = positions[k] - positions[best];
        double power = 1.0;
        for (int n = 0; n < 5; ++n, power *= d) {
            sums[n] += power;
            if (n < 3) moments[n] += signals[k] * power;
        }
        low = std::min(low, positions[k]);
        high = std::max(high, positions[k]);
        ++used;
    }
    if (used < 3) return positions[best];
    // Normal equations [s4 s3 s2; s3 s2 s1; s2 s1 s0] (a b c) = (m2 m1 m0), by Cramer's rule.
    const auto det3 = [](double a, double b, double c, double d, double e, double f, double g,
                         double h, double i) {
        return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    };
    const double det =
        det3(sums[4], sums[3], sums[2], sums[3], sums[2], sums[1], sums[2], sums[1], sums[0]);
    // The determinant vanishes when the samples do not lie at three different positions, as when
    // several were taken at one spot.
    if (!(std::abs(det) > 0.0)) return positions[best];
    const double a = det3(moments[2], sums[3], sums[2], moments[1], sums[2], sums[1], moments[0],
                          sums[1], sums[0]) /
                     det;
    const double b = det3(sums[4], moments[2], sums[2], sums[3], moments[1], sums[1], sums[2],
                          moments[0], sums[0]) /
                     det;
    // Only a parabola that opens downwards has a maximum. Signals 6, 10, 8 at -1, 0, 1, all
    // fitted, give a = -3 and b = 1, so the vertex is at 1/6.
    if (!(a < 0.0)) return positions[best];
    return std::clamp(positions[best] - b / (2.0 * a), low, high);
}

}  // namespace Orvane::Sim
