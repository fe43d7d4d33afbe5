// The members of the angle adjustment's and the profile scan's structures.

#include "fields/CenterFields.h"
#include "fields/FieldTable.h"

namespace Orvane::Motion::ParameterFields {
namespace {

namespace R = Rules;
using namespace Fields;  // the table builder and its units

}  // namespace

// The table is built on the first call and the same one is returned afterwards. Type, offset and
// default value are taken from the structure itself, but a new member shows up only once it gets a
// line here.
const Structure& Describe(Tag<AngleAdjustment::AngleAdjustParameter>) {
    using S = AngleAdjustment::AngleAdjustParameter;
    // The alias has to be called S, because ORVMOTION_FIELD expands to &S::member.
    return BuildOnce<S>("AngleAdjustment", "AngleAdjustParameter", [](FieldTable<S>& t) {
        // The fields keep the order of these lines. The digitalOutputPort line becomes
        // Add("digitalOutputPort", &S::digitalOutputPort, ...), and its text is the rule's words
        // followed by "; 0 = none". A line without a rule, such as adjustParamA, gets an empty
        // text and marks a member the library passes unchecked. Tx and Ty members take their rules
        // from separate sets, so a limit changed for one tilt axis must be changed for the other
        // on its own.
        t.ORVMOTION_FIELD(adjustParamA, "s")
            .ORVMOTION_FIELD(analogChannel, kNone, &R::kAdjustAnalogChannel)
            .ORVMOTION_FIELD(analogParam, "V", &R::kAnalogParam)
            .ORVMOTION_FIELD(digitalOutputPort, kNone, &R::kDigitalOutputPort, "0 = none")
            .ORVMOTION_FIELD(optionFlagA, kNone)
            .ORVMOTION_FIELD(optionFlagB, kNone)
            .ORVMOTION_FIELD(adjustParamB, kAxisUnit)
            .ORVMOTION_FIELD(zAxisID, kNone, &R::kZAxis)
            .ORVMOTION_FIELD(zParamA, kAxisUnit)
            .ORVMOTION_FIELD(zParamB, kSpeed, &R::kZParamB)
            .ORVMOTION_FIELD(zParamC, kNone, &R::kZParamC)
            .ORVMOTION_FIELD(zParamD, kNone)
            .ORVMOTION_FIELD(zParamE, kAxisUnit, &R::kZParamE)
            .ORVMOTION_FIELD(txAxisID, kNone, &R::kTiltAxis, "0 = not used")
            .ORVMOTION_FIELD(tyAxisID, kNone, &R::kTiltAxis, "0 = not used")
            .ORVMOTION_FIELD(tiltParamATx, kAxisUnit, &R::kTxRules.paramA)
            .ORVMOTION_FIELD(tiltParamATy, kAxisUnit, &R::kTyRules.paramA)
            .ORVMOTION_FIELD(tiltParamBTx, kAxisUnit, &R::kTxRules.paramB)
            .ORVMOTION_FIELD(tiltParamBTy, kAxisUnit, &R::kTyRules.paramB)
            .ORVMOTION_FIELD(tiltParamCTx, kNone, &R::kTxRules.paramC)
            .ORVMOTION_FIELD(tiltParamCTy, kNone, &R::kTyRules.paramC)
            .ORVMOTION_FIELD(tiltParamDTx, kSpeed)
            .ORVMOTION_FIELD(tiltParamDTy, kSpeed)
            .ORVMOTION_FIELD(tiltParamETx, kNone, &R::kTxRules.paramE)
            .ORVMOTION_FIELD(tiltParamETy, kNone, &R::kTyRules.paramE)
            .ORVMOTION_FIELD(tiltParamFTx, "V", &R::kTxRules.paramF)
            .ORVMOTION_FIELD(tiltParamFTy, "V", &R::kTyRules.paramF)
            .ORVMOTION_FIELD(tiltParamG, kNone, &R::kTiltRounds)
            .ORVMOTION_FIELD(tiltParamH, "ms", &R::kTiltRounds);
    });
}

// The centre types share their member list but not their table: CenterFields is instantiated for
// each type and so keeps one static table per type.
const Structure& Describe(Tag<AngleAdjustment::RotationCenter>) {
    return Fields::CenterFields<AngleAdjustment::RotationCenter>("AngleAdjustment");
}

const Structure& Describe(Tag<Profile::ProfileParameter>) {
    using S = Profile::ProfileParameter;
    return BuildOnce<S>("Profile", "ProfileParameter", [](FieldTable<S>& t) {
        // One rule often serves several members here: the three axes share kProfileAxis, A to C
        // share kProfileSpan, and D to F share kProfileStepping. Changing such a rule changes the
        // text of each of them.
        t.ORVMOTION_FIELD(axisID1, kNone, &R::kProfileAxis, "0 = none")
            .ORVMOTION_FIELD(axisID2, kNone, &R::kProfileAxis, "0 = not used")
            .ORVMOTION_FIELD(axisID3, kNone, &R::kProfileAxis, "0 = not used")
            .ORVMOTION_FIELD(analogChannel1, kNone, &R::kProfileChannel1)
            .ORVMOTION_FIELD(analogChannel2, kNone, &R::kProfileChannel2, "0 = not used")
            .ORVMOTION_FIELD(profileParamA, kAxisUnit, &R::kProfileSpan)
            .ORVMOTION_FIELD(profileParamB, kAxisUnit, &R::kProfileSpan)
            .ORVMOTION_FIELD(profileParamC, "ms", &R::kProfileSpan)
            .ORVMOTION_FIELD(profileParamD, kAxisUnit, &R::kProfileStepping)
            .ORVMOTION_FIELD(profileParamE, kSpeed, &R::kProfileStepping)
            .ORVMOTION_FIELD(profileParamF, kSpeed, &R::kProfileStepping)
            .ORVMOTION_FIELD(profileParamG, kNone);
    });
}

const Structure& Describe(Tag<Profile::RotationCenter>) {
    return Fields::CenterFields<Profile::RotationCenter>("Profile");
}

}  // namespace Orvane::Motion::ParameterFields
