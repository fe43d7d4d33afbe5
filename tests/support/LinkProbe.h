#pragma once

// What tests read of the link beyond the public classes: whole elements of the status
// snapshot, the snapshot itself and its layout, brought up to date as the queries do.

#include <cstdint>
#include <memory>
#include <vector>

#include "link/AdsConnection.h"

namespace OrvTest {

// Element `number` (1-based) of `list`; raises std::runtime_error("Exception : argument out
// of range") outside it, as the link's own accessors do.
template <class T>
T SnapshotElement(std::vector<T> StatusSnapshot::*list, std::uint64_t number) {
    AdsConnection& link = AdsConnection::GetInstance();
    link.UpdateStatus();
    return StatusService::Get(link.Status().Current(), list, number);
}

inline AxisState AxisStateOf(std::uint64_t axis) {
    return SnapshotElement(&StatusSnapshot::axisStates, axis);
}
inline std::uint16_t AxisCodeOf(std::uint64_t axis) {
    return SnapshotElement(&StatusSnapshot::axisComponentsCodes, axis);
}
inline std::uint16_t GroupCodeOf(std::uint64_t axis) {
    return SnapshotElement(&StatusSnapshot::axis2DCodes, axis);
}
inline std::uint16_t StageCodeOf(std::uint64_t axis) {
    return SnapshotElement(&StatusSnapshot::axis3DCodes, axis);
}

// The whole snapshot: every list of one status image.
inline std::shared_ptr<const StatusSnapshot> FreshSnapshot() {
    AdsConnection& link = AdsConnection::GetInstance();
    link.UpdateStatus();
    return link.Status().Share();
}

inline StatusLayout StatusLayoutOf() {
    return AdsConnection::GetInstance().Status().Layout();
}

}  // namespace OrvTest
