#pragma once

// The shared shape of the alignment, angle-adjustment and profile-scan commands: parameters
// from a JSON file (with an optional rotation centre), set, start, and a bounded wait while
// the unit reports its running status.

#include <chrono>
#include <cstdint>
#include <string>

#include "CommandBuilder.h"
#include "RunRecording.h"
#include "Wait.h"

namespace OrvTool {

struct UnitRunOptions {
    std::string action;  // start (or the search mode of align) or stop
    std::int64_t unit = 1;
    std::string paramsFile;
    std::string centerFile;
    bool printDefaults = false;
    bool wait = false;
    int waitTimeoutMs = static_cast<int>(kDefaultWaitTimeout.count());
    RecordOptions record;
};

// How one command names its unit, parameters and wait in --help.
struct UnitRunHelp {
    const char* unit;        // "Profile unit"
    const char* paramsKeys;  // "JSON file; keys are the ProfileParameter member names"
    const char* defaults;    // "Print the parameter keys with their defaults and exit"
    const char* wait;        // "Wait until the scan ends"
};

// --unit, --params, --rotation-center, --print-defaults, --wait, --wait-timeout and the
// record options.
void AddUnitRunOptions(Command& command, UnitRunOptions& options, const UnitRunHelp& help);

}  // namespace OrvTool
