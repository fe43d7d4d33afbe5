/*
 * Extracts a dotted number from free text once, then answers comparisons from the stored pieces.
 */
#include "sim/core/ControllerVersion.h"

#include <regex>
#include <string>

namespace Orvane::Sim {

ControllerVersion::ControllerVersion(std::string_view versionText) {
    static const std::regex kPattern(R"(\d+(\.\d+)+)", std::regex::ECMAScript);
    const std::string text(versionText);
    std::smatch match;
    // Without a dotted number, such as in "7", the list stays empty and compares as 0.0.0.
    if (!std::regex_search(text, match, kPattern)) return;
    std::uint32_t piece = 0;
    for (const char c : match.str()) {
        if (c == '.') {
            components_.push_back(static_cast<std::uint16_t>(piece));
            piece = 0;
        } else {
            // Only the low 16 bits survive, so a long piece cannot overflow.
            piece = (piece * 10 + static_cast<std::uint32_t>(c - '0')) & 0xFFFFu;
        }
    }
    // No dot follows the last piece, so it is stored here.
    components_.push_back(static_cast<std::uint16_t>(piece));
}

bool ControllerVersion::IsAtLeast(std::uint16_t major, std::uint16_t minor,
                                  std::uint16_t patch) const {
    const std::uint16_t required[3] = {major, minor, patch};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::uint16_t have = i < components_.size() ? components_[i] : 0;
        // The first difference decides: 1.10.0 passes for 1.9.5, but 1.3 fails for 1.3.2. A fourth
        // component is ignored.
        if (have != required[i]) return have > required[i];
    }
    return true;
}

}  // namespace Orvane::Sim
