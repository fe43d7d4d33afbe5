#pragma once

// The I/O actions: the port check every I/O command makes, and setting outputs.

#include <cstdint>
#include <string>

#include "Tool.h"
#include "actions/ActionResult.h"

namespace OrvTool::Actions {

// `kind` di, do, ai or ao: raises UnsupportedVersion below I/O, a usage error for a port the
// controller lacks; the checked port otherwise.
unsigned short CheckPort(const Tool& tool, const std::string& kind, std::int64_t number);

ActionResult SetDigitalOutput(unsigned short port, bool on);
// `volts` finite.
ActionResult SetAnalogOutput(unsigned short port, double volts);

}  // namespace OrvTool::Actions
