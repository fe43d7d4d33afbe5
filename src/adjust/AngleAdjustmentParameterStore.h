#pragma once

// The process-wide store of the block last set for each angle-adjustment unit. It starts
// with one default block and grows to the controller's angle-adjustment unit count, so every
// unit an AngleAdjustment accepts has its own place. Thread-safe (one mutex).

#include <cstdint>

#include "adjust/AngleAdjustmentParameterBlock.h"
#include "link/AdsConnection.h"

// Unit numbers are 1-based; 0 or a number above 65535 raises std::runtime_error
// ("Exception : argument out of range") and touches nothing.
void StoreAngleAdjustmentParameter(AdsConnection& link, std::uint32_t unitNumber,
                                   const AngleAdjustmentParameterBlock& block);
AngleAdjustmentParameterBlock GetAngleAdjustmentParameter(AdsConnection& link,
                                                          std::uint32_t unitNumber);
