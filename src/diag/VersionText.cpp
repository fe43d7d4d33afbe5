#include <regex>

#include "orvmotion/Diagnostics.h"

namespace Orvane::Motion::Diagnostics {

std::vector<unsigned short> ParseVersion(const std::string& versionText) {
    static const std::regex kVersion(R"(\d+(\.\d+)+)");
    std::smatch match;
    std::vector<unsigned short> numbers;
    if (!std::regex_search(versionText, match, kVersion)) return numbers;
    const std::string text = match.str();
    unsigned long piece = 0;
    for (char c : text) {
        if (c == '.') {
            numbers.push_back(static_cast<unsigned short>(piece));
            piece = 0;
        } else {
            // Only the low 16 bits count, so an overlong piece wraps instead of failing.
            piece = (piece * 10 + static_cast<unsigned long>(c - '0')) & 0xFFFFul;
        }
    }
    numbers.push_back(static_cast<unsigned short>(piece));
    return numbers;
}

}  // namespace Orvane::Motion::Diagnostics
