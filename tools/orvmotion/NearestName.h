#pragma once

// The valid name closest to a mistyped one, for "did you mean" hints on keys and commands.

#include <optional>
#include <string>
#include <vector>

namespace OrvTool {

// The name of `names` nearest to `typed` (letter case ignored, a swap of two neighbouring
// letters counting as one edit), when it is near enough to be a likely typo.
std::optional<std::string> NearestName(const std::string& typed,
                                       const std::vector<std::string>& names);

// " (did you mean 'NAME'?)" for the nearest name, or "" when none is near.
std::string DidYouMean(const std::string& typed, const std::vector<std::string>& names);

}  // namespace OrvTool
