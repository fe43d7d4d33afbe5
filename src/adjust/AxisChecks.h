#pragma once

// The axis checks of angle-adjustment and profile starts and stops, answered from the
// status snapshot. An axis the snapshot has no state for (before the first connection, or
// a number beyond the controller's axes) counts as failing the check.

#include <array>
#include <cstdint>

#include "adjust/AngleAdjustmentParameterBlock.h"
#include "adjust/ProfileParameterBlock.h"
#include "link/AdsConnection.h"

// The three axes of a run: the first, and the second and third with 0 replaced by the first.
std::array<std::uint32_t, 3> RunAxes(std::uint32_t first, std::uint32_t second,
                                     std::uint32_t third);

// Stop check: AxisError when an axis has its servo alarm set or its servo off. With Z axis
// 0 nothing is read.
Orvane::Motion::AngleAdjustment::ErrorCode CheckAngleAdjustmentAxes(
    AdsConnection& link, const AngleAdjustmentParameterBlock& block);

// Start check: every scan axis servo on, no alarm, no limit signal, not moving. Stop check:
// servo on, no alarm. With axisID1 0 both give NoError and read nothing.
Orvane::Motion::Profile::ErrorCode CheckProfileStartAxes(AdsConnection& link,
                                                         const ProfileParameterBlock& block);
Orvane::Motion::Profile::ErrorCode CheckProfileStopAxes(AdsConnection& link,
                                                        const ProfileParameterBlock& block);
