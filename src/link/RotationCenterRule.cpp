/*
 * Checks the axis numbers in two passes: the first settles ranges and repeated stage axes, the
 * second compares each sub-stage axis in use with both sets.
 */
#include "link/RotationCenterRule.h"

bool RotationCenterAxesValid(const std::array<std::uint32_t, 3>& stageAxisID,
                             const std::array<std::uint32_t, 3>& subStageAxisID,
                             std::uint32_t axisCount) {
    for (std::size_t k = 0; k < 3; ++k) {
        if (stageAxisID[k] < 1 || stageAxisID[k] > axisCount) return false;
        if (subStageAxisID[k] > axisCount) return false;
        for (std::size_t other = k + 1; other < 3; ++other) {
            if (stageAxisID[k] == stageAxisID[other]) return false;
        }
    }
    for (std::size_t k = 0; k < 3; ++k) {
        const std::uint32_t axis = subStageAxisID[k];
        // Zero skips the distinctness tests: with stage axes 1, 2, 3 and 12 axes, sub-stage 4, 0,
        // 0 passes but 4, 4, 0 fails.
        if (axis == 0) continue;
        for (std::size_t other = 0; other < 3; ++other) {
            if (axis == stageAxisID[other]) return false;
            if (other != k && axis == subStageAxisID[other]) return false;
        }
    }
    return true;
}
