/*
 * Asks a controller directly for its device info, its run state or its system info record, without
 * going through the shared link. Each function opens an ADS port of its own, makes one request and
 * returns a struct by value, the port closing on return. The struct's result holds the ADS error
 * code, so callers must find it zero before they use the other members.
 */
#include <array>
#include <cstdint>
#include <cstring>

#include "ads/AdsApi.h"
#include "ads/SymbolAccess.h"
#include "diag/ControllerCounts.h"
#include "orvmotion/Diagnostics.h"
#include "wire/SystemInfoRecord.h"

namespace Orvane::Motion::Diagnostics {

namespace {

constexpr unsigned short kPlcPort = 851;

// One ADS port for the duration of a probe, closed on every path.
class ProbePort {
  public:
    // netId must point to a whole AMS net id of six bytes, because the copy takes its length from
    // the address and not from the caller.
    explicit ProbePort(const unsigned char* netId) : port_(AdsPortOpenEx()) {
        std::memcpy(address_.netId.b, netId, sizeof address_.netId.b);
        address_.port = kPlcPort;
    }
    ~ProbePort() {
        if (port_ != 0) AdsPortCloseEx(port_);
    }
    ProbePort(const ProbePort&) = delete;
    ProbePort& operator=(const ProbePort&) = delete;

    bool IsOpen() const { return port_ != 0; }
    long Port() const { return port_; }
    AmsAddr* Address() { return &address_; }

  private:
    long port_;
    AmsAddr address_{};
};

}  // namespace

DeviceInfo ReadDeviceInfo(const unsigned char* netId) {
    DeviceInfo info;
    ProbePort port(netId);
    if (!port.IsOpen()) {
        info.result = kAdsErrPortNotOpen;
        return info;
    }
    // The zeroed 17th byte keeps a name of 16 characters terminated; strnlen below stops at 16 as
    // well.
    char name[17] = {};
    AdsVersion version{};
    info.result = AdsSyncReadDeviceInfoReqEx(port.Port(), port.Address(), name, &version);
    if (info.result == 0) {
        info.major = version.version;
        info.minor = version.revision;
        info.build = version.build;
        info.name.assign(name, strnlen(name, 16));
    }
    return info;
}

PlcState ReadPlcState(const unsigned char* netId) {
    PlcState state;
    ProbePort port(netId);
    if (!port.IsOpen()) {
        state.result = kAdsErrPortNotOpen;
        return state;
    }
    state.result =
        AdsSyncReadStateReqEx(port.Port(), port.Address(), &state.adsState, &state.deviceState);
    return state;
}

SystemInfoProbe ReadSystemInfo(const unsigned char* netId) {
    SystemInfoProbe probe;
    ProbePort port(netId);
    if (!port.IsOpen()) {
        probe.result = kAdsErrPortNotOpen;
        return probe;
    }
    std::array<std::uint8_t, SystemInfo::kWireSize> bytes{};
    const auto read =
        Ads::ReadSymbol(port.Port(), *port.Address(), Ads::NameWithNul(SystemInfo::kSymbol), bytes);
    probe.result = read.First();
    // A read can succeed yet deliver less than the record. Decoding it would turn the zeroed rest
    // of the buffer into counts, so a short read becomes an error.
    if (probe.result == 0 && read.delivered < bytes.size()) probe.result = kAdsErrInvalidSize;
    if (probe.result != 0) return probe;
    const SystemInfo info = DecodeSystemInfo(bytes);
    probe.counts = CountsOf(info);
    probe.versionText = VersionTextOf(info);
    return probe;
}

}  // namespace Orvane::Motion::Diagnostics
