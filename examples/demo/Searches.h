#pragma once

// The demo's optical searches on alignment unit 1 over the stage: a flat search (field
// search, then peak searches along X and Y) and a focus search (adds Z).

#include <orvmotion/ParameterFields.h>

#include <chrono>
#include <string>
#include <vector>

namespace Demo {

struct SearchOutcome {
    std::string failure;  // "" when the search ran and ended without an error code
    double seconds = 0.0;
    double powerBefore = 0.0;
    double powerAfter = 0.0;
    int errorCode = 0;
    int status = 0;
    int phase = 0;
    std::chrono::system_clock::time_point started{};
    // The parameters sent: the structure's table and each member's value.
    const Orvane::Motion::ParameterFields::Structure* parameters = nullptr;
    std::vector<double> values;
};

SearchOutcome RunFlatSearch();
SearchOutcome RunFocusSearch();
// Optical power of signal channel 1 of unit 1.
double ChannelPower();

}  // namespace Demo
