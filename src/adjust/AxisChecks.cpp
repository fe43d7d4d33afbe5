/*
 * Decides from axis states whether a run may start or stop. Each public check turns the block's
 * axis numbers into three with RunAxes, then AllAxesPass looks them up one by one and stops at the
 * first that fails. The two predicates set how strict the check is.
 */
#include "adjust/AxisChecks.h"

#include <optional>

using Orvane::Motion::AngleAdjustment;
using Orvane::Motion::Profile;

namespace {

bool ServoUsable(const AxisState& state) {
    return state.servoOn != 0 && state.servoAlarm == 0;
}

bool ReadyToScan(const AxisState& state) {
    return ServoUsable(state) && state.cwLimitSignal == 0 && state.ccwLimitSignal == 0 &&
           state.moving == 0;
}

// An axis the snapshot has no state for cannot pass.
template <class Predicate>
bool AllAxesPass(AdsConnection& link, const std::array<std::uint32_t, 3>& axes,
                 Predicate predicate) {
    for (std::uint32_t axis : axes) {
        const std::optional<AxisState> state = link.FindAxisState(axis);
        if (!state || !predicate(*state)) return false;
    }
    return true;
}

}  // namespace

std::array<std::uint32_t, 3> RunAxes(std::uint32_t first, std::uint32_t second,
                                     std::uint32_t third) {
    // A zero falls back to the first axis, which is then simply tested again: 4, 0, 6 gives 4, 4,
    // 6.
    return {first, second != 0 ? second : first, third != 0 ? third : first};
}

AngleAdjustment::ErrorCode CheckAngleAdjustmentAxes(AdsConnection& link,
                                                    const AngleAdjustmentParameterBlock& block) {
    // Must come before RunAxes, which would otherwise pass axis 0 on to the lookup.
    if (block.zAxisID == 0) return AngleAdjustment::NoError;
    const auto axes = RunAxes(block.zAxisID, block.txAxisID, block.tyAxisID);
    return AllAxesPass(link, axes, ServoUsable) ? AngleAdjustment::NoError
                                                : AngleAdjustment::AxisError;
}

Profile::ErrorCode CheckProfileStartAxes(AdsConnection& link, const ProfileParameterBlock& block) {
    if (block.axisID1 == 0) return Profile::NoError;
    const auto axes = RunAxes(block.axisID1, block.axisID2, block.axisID3);
    return AllAxesPass(link, axes, ReadyToScan) ? Profile::NoError : Profile::AxisError;
}

Profile::ErrorCode CheckProfileStopAxes(AdsConnection& link, const ProfileParameterBlock& block) {
    if (block.axisID1 == 0) return Profile::NoError;
    const auto axes = RunAxes(block.axisID1, block.axisID2, block.axisID3);
    // Uses the looser predicate because a stop is requested while axes move, and motion or a limit
    // signal must not count against it.
    return AllAxesPass(link, axes, ServoUsable) ? Profile::NoError : Profile::AxisError;
}
