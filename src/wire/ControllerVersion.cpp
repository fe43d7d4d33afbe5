/*
 * Finds the version number inside a longer text and compares versions piece by piece, as numbers
 * and not as text.
 */
#include "wire/ControllerVersion.h"

#include <regex>

std::vector<std::uint16_t> ParseControllerVersion(const std::string& text) {
    static const std::regex kVersionPattern(R"(\d+(\.\d+)+)", std::regex::ECMAScript);
    std::smatch match;
    if (!std::regex_search(text, match, kVersionPattern)) return {};

    // Digit by digit modulo 2^16: the low 16 bits of any length of piece, nothing to overflow.
    std::vector<std::uint16_t> pieces;
    std::uint16_t value = 0;
    for (const char c : match.str()) {
        if (c == '.') {
            pieces.push_back(value);
            value = 0;
        } else {
            // The cast drops what exceeds 16 bits: "65537" goes from 6553 to 65537 and is kept as
            // 1.
            value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(c - '0'));
        }
    }
    // No dot follows the last piece, so the loop leaves it pending.
    pieces.push_back(value);
    return pieces;
}

bool IsVersionAtLeast(const std::vector<std::uint16_t>& version,
                      const std::vector<std::uint16_t>& required) {
    for (std::size_t i = 0; i < required.size(); ++i) {
        const std::uint16_t have = i < version.size() ? version[i] : 0;
        // The first differing piece decides: 1.3.11 against 1.3.3 gives 11 > 3, true.
        if (have != required[i]) return have > required[i];
    }
    return true;
}
