#pragma once

// The shared shape of the angle-adjustment and profile-scan commands: parameters from a
// JSON file (with an optional rotation centre), set, start, and a bounded wait while the
// unit reports its running status.

#include <chrono>
#include <cstdint>
#include <string>

#include "Wait.h"

namespace OrvTool {

struct UnitRunOptions {
    std::string action;  // start or stop
    std::int64_t unit = 1;
    std::string paramsFile;
    std::string centerFile;
    bool printDefaults = false;
    bool wait = false;
    int waitTimeoutMs = static_cast<int>(kDefaultWaitTimeout.count());
};

}  // namespace OrvTool
