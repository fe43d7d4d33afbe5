/*
 * Builds the table of a rotation centre for whichever structure it is instantiated with, so that
 * members, units, rules and notes are written once for all centres.
 */
#pragma once

// Alignment, angle adjustment and profile scan each have a rotation centre of these members.

#include "fields/FieldTable.h"

namespace Orvane::Motion::Fields {

template <class S>
const Structure& CenterFields(const char* owner) {
    namespace R = Rules;
    // These notes state conditions between several axes, which the rule of a single member does
    // not express.
    constexpr const char* kStage = "each a different axis";
    constexpr const char* kSubStage = "0 = none, else an axis not named elsewhere in the centre";
    // The fill runs at most once for each S, on the first call. The table keeps the `owner`
    // pointer without copying the text, so pass a string literal.
    return BuildOnce<S>(owner, "RotationCenter", [&](FieldTable<S>& t) {
        t.ORVMOTION_FIELD(stageAxisID1, kNone, &R::kStageAxis, kStage)
            .ORVMOTION_FIELD(stageAxisID2, kNone, &R::kStageAxis, kStage)
            .ORVMOTION_FIELD(stageAxisID3, kNone, &R::kStageAxis, kStage)
            .ORVMOTION_FIELD(subStageAxisID1, kNone, &R::kSubStageAxis, kSubStage)
            .ORVMOTION_FIELD(subStageAxisID2, kNone, &R::kSubStageAxis, kSubStage)
            .ORVMOTION_FIELD(subStageAxisID3, kNone, &R::kSubStageAxis, kSubStage)
            .ORVMOTION_FIELD(centerX, kAxisUnit)
            .ORVMOTION_FIELD(centerY, kAxisUnit)
            .ORVMOTION_FIELD(centerZ, kAxisUnit);
    });
}

}  // namespace Orvane::Motion::Fields
