#include "link/AdsConnection.h"
#include "orvmotion/Diagnostics.h"

namespace Orvane::Motion::Diagnostics {

namespace {

ControllerCounts ReportedCounts(const SystemInfo& info) {
    ControllerCounts counts;
    counts.axes = info.axisCount;
    counts.alignmentUnits = info.alignmentCount;
    counts.powerMeterChannels = info.powerMeterCount;
    counts.profileUnits = info.profileCount;
    counts.angleAdjustmentUnits = info.angleAdjustmentCount;
    counts.digitalInputs = info.digitalInputCount;
    counts.digitalOutputs = info.digitalOutputCount;
    counts.analogInputs = info.analogInputCount;
    counts.analogOutputs = info.analogOutputCount;
    return counts;
}

ControllerCounts BoundCounts(const UnitCounts& units) {
    ControllerCounts counts;
    counts.axes = units.axisCount;
    counts.alignmentUnits = units.alignmentCount;
    counts.powerMeterChannels = units.powerMeterCount;
    counts.profileUnits = units.profileCount;
    counts.angleAdjustmentUnits = units.angleAdjustmentCount;
    counts.digitalInputs = units.digitalInputCount;
    counts.digitalOutputs = units.digitalOutputCount;
    counts.analogInputs = units.analogInputCount;
    counts.analogOutputs = units.analogOutputCount;
    return counts;
}

}  // namespace

ControllerInfo GetControllerInfo() {
    const AdsConnection& link = AdsConnection::GetInstance();
    const UnitCounts units = link.GetUnitCounts();
    ControllerInfo info;
    info.versionText = link.GetVersionText();
    info.reported = ReportedCounts(link.GetSystemInfo());
    info.bounds = BoundCounts(units);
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

bool IsVersionAtLeast(unsigned short major, unsigned short minor, unsigned short patch) {
    const AdsConnection& link = AdsConnection::GetInstance();
    // An unknown version compares as 0.0.0 in the link; before a connection say no.
    if (link.GetVersionText().empty()) return false;
    return link.IsVersionAtLeast({major, minor, patch});
}

}  // namespace Orvane::Motion::Diagnostics
