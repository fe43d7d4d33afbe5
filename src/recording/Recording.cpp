/*
 * Fetches recorded runs through the shared AdsConnection and hands them out in the library's own
 * RecordedProfile. Callers choose a unit and, for alignment and angle adjustment, a kind of data;
 * the link does the transfer and FromLink reshapes its result. The overloads without a progress
 * callback forward an empty one, so each kind of recording has a single path to the link.
 */
#include "orvmotion/Recording.h"

#include <stdexcept>
#include <type_traits>

#include "link/AdsConnection.h"

namespace Orvane::Motion {

namespace {

static_assert(RecordedProfile::kMaxPoints == AdsConnection::kMaxRecordingPoints);
// The callers' progress callback is passed to the link as it is, which relies on the two types
// being the same.
static_assert(std::is_same_v<RecordingProgress, AdsConnection::PacketProgress>);

RecordedProfile FromLink(AdsConnection::Recording recording) {
    RecordedProfile profile;
    // The profile's array sets the number of values copied, so the link's header must hold at
    // least that many.
    for (std::size_t i = 0; i < profile.headerValues.size(); ++i) {
        profile.headerValues[i] = recording.header.values[i];
    }
    profile.totalPoints = recording.header.totalPoints;
    profile.packets = recording.packets;
    profile.points = std::move(recording.points);
    return profile;
}

}  // namespace

RecordedProfile FetchAlignmentRecording(unsigned long unit, Alignment::ProfileDataType kind) {
    return FetchAlignmentRecording(unit, kind, {});
}

RecordedProfile FetchAlignmentRecording(unsigned long unit, Alignment::ProfileDataType kind,
                                        const RecordingProgress& progress) {
    return FromLink(AdsConnection::GetInstance().FetchAlignmentRecording(
        unit, static_cast<std::uint64_t>(static_cast<int>(kind)), progress));
}

RecordedProfile FetchAngleAdjustmentRecording(unsigned long unit,
                                              AngleAdjustment::ProfileDataType kind) {
    return FetchAngleAdjustmentRecording(unit, kind, {});
}

RecordedProfile FetchAngleAdjustmentRecording(unsigned long unit,
                                              AngleAdjustment::ProfileDataType kind,
                                              const RecordingProgress& progress) {
    return FromLink(AdsConnection::GetInstance().FetchAngleAdjustmentRecording(
        unit, static_cast<std::uint64_t>(static_cast<int>(kind)), progress));
}

RecordedProfile FetchProfileRecording(unsigned long unit) {
    return FetchProfileRecording(unit, {});
}

RecordedProfile FetchProfileRecording(unsigned long unit, const RecordingProgress& progress) {
    auto& link = AdsConnection::GetInstance();
    // Units count from 1: with a profileCount of 2, units 1 and 2 go on to the link, while 0 and 3
    // throw before a fetch is started.
    if (unit == 0 || unit > link.GetUnitCounts().profileCount) {
        throw std::runtime_error("Exception : argument out of range");
    }
    return FromLink(link.FetchProfileRecording(unit, progress));
}

}  // namespace Orvane::Motion
