#pragma once

// The process-wide store of the one profile block last set (all zero until then).
// Thread-safe (one mutex).

#include "adjust/ProfileParameterBlock.h"

void StoreProfileParameter(const ProfileParameterBlock& block);
ProfileParameterBlock GetProfileParameter();
