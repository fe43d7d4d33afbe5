#pragma once

// Parsing and comparing the controller's version text. Pure functions, safe on any thread.

#include <cstdint>
#include <string>
#include <vector>

// The first "digits(.digits)+" in `text`, one number per piece; each piece keeps the low 16
// bits of its decimal value, however many digits it has. Empty when nothing matches.
std::vector<std::uint16_t> ParseControllerVersion(const std::string& text);

// Component-wise comparison; components missing from `version` count as 0, components
// beyond `required` are ignored.
bool IsVersionAtLeast(const std::vector<std::uint16_t>& version,
                      const std::vector<std::uint16_t>& required);
