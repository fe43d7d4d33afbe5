#pragma once

// Link-level facts for tools and troubleshooting that the controller classes do not expose:
// what the controller reported at the last connection, the state of the link, the names of
// ADS result codes, and the probes to run one after another when a controller does not
// answer. Every call is thread-safe and none raises. The fact queries send nothing; each
// probe opens its own TCP connection or ADS port, sends only what it names and closes it
// again, so it works whether or not System::SetAddress was called.

#include <chrono>
#include <exception>
#include <string>
#include <vector>

#include "orvmotion/Export.h"

namespace Orvane::Motion::Diagnostics {

// Numbers of units, channels and ports of each kind.
struct ControllerCounts {
    unsigned short axes = 0;                  // axes
    unsigned short alignmentUnits = 0;        // alignment units
    unsigned short powerMeterChannels = 0;    // optical power channels
    unsigned short profileUnits = 0;          // profile-scan units
    unsigned short angleAdjustmentUnits = 0;  // angle-adjustment units
    unsigned short digitalInputs = 0;         // digital input ports
    unsigned short digitalOutputs = 0;        // digital output ports
    unsigned short analogInputs = 0;          // analog input channels
    unsigned short analogOutputs = 0;         // analog output channels
};

// The controller as the link saw it at its last successful connection.
struct ControllerInfo {
    std::string versionText;             // "" before the first connection
    ControllerCounts reported;           // from "Main.machine.systemInfo"; all 0 before the first
                                         // connection, the five counts from angle adjustment on 0
                                         // below version 1.3.0
    ControllerCounts bounds;             // the highest numbers the classes accept (their defaults
                                         // until the first connection)
    unsigned int profilePacketSize = 0;  // points per profile packet
};

// The controller information of the last connection. No traffic.
ORVMOTION_API ControllerInfo GetControllerInfo();

// The state of the one link of the process.
struct LinkState {
    bool connected = false;  // System::IsConnected
    int systemError = 0;     // a System::ErrorCode value
    // Result of the link's latest ADS call, 0 after a success. Closing the port after a
    // failure stores only a failed close, so the failure that lost the link stays readable.
    long lastAdsError = 0;
};

// Connected flag, system error and last ADS result of the link. No traffic.
ORVMOTION_API LinkState GetLinkState();

// The same as WaitUntilConnected (Wait.h), kept for the programs written against it.
ORVMOTION_API bool WaitUntilReady(std::chrono::milliseconds limit);

// The link's version test against the controller of the last connection (false before it).
// No traffic.
ORVMOTION_API bool IsVersionAtLeast(unsigned short major, unsigned short minor,
                                    unsigned short patch);

// The lowest controller version the library works with without a version error; the link's
// version gate reads it from here.
inline constexpr unsigned short kMinimumVersion[3] = {1, 0, 14};

// The numbers of the first "digits(.digits)+" run of a version text, as the link parses
// it; empty when the text has none.
ORVMOTION_API std::vector<unsigned short> ParseVersion(const std::string& versionText);

// The link's version test on a version as ParseVersion gives it: missing numbers count as
// 0, so an empty version is below every release. No traffic.
ORVMOTION_API bool VersionAtLeast(const std::vector<unsigned short>& version, unsigned short major,
                                  unsigned short minor, unsigned short patch);

// The version of the library binary in use ("0.1.0"), which may differ from the
// ORVMOTION_VERSION_STRING a program was compiled with.
ORVMOTION_API std::string LibraryVersion();

// The name of an ADS result code ("SymbolNotFound" for 0x710, "NoError" for 0); "" for a
// code without a name.
ORVMOTION_API std::string AdsErrorName(long code);

// One line for people: "SymbolNotFound (0x710): symbol not found", or "ADS error 0x1234"
// for a code without a name.
ORVMOTION_API std::string DescribeAdsError(long code);

// The ADS result code that an exception raised by a failed controller read carries (an
// AdsException, AdsException.h); 0 for any other exception.
ORVMOTION_API long AdsErrorOf(const std::exception& error);

// The name of an ADS state ("Run" for 5, "Stop" for 6); "" for an unknown state.
ORVMOTION_API std::string AdsStateName(unsigned short adsState);

// Outcome of ProbeTcp.
struct TcpProbe {
    bool reachable = false;  // the connection opened
    std::string detail;      // why not: "Connection refused", "no answer within 1000 ms", ...
};

// Whether a TCP connection to host:port opens within `timeout`; closes it at once.
ORVMOTION_API TcpProbe ProbeTcp(const std::string& host, unsigned short port,
                                std::chrono::milliseconds timeout);

// Outcome of ReadDeviceInfo.
struct DeviceInfo {
    long result = 0;           // 0, or the ADS error code
    unsigned char major = 0;   // version of the ADS device
    unsigned char minor = 0;   // revision
    unsigned short build = 0;  // build
    std::string name;          // device name, e.g. "Plc30 App"
};

// ReadDeviceInfo of the PLC runtime (AMS port 851) of `netId` (6 bytes). Sends one request.
ORVMOTION_API DeviceInfo ReadDeviceInfo(const unsigned char* netId);

// Outcome of ReadPlcState.
struct PlcState {
    long result = 0;                 // 0, or the ADS error code
    unsigned short adsState = 0;     // 5 run, 6 stop (AdsStateName)
    unsigned short deviceState = 0;  // the device's own state
};

// ReadState of the PLC runtime of `netId`. Sends one request.
ORVMOTION_API PlcState ReadPlcState(const unsigned char* netId);

// Outcome of ReadSystemInfo.
struct SystemInfoProbe {
    long result = 0;          // 0, or the ADS error code of the first failing step
    std::string versionText;  // the controller's version text
    ControllerCounts counts;  // the counts as the controller sent them
};

// Reads "Main.machine.systemInfo" of `netId` by handle (handle, read, release), as the link
// does when it connects. Sends three requests (fewer when one fails).
ORVMOTION_API SystemInfoProbe ReadSystemInfo(const unsigned char* netId);

}  // namespace Orvane::Motion::Diagnostics
