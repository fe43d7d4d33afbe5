#pragma once

// Every PLC variable the library uses, declared with the sizes the library expects for the
// configured version, and the publication of the controller state into them.

#include "sim/ControllerConfig.h"
#include "sim/ControllerState.h"
#include "sim/VariableNames.h"
#include "sim/core/StatusLayout.h"

namespace Orvane::Sim {

class ControllerVersion;
class SymbolTable;

inline constexpr double kDefaultWaveLength = 1550.0;

// Declares systemInfo, aggregateStatus, the ten command variables, the direct-read
// variables and the recording variables, and fills systemInfo.
void DeclareControllerVariables(SymbolTable& symbols, const ControllerConfig& config,
                                const ControllerVersion& version, const StatusLayout& layout);

// A state with every list sized to the configured counts.
ControllerState InitialState(const ControllerConfig& config);

// Re-encodes aggregateStatus and the direct-read variables from `state`.
void PublishState(SymbolTable& symbols, const StatusLayout& layout, const ControllerState& state);

}  // namespace Orvane::Sim
