#pragma once

// The rotation-centre rule shared by the alignment, angle-adjustment and profile parameter
// checks.

#include <array>
#include <cstdint>

// True when the three stage axes are 1..axisCount and pairwise distinct, each sub-stage
// axis is <= axisCount, and each non-zero sub-stage axis differs from every stage axis and
// from the other sub-stage axes (zeros may repeat).
bool RotationCenterAxesValid(const std::array<std::uint32_t, 3>& stageAxisID,
                             const std::array<std::uint32_t, 3>& subStageAxisID,
                             std::uint32_t axisCount);
