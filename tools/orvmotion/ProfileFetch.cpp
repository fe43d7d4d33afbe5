/*
 * Maps recording names to controller fetches through one constant table. FindRecordingKind turns a
 * user's word into a table entry, and FetchNamedRecording uses the entry's family to choose the
 * unit check and the library call, then has the result numbered by FromRecordedProfile. The check
 * runs first, so a bad unit number raises before any fetch.
 */
#include "ProfileFetch.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "ToolError.h"
#include "orvmotion/Alignment.h"
#include "orvmotion/AngleAdjustment.h"
#include "orvmotion/Recording.h"

namespace OrvTool {

namespace Motion = Orvane::Motion;
using Motion::Alignment;
using Motion::AngleAdjustment;

namespace {

// The type is a plain int because the families have different enums, so it has a meaning only
// together with the family beside it. The usage error lists the names in this order.
constexpr RecordingKind kKinds[] = {
    {"FieldSearch", RecordingFamily::Alignment, Alignment::FieldSearch},
    {"PeakSearchX", RecordingFamily::Alignment, Alignment::PeakSearchX},
    {"PeakSearchY", RecordingFamily::Alignment, Alignment::PeakSearchY},
    {"PeakSearchZ", RecordingFamily::Alignment, Alignment::PeakSearchZ},
    {"PeakSearchXCh2", RecordingFamily::Alignment, Alignment::PeakSearchXCh2},
    {"PeakSearchYCh2", RecordingFamily::Alignment, Alignment::PeakSearchYCh2},
    {"AngleAdjustmentZ", RecordingFamily::AngleAdjustment, AngleAdjustment::AngleAdjustmentZ},
    {"AngleAdjustmentTx", RecordingFamily::AngleAdjustment, AngleAdjustment::AngleAdjustmentTx},
    {"AngleAdjustmentTy", RecordingFamily::AngleAdjustment, AngleAdjustment::AngleAdjustmentTy},
    {"Profile", RecordingFamily::Scan, 0},
};

// The lambda takes an unsigned char because std::tolower is undefined for negative values other
// than EOF, which a plain char can hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The recording of an alignment or angle-adjustment unit, whose number was checked.
template <class Type>
ProfileRecording UnitRecording(const RecordingKind& kind, unsigned long number,
                               Motion::RecordedProfile (*fetch)(unsigned long, Type)) {
    // The cast is right only when Type is the enum of kind.family; the switch in
    // FetchNamedRecording pairs them.
    return FromRecordedProfile(kind.name, number, fetch(number, static_cast<Type>(kind.type)));
}

}  // namespace

std::span<const RecordingKind> RecordingKinds() {
    return kKinds;
}

const RecordingKind& FindRecordingKind(const std::string& name) {
    for (const RecordingKind& kind : kKinds) {
        // Both sides are lowered, so peaksearchx finds PeakSearchX. The returned reference points
        // into kKinds and stays valid for the whole run.
        if (Lower(kind.name) == Lower(name)) return kind;
    }
    std::string names;
    for (const RecordingKind& kind : kKinds)
        names += std::string(names.empty() ? "" : ", ") + kind.name;
    throw UsageError(fmt::format("unknown profile kind '{}': one of {}", name, names));
}

ProfileRecording FetchNamedRecording(const Tool& tool, const RecordingKind& kind,
                                     std::int64_t unit) {
    switch (kind.family) {
        case RecordingFamily::Alignment:
            return UnitRecording<Alignment::ProfileDataType>(kind, tool.CheckAlignmentUnit(unit),
                                                             Motion::FetchAlignmentRecording);
        case RecordingFamily::AngleAdjustment:
            return UnitRecording<AngleAdjustment::ProfileDataType>(
                kind, tool.CheckAngleAdjustmentUnit(unit), Motion::FetchAngleAdjustmentRecording);
        case RecordingFamily::Scan:
            break;
    }
    // The scan family continues here, while the other two return inside the switch. The check is
    // called for its exception; the fetch and the recording's label use unit 1.
    tool.CheckProfileUnit(unit);
    return FromRecordedProfile(kind.name, 1, Motion::FetchProfileRecording(1));
}

}  // namespace OrvTool
