#include <array>
#include <cstdint>
#include <cstring>

#include "ads/AdsApi.h"
#include "orvmotion/Diagnostics.h"

namespace Orvane::Motion::Diagnostics {

namespace {

constexpr unsigned short kPlcPort = 851;
constexpr char kSystemInfoSymbol[] = "Main.machine.systemInfo";
constexpr std::size_t kSystemInfoSize = 102;

// One ADS port for the duration of a probe, closed on every path.
class ProbePort {
  public:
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

std::uint16_t U16At(const std::array<std::uint8_t, kSystemInfoSize>& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// "Main.machine.systemInfo", 102 bytes: u16 at 2 axes, 4 alignment units, 6 power-meter
// channels, 8 profile units; the version text in 10..91 (NUL-terminated within the field);
// u16 at 92 angle-adjustment units, 94 digital inputs, 96 digital outputs, 98 analog
// inputs, 100 analog outputs.
void DecodeSystemInfo(const std::array<std::uint8_t, kSystemInfoSize>& bytes,
                      SystemInfoProbe& probe) {
    ControllerCounts& counts = probe.counts;
    counts.axes = U16At(bytes, 2);
    counts.alignmentUnits = U16At(bytes, 4);
    counts.powerMeterChannels = U16At(bytes, 6);
    counts.profileUnits = U16At(bytes, 8);
    counts.angleAdjustmentUnits = U16At(bytes, 92);
    counts.digitalInputs = U16At(bytes, 94);
    counts.digitalOutputs = U16At(bytes, 96);
    counts.analogInputs = U16At(bytes, 98);
    counts.analogOutputs = U16At(bytes, 100);
    const char* version = reinterpret_cast<const char*>(bytes.data() + 10);
    probe.versionText.assign(version, strnlen(version, 82));
}

}  // namespace

DeviceInfo ReadDeviceInfo(const unsigned char* netId) {
    DeviceInfo info;
    ProbePort port(netId);
    if (!port.IsOpen()) {
        info.result = kAdsErrPortNotOpen;
        return info;
    }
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
    std::uint32_t handle = 0;
    unsigned long bytesRead = 0;
    char symbol[sizeof kSystemInfoSymbol];
    std::memcpy(symbol, kSystemInfoSymbol, sizeof symbol);
    probe.result =
        AdsSyncReadWriteReqEx2(port.Port(), port.Address(), ADSIGRP_SYM_HNDBYNAME, 0, sizeof handle,
                               &handle, sizeof symbol, symbol, &bytesRead);
    if (probe.result != 0) return probe;

    std::array<std::uint8_t, kSystemInfoSize> bytes{};
    probe.result = AdsSyncReadReqEx2(port.Port(), port.Address(), ADSIGRP_SYM_VALBYHND, handle,
                                     bytes.size(), bytes.data(), &bytesRead);
    // Release the handle whatever the read found, so that no handle stays in the controller.
    const long released = AdsSyncWriteReqEx(port.Port(), port.Address(), ADSIGRP_SYM_RELEASEHND, 0,
                                            sizeof handle, &handle);
    if (probe.result == 0 && bytesRead < bytes.size()) probe.result = kAdsErrInvalidSize;
    if (probe.result == 0) probe.result = released;
    if (probe.result == 0) DecodeSystemInfo(bytes, probe);
    return probe;
}

}  // namespace Orvane::Motion::Diagnostics
