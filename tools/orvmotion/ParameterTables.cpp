/*
 * Builds one table per parameter structure of alignment, angle adjustment and profile scan,
 * pairing each JSON key with the member it fills. ParameterFields uses such a table both ways:
 * Read turns a JSON object into a structure, Write turns a structure back into JSON. The accessors
 * keep their tables in function-local statics, so a table is built on the first call and then
 * shared by const reference. Runs of members common to several structures are appended by the
 * helper templates. The order of the Field calls sets the key order of Write and Names, while Read
 * looks keys up by name.
 */
#include "ParameterTables.h"

namespace OrvTool {

namespace Motion = Orvane::Motion;

// Each key is spelled once, as the member of the structure `S` it fills.
#define ORVTOOL_FIELD(member) Field(#member, &S::member)

namespace {

// The members of the focus and the loop-back search after the focus search's subMode.
template <class S>
void AddVolumeSearchFields(ParameterFields<S>& fields) {
    // ORVTOOL_FIELD(xAxisID) becomes Field("xAxisID", &S::xAxisID), so a type called S must be in
    // scope; here it is the template parameter. The member's type is deduced from the pointer and
    // decides which JSON values are accepted: an unsigned 16-bit member takes 0 to 65535. A member
    // added to the structure needs a line here as well, otherwise Read refuses its key as unknown
    // and Write leaves it out.
    fields.ORVTOOL_FIELD(xAxisID)
        .ORVTOOL_FIELD(yAxisID)
        .ORVTOOL_FIELD(zAxisID)
        .ORVTOOL_FIELD(auxiliaryAxisID)
        .ORVTOOL_FIELD(angleX)
        .ORVTOOL_FIELD(angleY)
        .ORVTOOL_FIELD(powerMeterChannel)
        .ORVTOOL_FIELD(analogChannel)
        .ORVTOOL_FIELD(optionFlagA)
        .ORVTOOL_FIELD(optionFlagB)
        .ORVTOOL_FIELD(powerMeterRange)
        .ORVTOOL_FIELD(channelParamA)
        .ORVTOOL_FIELD(channelParamB)
        .ORVTOOL_FIELD(searchParamH)
        .ORVTOOL_FIELD(axisParamAX)
        .ORVTOOL_FIELD(axisParamAY)
        .ORVTOOL_FIELD(axisParamAZ)
        .ORVTOOL_FIELD(axisParamBX)
        .ORVTOOL_FIELD(axisParamBY)
        .ORVTOOL_FIELD(axisParamBZ)
        .ORVTOOL_FIELD(searchParamI)
        .ORVTOOL_FIELD(axisParamCX)
        .ORVTOOL_FIELD(axisParamCY)
        .ORVTOOL_FIELD(axisParamCZ)
        .ORVTOOL_FIELD(axisParamDX)
        .ORVTOOL_FIELD(axisParamDY)
        .ORVTOOL_FIELD(axisParamDZ)
        .ORVTOOL_FIELD(axisParamEX)
        .ORVTOOL_FIELD(axisParamEY)
        .ORVTOOL_FIELD(axisParamEZ)
        .ORVTOOL_FIELD(axisParamFX)
        .ORVTOOL_FIELD(axisParamFY)
        .ORVTOOL_FIELD(axisParamFZ)
        .ORVTOOL_FIELD(axisParamGX)
        .ORVTOOL_FIELD(axisParamGY)
        .ORVTOOL_FIELD(axisParamGZ)
        .ORVTOOL_FIELD(searchParamJ)
        .ORVTOOL_FIELD(searchParamK);
}

// The X/Y search members that close the flat and both rotation searches.
template <class S>
void AddXYSearchFields(ParameterFields<S>& fields) {
    // Compiles for any structure that has these members, whatever else it holds. A member renamed
    // in only one of the structures stops the build here, so a key cannot silently drift away from
    // its member.
    fields.ORVTOOL_FIELD(axisParamAX)
        .ORVTOOL_FIELD(axisParamAY)
        .ORVTOOL_FIELD(axisParamBX)
        .ORVTOOL_FIELD(axisParamBY)
        .ORVTOOL_FIELD(searchParamI)
        .ORVTOOL_FIELD(axisParamCX)
        .ORVTOOL_FIELD(axisParamCY)
        .ORVTOOL_FIELD(axisParamDX)
        .ORVTOOL_FIELD(axisParamDY)
        .ORVTOOL_FIELD(axisParamEX)
        .ORVTOOL_FIELD(axisParamEY)
        .ORVTOOL_FIELD(axisParamFX)
        .ORVTOOL_FIELD(axisParamFY)
        .ORVTOOL_FIELD(axisParamGX)
        .ORVTOOL_FIELD(axisParamGY)
        .ORVTOOL_FIELD(searchParamJ)
        .ORVTOOL_FIELD(searchParamK);
}

// The first members of both rotation searches: the search and rotation axes.
template <class S>
void AddRotationAxisFields(ParameterFields<S>& fields) {
    // Must be called before the other helpers, because fields are appended: these nine keys then
    // lead the output of Write and Names.
    fields.ORVTOOL_FIELD(xAxisID)
        .ORVTOOL_FIELD(yAxisID)
        .ORVTOOL_FIELD(auxiliaryAxisID)
        .ORVTOOL_FIELD(angleX)
        .ORVTOOL_FIELD(angleY)
        .ORVTOOL_FIELD(rotationAxisID)
        .ORVTOOL_FIELD(rotationParamA)
        .ORVTOOL_FIELD(rotationDirection)
        .ORVTOOL_FIELD(rotationParamB);
}

// The last members of both rotation searches: two channels and the X/Y search.
template <class S>
void AddTwoChannelFields(ParameterFields<S>& fields) {
    // Channel settings come in pairs ending in 1 and 2, unlike the single-channel searches, whose
    // keys have no number.
    fields.ORVTOOL_FIELD(powerMeterChannel1)
        .ORVTOOL_FIELD(powerMeterChannel2)
        .ORVTOOL_FIELD(analogChannel1)
        .ORVTOOL_FIELD(analogChannel2)
        .ORVTOOL_FIELD(optionFlagA)
        .ORVTOOL_FIELD(optionFlagB)
        .ORVTOOL_FIELD(powerMeterRange1)
        .ORVTOOL_FIELD(powerMeterRange2)
        .ORVTOOL_FIELD(channelParamA1)
        .ORVTOOL_FIELD(channelParamA2)
        .ORVTOOL_FIELD(channelParamB1)
        .ORVTOOL_FIELD(channelParamB2);
    // Called last so that the 17 X/Y keys follow the 12 channel keys, 29 in all from this helper.
    AddXYSearchFields(fields);
}

// Alignment, angle adjustment and profile scan each have a rotation centre of these members.
template <class S>
const ParameterFields<S>& CenterFields() {
    // A static inside a template exists once for each S, so the three rotation-centre types get
    // separate tables with the same nine keys. They also share the wording "a rotation centre" in
    // errors; the source name passed to Read is what tells the user which file is meant.
    static const auto fields = ParameterFields<S>("a rotation centre")
                                   .ORVTOOL_FIELD(stageAxisID1)
                                   .ORVTOOL_FIELD(stageAxisID2)
                                   .ORVTOOL_FIELD(stageAxisID3)
                                   .ORVTOOL_FIELD(subStageAxisID1)
                                   .ORVTOOL_FIELD(subStageAxisID2)
                                   .ORVTOOL_FIELD(subStageAxisID3)
                                   .ORVTOOL_FIELD(centerX)
                                   .ORVTOOL_FIELD(centerY)
                                   .ORVTOOL_FIELD(centerZ);
    return fields;
}

}  // namespace

// A single search moves along one axis, so its keys have no X, Y or Z ending (axisParamA, not
// axisParamAX). None of the shared helpers fits, and the members are listed in full.
const ParameterFields<Motion::Alignment::SingleParameter>& SingleFields() {
    using S = Motion::Alignment::SingleParameter;
    // Field returns a reference to the temporary table. Plain auto copies the finished table out
    // of it before the temporary is destroyed at the end of the statement; declaring this as a
    // reference would leave it dangling.
    static const auto fields = ParameterFields<S>("a single search")
                                   .ORVTOOL_FIELD(subMode)
                                   .ORVTOOL_FIELD(axisID)
                                   .ORVTOOL_FIELD(auxiliaryAxisID)
                                   .ORVTOOL_FIELD(angle)
                                   .ORVTOOL_FIELD(powerMeterChannel)
                                   .ORVTOOL_FIELD(analogChannel)
                                   .ORVTOOL_FIELD(optionFlagA)
                                   .ORVTOOL_FIELD(optionFlagB)
                                   .ORVTOOL_FIELD(powerMeterRange)
                                   .ORVTOOL_FIELD(channelParamA)
                                   .ORVTOOL_FIELD(channelParamB)
                                   .ORVTOOL_FIELD(axisParamA)
                                   .ORVTOOL_FIELD(axisParamC)
                                   .ORVTOOL_FIELD(axisParamD)
                                   .ORVTOOL_FIELD(axisParamE)
                                   .ORVTOOL_FIELD(axisParamF)
                                   .ORVTOOL_FIELD(axisParamG)
                                   .ORVTOOL_FIELD(searchParamJ)
                                   .ORVTOOL_FIELD(searchParamK);
    return fields;
}

// Has 12 keys of its own followed by the 17 shared X/Y keys, 29 in total.
const ParameterFields<Motion::Alignment::FlatParameter>& FlatFields() {
    using S = Motion::Alignment::FlatParameter;
    // The helpers take a named table and return nothing, so they cannot be part of a call chain.
    // The lambda gives them a local table to extend and runs once, when the static is initialised,
    // which lets the finished table stay const.
    static const auto fields = [] {
        ParameterFields<S> fields("a flat search");
        fields.ORVTOOL_FIELD(xAxisID)
            .ORVTOOL_FIELD(yAxisID)
            .ORVTOOL_FIELD(auxiliaryAxisID)
            .ORVTOOL_FIELD(angleX)
            .ORVTOOL_FIELD(angleY)
            .ORVTOOL_FIELD(powerMeterChannel)
            .ORVTOOL_FIELD(analogChannel)
            .ORVTOOL_FIELD(optionFlagA)
            .ORVTOOL_FIELD(optionFlagB)
            .ORVTOOL_FIELD(powerMeterRange)
            .ORVTOOL_FIELD(channelParamA)
            .ORVTOOL_FIELD(channelParamB);
        // Goes after the chain above to keep the X/Y keys at the end of the written JSON.
        AddXYSearchFields(fields);
        return fields;
    }();
    return fields;
}

// Differs from the loop-back table only in its description and the leading subMode key: 1 + 38
// shared keys make 39.
const ParameterFields<Motion::Alignment::FocusParameter>& FocusFields() {
    using S = Motion::Alignment::FocusParameter;
    static const auto fields = [] {
        ParameterFields<S> fields("a focus search");
        // Added before the helper call, so that subMode is the first key written.
        fields.ORVTOOL_FIELD(subMode);
        AddVolumeSearchFields(fields);
        return fields;
    }();
    return fields;
}

// Consists of the 38 shared volume-search keys alone. No alias S is needed, since the field macro
// is not used in this body; the helper brings its own S. Adding a field of its own here would need
// the alias.
const ParameterFields<Motion::Alignment::LoopBackParameter>& LoopBackFields() {
    static const auto fields = [] {
        ParameterFields<Motion::Alignment::LoopBackParameter> fields("a loop-back search");
        AddVolumeSearchFields(fields);
        return fields;
    }();
    return fields;
}

// Made up entirely of the two rotation helpers: 9 axis keys, then 29 channel and X/Y keys, 38 in
// total. A change to either helper also changes the MMF rotation table.
const ParameterFields<Motion::Alignment::TwoChRotationParameter>& TwoChRotationFields() {
    static const auto fields = [] {
        ParameterFields<Motion::Alignment::TwoChRotationParameter> fields(
            "a two-channel rotation search");
        AddRotationAxisFields(fields);
        AddTwoChannelFields(fields);
        return fields;
    }();
    return fields;
}

// The two-channel rotation keys with three more in the middle, 41 in total.
const ParameterFields<Motion::Alignment::MMFRotationParameter>& MMFRotationFields() {
    using S = Motion::Alignment::MMFRotationParameter;
    static const auto fields = [] {
        ParameterFields<S> fields("an MMF rotation search");
        AddRotationAxisFields(fields);
        // Sits between the two helper calls because the extra keys belong after the rotation axes
        // and before the channels. This position is the reason the rotation keys are split over
        // two helpers.
        fields.ORVTOOL_FIELD(mmfAxisID).ORVTOOL_FIELD(mmfParamA).ORVTOOL_FIELD(mmfParamB);
        AddTwoChannelFields(fields);
        return fields;
    }();
    return fields;
}

// The rotation-centre types of alignment, angle adjustment and profile scan are distinct although
// their keys match, so each has its own accessor.
const ParameterFields<Motion::Alignment::RotationCenter>& AlignmentCenterFields() {
    return CenterFields<Motion::Alignment::RotationCenter>();
}

// Tilt members come in pairs ending in Tx and Ty, one for each tilt axis, apart from tiltParamG
// and tiltParamH, which are single. The Z members have one value each. No other structure shares
// this layout, so the list stands here in full.
const ParameterFields<Motion::AngleAdjustment::AngleAdjustParameter>& AngleAdjustFields() {
    using S = Motion::AngleAdjustment::AngleAdjustParameter;
    static const auto fields = ParameterFields<S>("an angle adjustment")
                                   .ORVTOOL_FIELD(adjustParamA)
                                   .ORVTOOL_FIELD(analogChannel)
                                   .ORVTOOL_FIELD(analogParam)
                                   .ORVTOOL_FIELD(digitalOutputPort)
                                   .ORVTOOL_FIELD(optionFlagA)
                                   .ORVTOOL_FIELD(optionFlagB)
                                   .ORVTOOL_FIELD(adjustParamB)
                                   .ORVTOOL_FIELD(zAxisID)
                                   .ORVTOOL_FIELD(zParamA)
                                   .ORVTOOL_FIELD(zParamB)
                                   .ORVTOOL_FIELD(zParamC)
                                   .ORVTOOL_FIELD(zParamD)
                                   .ORVTOOL_FIELD(zParamE)
                                   .ORVTOOL_FIELD(txAxisID)
                                   .ORVTOOL_FIELD(tyAxisID)
                                   .ORVTOOL_FIELD(tiltParamATx)
                                   .ORVTOOL_FIELD(tiltParamATy)
                                   .ORVTOOL_FIELD(tiltParamBTx)
                                   .ORVTOOL_FIELD(tiltParamBTy)
                                   .ORVTOOL_FIELD(tiltParamCTx)
                                   .ORVTOOL_FIELD(tiltParamCTy)
                                   .ORVTOOL_FIELD(tiltParamDTx)
                                   .ORVTOOL_FIELD(tiltParamDTy)
                                   .ORVTOOL_FIELD(tiltParamETx)
                                   .ORVTOOL_FIELD(tiltParamETy)
                                   .ORVTOOL_FIELD(tiltParamFTx)
                                   .ORVTOOL_FIELD(tiltParamFTy)
                                   .ORVTOOL_FIELD(tiltParamG)
                                   .ORVTOOL_FIELD(tiltParamH);
    return fields;
}

// Same nine keys as the alignment centre, but filled into the angle adjustment's own type.
const ParameterFields<Motion::AngleAdjustment::RotationCenter>& AngleAdjustCenterFields() {
    return CenterFields<Motion::AngleAdjustment::RotationCenter>();
}

// This table serves both directions in the profile-scan command: it reads the parameter file and
// prints the keys with their defaults.
const ParameterFields<Motion::Profile::ProfileParameter>& ProfileFields() {
    using S = Motion::Profile::ProfileParameter;
    static const auto fields = ParameterFields<S>("a profile scan")
                                   .ORVTOOL_FIELD(axisID1)
                                   .ORVTOOL_FIELD(axisID2)
                                   .ORVTOOL_FIELD(axisID3)
                                   .ORVTOOL_FIELD(analogChannel1)
                                   .ORVTOOL_FIELD(analogChannel2)
                                   .ORVTOOL_FIELD(profileParamA)
                                   .ORVTOOL_FIELD(profileParamB)
                                   .ORVTOOL_FIELD(profileParamC)
                                   .ORVTOOL_FIELD(profileParamD)
                                   .ORVTOOL_FIELD(profileParamE)
                                   .ORVTOOL_FIELD(profileParamF)
                                   .ORVTOOL_FIELD(profileParamG);
    return fields;
}

// Instantiates the shared template a third time, for the profile scan's centre type.
const ParameterFields<Motion::Profile::RotationCenter>& ProfileCenterFields() {
    return CenterFields<Motion::Profile::RotationCenter>();
}

#undef ORVTOOL_FIELD

}  // namespace OrvTool
