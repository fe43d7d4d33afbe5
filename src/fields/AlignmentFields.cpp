// The members of the search structures and the rotation centre of Alignment.

#include "fields/CenterFields.h"
#include "fields/FieldTable.h"

namespace Orvane::Motion::ParameterFields {
namespace {

namespace R = Rules;
using namespace Fields;  // the table builder and its units
// Add puts this after the rule's own words, separated by "; ". The single search has just one
// search axis and gives a shorter note instead.
constexpr const char* kAuxiliary = "0 = none, else not a search axis";

// The single search's channel members, spelled without a channel number.
template <class S>
void AddOneChannel(FieldTable<S>& t) {
    // The flat search uses this too, as do the focus and loop-back searches through
    // AddVolumeSearch, so a change here reaches four tables. Each of those structures must have
    // all of these members, or the template does not compile.
    t.ORVMOTION_FIELD(powerMeterChannel, kNone, &R::kPowerMeterChannel)
        .ORVMOTION_FIELD(analogChannel, kNone, &R::kAnalogChannel)
        .ORVMOTION_FIELD(optionFlagA, kNone)
        .ORVMOTION_FIELD(optionFlagB, kNone)
        .ORVMOTION_FIELD(powerMeterRange, "dBm", &R::kPowerMeterRange)
        .ORVMOTION_FIELD(channelParamA, "µW", &R::kChannelParamA)
        .ORVMOTION_FIELD(channelParamB, "%", &R::kChannelParamB);
}

// The two-channel form of AddOneChannel, used by both rotation searches. Members are grouped by
// kind and not by channel, and the option flags exist once for both channels.
template <class S>
void AddTwoChannels(FieldTable<S>& t) {
    // Both power meter channels are checked by the same rule, which looks at one member; the note
    // on the second adds that the two must differ.
    t.ORVMOTION_FIELD(powerMeterChannel1, kNone, &R::kPowerMeterChannel)
        .ORVMOTION_FIELD(powerMeterChannel2, kNone, &R::kPowerMeterChannel,
                         "not powerMeterChannel1")
        .ORVMOTION_FIELD(analogChannel1, kNone, &R::kAnalogChannel)
        .ORVMOTION_FIELD(analogChannel2, kNone, &R::kAnalogChannel)
        .ORVMOTION_FIELD(optionFlagA, kNone)
        .ORVMOTION_FIELD(optionFlagB, kNone)
        .ORVMOTION_FIELD(powerMeterRange1, "dBm", &R::kPowerMeterRange)
        .ORVMOTION_FIELD(powerMeterRange2, "dBm", &R::kPowerMeterRange)
        .ORVMOTION_FIELD(channelParamA1, "µW", &R::kChannelParamA)
        .ORVMOTION_FIELD(channelParamA2, "µW", &R::kChannelParamA)
        .ORVMOTION_FIELD(channelParamB1, "%", &R::kChannelParamB)
        .ORVMOTION_FIELD(channelParamB2, "%", &R::kChannelParamB);
}

// Shared by every search here except the single one, which has one axisID in place of the pair.
template <class S>
void AddSearchAxes(FieldTable<S>& t) {
    t.ORVMOTION_FIELD(xAxisID, kNone, &R::kSearchAxis)
        .ORVMOTION_FIELD(yAxisID, kNone, &R::kSearchAxis);
}

// Separate from AddSearchAxes because the volume searches list zAxisID between the two groups.
template <class S>
void AddAuxiliaryAndAngles(FieldTable<S>& t) {
    t.ORVMOTION_FIELD(auxiliaryAxisID, kNone, &R::kAuxiliaryAxis, kAuxiliary)
        .ORVMOTION_FIELD(angleX, "deg", &R::kAngle)
        .ORVMOTION_FIELD(angleY, "deg", &R::kAngle);
}

// The X/Y search members that close the flat and both rotation searches.
template <class S>
void AddXYSearch(FieldTable<S>& t) {
    // X and Y of a pair share unit and rule, so their limits cannot drift apart. searchParamI
    // belongs to no axis and stands once, between the B and C pairs.
    t.ORVMOTION_FIELD(axisParamAX, kAxisUnit, &R::kAxisParamA)
        .ORVMOTION_FIELD(axisParamAY, kAxisUnit, &R::kAxisParamA)
        .ORVMOTION_FIELD(axisParamBX, kAxisUnit, &R::kAxisParamB)
        .ORVMOTION_FIELD(axisParamBY, kAxisUnit, &R::kAxisParamB)
        .ORVMOTION_FIELD(searchParamI, "ms", &R::kSearchParamI)
        .ORVMOTION_FIELD(axisParamCX, kSpeed, &R::kAxisParamC)
        .ORVMOTION_FIELD(axisParamCY, kSpeed, &R::kAxisParamC)
        .ORVMOTION_FIELD(axisParamDX, kAxisUnit, &R::kAxisParamD)
        .ORVMOTION_FIELD(axisParamDY, kAxisUnit, &R::kAxisParamD)
        .ORVMOTION_FIELD(axisParamEX, kNone, &R::kAxisParamE)
        .ORVMOTION_FIELD(axisParamEY, kNone, &R::kAxisParamE)
        .ORVMOTION_FIELD(axisParamFX, "%", &R::kAxisParamF)
        .ORVMOTION_FIELD(axisParamFY, "%", &R::kAxisParamF)
        .ORVMOTION_FIELD(axisParamGX, kAxisUnit, &R::kAxisParamG)
        .ORVMOTION_FIELD(axisParamGY, kAxisUnit, &R::kAxisParamG);
}

// All six search tables end with these two fields, which follow the same rule.
template <class S>
void AddRounds(FieldTable<S>& t) {
    t.ORVMOTION_FIELD(searchParamJ, kNone, &R::kRounds)
        .ORVMOTION_FIELD(searchParamK, kNone, &R::kRounds);
}

// The focus and the loop-back search after the focus search's subMode.
template <class S>
void AddVolumeSearch(FieldTable<S>& t) {
    // The calls append fields as they run, so their order is the order of the finished table:
    // axes, auxiliary axis and angles, channel, search members, rounds.
    AddSearchAxes(t);
    t.ORVMOTION_FIELD(zAxisID, kNone, &R::kSearchAxis);
    AddAuxiliaryAndAngles(t);
    AddOneChannel(t);
    // AddXYSearch cannot be reused here, because each Z member follows its X and Y partners;
    // calling it would move the Z fields behind all the others. A rule added to a pair there has
    // to be added to the three members here as well.
    t.ORVMOTION_FIELD(searchParamH, "%", &R::kSearchParamH)
        .ORVMOTION_FIELD(axisParamAX, kAxisUnit, &R::kAxisParamA)
        .ORVMOTION_FIELD(axisParamAY, kAxisUnit, &R::kAxisParamA)
        .ORVMOTION_FIELD(axisParamAZ, kAxisUnit, &R::kAxisParamA)
        .ORVMOTION_FIELD(axisParamBX, kAxisUnit, &R::kAxisParamB)
        .ORVMOTION_FIELD(axisParamBY, kAxisUnit, &R::kAxisParamB)
        .ORVMOTION_FIELD(axisParamBZ, kAxisUnit, &R::kAxisParamB)
        .ORVMOTION_FIELD(searchParamI, "ms", &R::kSearchParamI)
        .ORVMOTION_FIELD(axisParamCX, kSpeed, &R::kAxisParamC)
        .ORVMOTION_FIELD(axisParamCY, kSpeed, &R::kAxisParamC)
        .ORVMOTION_FIELD(axisParamCZ, kSpeed, &R::kAxisParamC)
        .ORVMOTION_FIELD(axisParamDX, kAxisUnit, &R::kAxisParamD)
        .ORVMOTION_FIELD(axisParamDY, kAxisUnit, &R::kAxisParamD)
        .ORVMOTION_FIELD(axisParamDZ, kAxisUnit, &R::kAxisParamD)
        .ORVMOTION_FIELD(axisParamEX, kNone, &R::kAxisParamE)
        .ORVMOTION_FIELD(axisParamEY, kNone, &R::kAxisParamE)
        .ORVMOTION_FIELD(axisParamEZ, kNone, &R::kAxisParamE)
        .ORVMOTION_FIELD(axisParamFX, "%", &R::kAxisParamF)
        .ORVMOTION_FIELD(axisParamFY, "%", &R::kAxisParamF)
        .ORVMOTION_FIELD(axisParamFZ, "%", &R::kAxisParamF)
        .ORVMOTION_FIELD(axisParamGX, kAxisUnit, &R::kAxisParamG)
        .ORVMOTION_FIELD(axisParamGY, kAxisUnit, &R::kAxisParamG)
        .ORVMOTION_FIELD(axisParamGZ, kAxisUnit, &R::kAxisParamG);
    AddRounds(t);
}

// The first members of both rotation searches: the search and rotation axes.
template <class S>
void AddRotationAxes(FieldTable<S>& t) {
    // The rotation members are split into a beginning and an end because the MMF search places
    // three members of its own in between. The two-channel search calls both parts back to back.
    AddSearchAxes(t);
    AddAuxiliaryAndAngles(t);
    // The rotation axis turns in deg/s, unlike the search axes, whose speeds are given in axis
    // units per second.
    t.ORVMOTION_FIELD(rotationAxisID, kNone, &R::kRotationAxis)
        .ORVMOTION_FIELD(rotationParamA, "deg/s", &R::kRotationParamA)
        .ORVMOTION_FIELD(rotationDirection, kNone, &R::kRotationDirection)
        .ORVMOTION_FIELD(rotationParamB, kAxisUnit, &R::kRotationParamB);
}

// The last members of both rotation searches: two channels and the X/Y search.
template <class S>
void AddRotationEnd(FieldTable<S>& t) {
    // Adds 12 channel fields, 15 X/Y fields and 2 rounds fields, 29 in all.
    AddTwoChannels(t);
    AddXYSearch(t);
    AddRounds(t);
}

}  // namespace

// This search moves along one axis, so its members carry no X or Y suffix and cannot come from
// AddXYSearch. They still use the same rules, which keeps the limits equal to those of the other
// searches.
const Structure& Describe(Tag<Alignment::SingleParameter>) {
    using S = Alignment::SingleParameter;
    return BuildOnce<S>("Alignment", "SingleParameter", [](FieldTable<S>& t) {
        t.ORVMOTION_FIELD(subMode, kNone, &R::kSubMode)
            .ORVMOTION_FIELD(axisID, kNone, &R::kSearchAxis)
            .ORVMOTION_FIELD(auxiliaryAxisID, kNone, &R::kAuxiliaryAxis, "0 = none")
            .ORVMOTION_FIELD(angle, "deg", &R::kAngle);
        // The helper is a free function and not a member of the table, so the chain of Add calls
        // stops here and starts again after it.
        AddOneChannel(t);
        t.ORVMOTION_FIELD(axisParamA, kAxisUnit, &R::kAxisParamA)
            .ORVMOTION_FIELD(axisParamC, kSpeed, &R::kAxisParamC)
            .ORVMOTION_FIELD(axisParamD, kAxisUnit, &R::kAxisParamD)
            .ORVMOTION_FIELD(axisParamE, kNone, &R::kAxisParamE)
            .ORVMOTION_FIELD(axisParamF, "%", &R::kAxisParamF)
            .ORVMOTION_FIELD(axisParamG, kAxisUnit, &R::kAxisParamG);
        AddRounds(t);
    });
}

// The helpers yield 2 + 3 + 7 + 15 + 2 = 29 fields.
const Structure& Describe(Tag<Alignment::FlatParameter>) {
    using S = Alignment::FlatParameter;
    return BuildOnce<S>("Alignment", "FlatParameter", [](FieldTable<S>& t) {
        AddSearchAxes(t);
        AddAuxiliaryAndAngles(t);
        AddOneChannel(t);
        AddXYSearch(t);
        AddRounds(t);
    });
}

const Structure& Describe(Tag<Alignment::FocusParameter>) {
    using S = Alignment::FocusParameter;
    return BuildOnce<S>("Alignment", "FocusParameter", [](FieldTable<S>& t) {
        // subMode comes first and is the only field the loop-back table does not have: 39 fields
        // here against 38 there.
        t.ORVMOTION_FIELD(subMode, kNone, &R::kSubMode);
        AddVolumeSearch(t);
    });
}

const Structure& Describe(Tag<Alignment::LoopBackParameter>) {
    using S = Alignment::LoopBackParameter;
    return BuildOnce<S>("Alignment", "LoopBackParameter",
                        [](FieldTable<S>& t) { AddVolumeSearch(t); });
}

const Structure& Describe(Tag<Alignment::TwoChRotationParameter>) {
    using S = Alignment::TwoChRotationParameter;
    return BuildOnce<S>("Alignment", "TwoChRotationParameter", [](FieldTable<S>& t) {
        AddRotationAxes(t);
        AddRotationEnd(t);
    });
}

const Structure& Describe(Tag<Alignment::MMFRotationParameter>) {
    using S = Alignment::MMFRotationParameter;
    return BuildOnce<S>("Alignment", "MMFRotationParameter", [](FieldTable<S>& t) {
        AddRotationAxes(t);
        // mmfParamB has no rule, so its text stays empty. Its unit is spelled out because no other
        // field of these tables uses it.
        t.ORVMOTION_FIELD(mmfAxisID, kNone, &R::kMmfAxis)
            .ORVMOTION_FIELD(mmfParamA, kSpeed, &R::kMmfParamA)
            .ORVMOTION_FIELD(mmfParamB, "1/1000 axis unit");
        AddRotationEnd(t);
    });
}

const Structure& Describe(Tag<Alignment::RotationCenter>) {
    return Fields::CenterFields<Alignment::RotationCenter>("Alignment");
}

}  // namespace Orvane::Motion::ParameterFields
