#pragma once

// The recordings the controller keeps, by name, and the fetch of one of them with the unit
// number checked first: what `profile fetch` and the web view's downloads share.

#include <cstdint>
#include <span>
#include <string>

#include "ProfileExport.h"
#include "Tool.h"

namespace OrvTool {

enum class RecordingFamily { Alignment, AngleAdjustment, Scan };

struct RecordingKind {
    const char* name;  // "FieldSearch", "PeakSearchX", ..., "Profile"
    RecordingFamily family;
    int type;  // the family's ProfileDataType value (0 for the profile scan)
};

std::span<const RecordingKind> RecordingKinds();

// The kind of that name, ignoring case; raises a usage error listing the names otherwise.
const RecordingKind& FindRecordingKind(const std::string& name);

// Every packet of the recording, with one header read (Recording.h); raises OutOfRange for a
// unit the controller lacks and lets the library's AdsException (a failed read) and
// std::length_error (a recording longer than one fetch accepts) through.
ProfileRecording FetchNamedRecording(const Tool& tool, const RecordingKind& kind,
                                     std::int64_t unit);

}  // namespace OrvTool
