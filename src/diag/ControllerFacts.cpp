/*
 * Answers questions about the controller and the link from the shared connection object, gathering
 * the results of its getters into public structs.
 */
#include "diag/ControllerCounts.h"
#include "link/AdsConnection.h"
#include "orvmotion/Diagnostics.h"

namespace Orvane::Motion::Diagnostics {

ControllerInfo GetControllerInfo() {
    const AdsConnection& link = AdsConnection::GetInstance();
    // One copy supplies both the bounds and the packet size, so the two belong to the same set of
    // counts.
    const UnitCounts units = link.GetUnitCounts();
    ControllerInfo info;
    info.versionText = link.GetVersionText();
    info.reported = CountsOf(link.GetSystemInfo());
    info.bounds = CountsOf(units);
    info.profilePacketSize = units.profilePacketSize;
    return info;
}

LinkState GetLinkState() {
    const AdsConnection& link = AdsConnection::GetInstance();
    LinkState state;
    state.connected = link.IsConnected();
    state.systemError = link.GetCurrentErrorCode();
    state.lastAdsError = link.GetLastAdsError();
    return state;
}

// Without the test for an empty text, asking for 0.0.0 before a connection would give true.
bool IsVersionAtLeast(unsigned short major, unsigned short minor, unsigned short patch) {
    const AdsConnection& link = AdsConnection::GetInstance();
    // An unknown version compares as 0.0.0 in the link; before a connection say no.
    if (link.GetVersionText().empty()) return false;
    return link.IsVersionAtLeast({major, minor, patch});
}

}  // namespace Orvane::Motion::Diagnostics
