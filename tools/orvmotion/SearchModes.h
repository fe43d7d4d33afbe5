#pragma once

// What the tool knows of each alignment search mode: its parameter keys with defaults and
// its set and start operations. `align` and the web view's search forms share it.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ParameterTables.h"
#include "orvmotion/Capabilities.h"

namespace OrvTool {

struct SearchMode {
    std::function<nlohmann::ordered_json()> defaults;
    const Orvane::Motion::ParameterFields::Structure* table = nullptr;
    // Reads `params` (named `source` in errors; a bad key raises a usage error before
    // anything is sent) and sets the unit's block, with the rotation centre when given;
    // raises the refusal of `what` naming each broken rule.
    std::function<void(Alignment&, const nlohmann::json& params, const std::string& source,
                       const std::optional<Alignment::RotationCenter>&, const std::string& what)>
        set;
    Alignment::ErrorCode (Alignment::*start)();
    // What the controller must have for the mode, if anything beyond the searches.
    std::optional<Orvane::Motion::Capabilities::Feature> needs;
};

// single, flat, focus, two-ch-rotation, mmf-rotation, loop-back.
const std::vector<std::string>& SearchModeNames();

// The mode of that name (one of SearchModeNames); raises a usage error otherwise.
const SearchMode& FindSearchMode(const std::string& name);

}  // namespace OrvTool
