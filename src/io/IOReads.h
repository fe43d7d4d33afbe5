#pragma once

// Direct reads of the controller's I/O variables. Each read allocates its buffer, runs
// under the link's lock (CheckedRead) and raises AdsException when an ADS call fails. A
// channel or port of 0, or beyond the elements the read covers, raises std::runtime_error
// ("Exception : argument out of range") before any traffic.

#include <cstdint>

#include "link/AdsConnection.h"

inline constexpr const char* kAnalogOutputValueSymbol = "MAIN.machine.mAOutCurrentValue";
inline constexpr const char* kDigitalInputsSymbol = "MAIN.machine.mDInOn";
inline constexpr const char* kDigitalOutputsSymbol = "MAIN.machine.mDOutOn";

// Reads the analog output count's values and returns that of `channel` (1-based).
double ReadAnalogOutputValue(AdsConnection& link, std::uint16_t channel);
// Read one byte per port of the controller (its own counts) and return port's (1-based).
bool ReadDigitalInputs(AdsConnection& link, std::uint16_t port);
bool ReadDigitalOutputs(AdsConnection& link, std::uint16_t port);
