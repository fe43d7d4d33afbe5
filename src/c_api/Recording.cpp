// Recorded profiles: the size from the header, then the whole recording into the caller's
// buffer.

#include "orvmotion/Recording.h"

#include "c_api/CallGuard.h"
#include "c_api/Units.h"

namespace {

namespace Motion = Orvane::Motion;

// Kinds each source records.
void RequireKind(std::int32_t source, std::int32_t kind) {
    // Indexed by source, so the order must match the source numbers 0, 1 and 2. Kind 5 is valid
    // for source 0, while for source 1 the kinds end at 2 and for source 2 only 0 is left.
    constexpr std::int32_t kKinds[] = {6, 3, 1};  // alignment, angle adjustment, scan
    // Refuse does not return, and the next check relies on that: it uses source as an index.
    if (source < 0 || source >= static_cast<std::int32_t>(std::size(kKinds))) {
        OrvC::Refuse(ORV_E_INVALID_ARGUMENT);
    }
    if (kind < 0 || kind >= kKinds[source]) OrvC::Refuse(ORV_E_INVALID_ARGUMENT);
}

// The last packet's header (packets + 1 gives the header and no data) with the packet count.
template <class Unit, class... Kind>
orv_recording_header HeaderOf(Unit& unit, Kind... kind) {
    const unsigned long packets = unit.GetProfilePacketSumIndex(kind...);
    // With 12 packets, packet 13 is requested. The kind pack is empty for the scan unit, whose
    // calls take no kind, so one template serves all three sources.
    const Motion::ProfileData data = unit.RequestProfileData(kind..., packets + 1);
    return {{data.headerValue1, data.headerValue2, data.headerValue3, data.headerValue4,
             data.headerValue5},
            0,
            data.dataCount,
            static_cast<std::uint32_t>(packets)};
}

// Called with three plain integers, this overload wins over the template above, because a
// non-template is preferred when both match equally well.
orv_recording_header HeaderOf(std::int32_t source, std::uint32_t unit, std::int32_t kind) {
    switch (source) {
        case ORV_RECORDING_ALIGNMENT: {
            auto search = OrvC::AlignmentUnit(unit);
            return HeaderOf(search, static_cast<Motion::Alignment::ProfileDataType>(kind));
        }
        case ORV_RECORDING_ANGLE_ADJUST: {
            auto adjustment = OrvC::AngleAdjustmentUnit(unit);
            return HeaderOf(adjustment,
                            static_cast<Motion::AngleAdjustment::ProfileDataType>(kind));
        }
        // Stands for the scan, the one source left once RequireKind has limited the value to
        // three. There is a single scan unit, hence the limit of 1.
        default:
            OrvC::RequireNumber(unit, 1);
            return HeaderOf(OrvC::ScanUnit());
    }
}

Motion::RecordedProfile Fetch(std::int32_t source, std::uint32_t unit, std::int32_t kind,
                              const Motion::RecordingProgress& progress) {
    switch (source) {
        case ORV_RECORDING_ALIGNMENT:
            // The result is not used, since the fetch takes the unit number itself. The call
            // stands first so that whatever it refuses ends the request before any packet is read.
            OrvC::AlignmentUnit(unit);
            return Motion::FetchAlignmentRecording(
                unit, static_cast<Motion::Alignment::ProfileDataType>(kind), progress);
        case ORV_RECORDING_ANGLE_ADJUST:
            OrvC::AngleAdjustmentUnit(unit);
            return Motion::FetchAngleAdjustmentRecording(
                unit, static_cast<Motion::AngleAdjustment::ProfileDataType>(kind), progress);
        default:
            OrvC::RequireNumber(unit, 1);
            OrvC::ScanUnit();
            return Motion::FetchProfileRecording(unit, progress);
    }
}

Motion::RecordingProgress ProgressOf(orv_recording_progress progress, void* user) {
    if (progress == nullptr) return {};
    // Captures the function pointer and the user pointer by value, so the returned callback does
    // not depend on this function's parameters. What user points to must stay valid until the
    // fetch is over.
    return [progress, user](unsigned int packetsRead, unsigned int packets) {
        // Any nonzero answer from the caller cancels. The refusal passes out through the running
        // fetch, so header, points and columns stay unwritten.
        if (progress(packetsRead, packets, user) != 0) OrvC::Refuse(ORV_E_CANCELLED);
    };
}

}  // namespace

extern "C" {

int32_t orv_recording_size(int32_t source, uint32_t unit, int32_t kind,
                           orv_recording_header* header) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(header);
        RequireKind(source, kind);
        *header = HeaderOf(source, unit, kind);
        return ORV_OK;
    });
}

int32_t orv_recording_fetch(int32_t source, uint32_t unit, int32_t kind,
                            orv_recording_header* header, double* columns, uint32_t capacity,
                            uint32_t* points, orv_recording_progress progress, void* user) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointers({header, points});
        // A null buffer is allowed with a capacity of 0, which lets a caller ask for the point
        // count alone. Such a call still reads the whole recording.
        if (columns == nullptr && capacity > 0) OrvC::Refuse(ORV_E_NULL_POINTER);
        RequireKind(source, kind);
        const auto recording = Fetch(source, unit, kind, ProgressOf(progress, user));
        const auto& values = recording.headerValues;
        *header = {{values[0], values[1], values[2], values[3], values[4]},
                   0,
                   recording.totalPoints,
                   recording.packets};
        const std::size_t count = recording.points.size();
        *points = static_cast<std::uint32_t>(count);
        // Header and point count are already written here, so the caller learns the size needed.
        // With room for 1000 and 1200 points recorded, *points is 1200 and no column is touched.
        if (count > capacity) return ORV_E_BUFFER_TOO_SMALL;
        for (std::size_t column = 0; column < 5; ++column) {
            // Columns are spaced by capacity, not by the number of points, so the buffer must hold
            // 5 times capacity doubles. With a capacity of 1000 and 800 points, column 2 starts at
            // 2000, fills up to 2799 and leaves 2800 to 2999 as they were.
            double* out = columns + column * capacity;
            for (std::size_t i = 0; i < count; ++i) out[i] = recording.points[i][column];
        }
        return ORV_OK;
    });
}

}  // extern "C"
