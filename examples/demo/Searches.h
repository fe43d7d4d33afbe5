#pragma once

// The demo's optical searches on alignment unit 1 over the stage: a flat search (field
// search, then peak searches along X and Y) and a focus search (adds Z).

#include <string>

namespace Demo {

struct SearchOutcome {
    std::string failure;  // "" when the search ran and ended without an error code
    double seconds = 0.0;
    double powerBefore = 0.0;
    double powerAfter = 0.0;
    int errorCode = 0;
};

SearchOutcome RunFlatSearch();
SearchOutcome RunFocusSearch();
// Optical power of signal channel 1 of unit 1.
double ChannelPower();

}  // namespace Demo
