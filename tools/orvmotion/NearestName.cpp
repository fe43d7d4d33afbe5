#include "NearestName.h"

#include <algorithm>
#include <cctype>

namespace OrvTool {
namespace {

std::string Lower(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Edits between `a` and `b`: insertions, deletions, substitutions and neighbour swaps.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string> NearestName(const std::string& typed,
                                       const std::vector<std::string>& names) {
    // Typed input is bounded only by the command line; long words are no typos of names.
    if (typed.empty() || typed.size() > 64) return std::nullopt;
    const std::string lowered = Lower(typed);
    std::optional<std::string> best;
    std::size_t bestDistance = 0;
    for (const std::string& name : names) {
        const std::size_t distance = EditDistance(lowered, Lower(name));
        if (!best || distance < bestDistance) {
            best = name;
            bestDistance = distance;
        }
    }
    // Up to a third of the word may be wrong, at least one letter and at most three.
    const std::size_t allowed = std::clamp<std::size_t>(typed.size() / 3, 1, 3);
    if (!best || bestDistance > allowed) return std::nullopt;
    return best;
}

std::string DidYouMean(const std::string& typed, const std::vector<std::string>& names) {
    const std::optional<std::string> nearest = NearestName(typed, names);
    return nearest ? " (did you mean '" + *nearest + "'?)" : "";
}

}  // namespace OrvTool
