#pragma once

// What every command shares: the global options, the connection to the controller, the
// checks of unit, axis and channel numbers against the controller's counts (the library's
// constructors end the process on a bad number, so the tool refuses first), and output as
// text or JSON.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "Address.h"
#include "SecureOptions.h"
#include "orvmotion/Capabilities.h"
#include "orvmotion/Diagnostics.h"

namespace OrvTool {

struct GlobalOptions {
    std::string netId;
    std::string route;
    std::string localNetId;
    int timeoutMs = 5000;
    bool json = false;
    std::string logFile;  // --log; empty: the user's state directory
    bool router = false;  // through the TwinCAT router's DLL instead of the native transport
    std::string records;  // --records: the run log's location; empty: the station's file
    std::string station;  // --station: the name records and telemetry carry; empty: host name
    SecureOptions secure;
};

class Tool {
  public:
    GlobalOptions options;

    // Hands the route, the local Net ID and the timeouts to the transport; returns the
    // controller's Net ID. Raises a usage error when --net-id is missing or malformed.
    NetId ConfigureTransport();
    // Where the transport will look for the controller.
    Route EffectiveRoute(const NetId& netId) const;

    // Connects the link and waits (up to --timeout plus 1.5 s) until it is; raises
    // NotConnected (exit 3) naming the last ADS error otherwise.
    void Connect();
    // The controller information of the connection.
    const Orvane::Motion::Capabilities::Controller& Controller() const { return controller_; }
    // Takes the controller information of the link's latest connection (no traffic), for a
    // long-running command that outlives reconnections.
    void RefreshController() { controller_ = Orvane::Motion::Capabilities::Current(); }

    // What a number counts, in the singular and the plural ("axis", "axes").
    struct Counted {
        const char* one;
        const char* many;
    };
    // Number checks: return the number or raise OutOfRange (exit 2) naming the range.
    unsigned long CheckAxis(std::int64_t axis) const;
    unsigned long CheckAlignmentUnit(std::int64_t unit) const;
    unsigned long CheckAngleAdjustmentUnit(std::int64_t unit) const;
    void CheckProfileUnit(std::int64_t unit) const;
    unsigned short CheckNumber(std::int64_t number, unsigned short count, Counted what) const;
    // Raises UnsupportedVersion (exit 1) when the controller's version lacks `feature`.
    void RequireFeature(Orvane::Motion::Capabilities::Feature feature, const char* what) const;

    // Prints `document` with --json, else `text` (a line end is added when missing).
    void Emit(const nlohmann::json& document, const std::string& text) const;

  private:
    Orvane::Motion::Capabilities::Controller controller_;
};

}  // namespace OrvTool
