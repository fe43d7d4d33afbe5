/*
 * Stores declared symbols as zero-filled byte vectors and turns a spelled name into a symbol
 * index, byte offset and size. Declare and DeclareArray both end in Add, which appends to symbols_
 * and maps the name to its position there. Find looks that map up ignoring ASCII case, and Resolve
 * and Bytes build on it. No symbol is removed, so an index stays valid as the table grows, whereas
 * a Symbol reference can dangle once a later declaration reallocates the vector.
 */
#include "sim/core/SymbolTable.h"

#include <algorithm>
#include <stdexcept>

namespace Orvane::Sim {
namespace {

// Parses "[i][j]" or "[i,j]" (optionally signed decimal indexes); nullopt on anything else.
std::optional<std::vector<std::int64_t>> ParseIndexes(std::string_view text) {
    // Both spellings give one flat list: "[2][3]" and "[2,3]" each yield {2, 3}. Resolve compares
    // the number of indexes with the dimensions.
    std::vector<std::int64_t> indexes;
    std::size_t at = 0;
    if (text.empty()) return std::nullopt;
    while (at < text.size()) {
        if (text[at] != '[') return std::nullopt;
        ++at;
        while (true) {
            bool negative = false;
            if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
                negative = text[at] == '-';
                ++at;
            }
            std::int64_t value = 0;
            std::size_t digits = 0;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                value = value * 10 + (text[at] - '0');
                ++at;
                // Leading zeros count too. Stopping at the eleventh digit keeps value far below
                // the 64-bit limit.
                if (++digits > 10) return std::nullopt;
            }
            // "[]", "[-]" and "[1,]" all end here.
            if (digits == 0) return std::nullopt;
            indexes.push_back(negative ? -value : value);
            if (at < text.size() && text[at] == ',') {
                ++at;
                continue;
            }
            break;
        }
        if (at >= text.size() || text[at] != ']') return std::nullopt;
        ++at;
    }
    return indexes;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = LowerAscii(c);
    return lower;
}

// FNV-1a over the lower-case bytes.
std::size_t SymbolTable::CaseFoldHash::operator()(std::string_view name) const {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        // Folding here as CaseFoldEqual does gives equal names equal hashes, which the map relies
        // on. The cast stops a negative char from sign-extending into the upper hash bits.
        hash ^= static_cast<unsigned char>(LowerAscii(c));
        hash *= 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}

bool SymbolTable::CaseFoldEqual::operator()(std::string_view a, std::string_view b) const {
    // The size test comes first because std::equal would otherwise read past the end of a shorter
    // b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

std::size_t SymbolTable::Add(Symbol symbol) {
    // Checked before anything changes, so a rejected symbol leaves the table as it was. "Main.X"
    // and "main.x" clash.
    if (symbol.name.empty() || byName_.find(std::string_view(symbol.name)) != byName_.end()) {
        throw std::invalid_argument("symbol declared twice or unnamed: " + symbol.name);
    }
    longestName_ = std::max(longestName_, symbol.name.size());
    symbols_.push_back(std::move(symbol));
    // The parameter has been moved from by now, so the key is copied from the stored symbol.
    byName_.emplace(symbols_.back().name, symbols_.size() - 1);
    return symbols_.size() - 1;
}

void SymbolTable::Declare(std::string name, std::size_t size) {
    Symbol symbol;
    symbol.name = std::move(name);
    symbol.bytes.assign(size, 0);
    Add(std::move(symbol));
}

void SymbolTable::DeclareArray(std::string name, std::size_t elementSize,
                               std::vector<ArrayDimension> dimensions) {
    std::size_t size = elementSize;
    // Elements of 8 bytes with counts 3 and 4 make 96 bytes.
    for (const auto& dimension : dimensions) size *= dimension.count;
    Symbol symbol;
    symbol.name = std::move(name);
    symbol.bytes.assign(size, 0);
    symbol.dimensions = std::move(dimensions);
    symbol.elementSize = elementSize;
    Add(std::move(symbol));
}

std::optional<std::size_t> SymbolTable::Find(std::string_view name) const {
    if (name.size() > longestName_) return std::nullopt;
    const auto found = byName_.find(name);
    if (found == byName_.end()) return std::nullopt;
    return found->second;
}

std::optional<SymbolRef> SymbolTable::Resolve(std::string_view spelled, bool strict) const {
    const std::size_t bracket = spelled.find('[');
    const std::string_view base = spelled.substr(0, bracket);
    const auto index = Find(base);
    if (!index) return std::nullopt;
    const Symbol& symbol = symbols_[*index];
    // Find ignored case, so the strict comparison with the declared spelling happens here.
    if (strict && base != symbol.name) return std::nullopt;
    SymbolRef ref{*index, 0, symbol.bytes.size(), symbol.name};
    if (bracket == std::string_view::npos) return ref;

    const auto indexes = ParseIndexes(spelled.substr(bracket));
    // A scalar has no dimensions and a parsed list is never empty, so indexing a scalar fails
    // here.
    if (!indexes || indexes->size() != symbol.dimensions.size()) return std::nullopt;
    // Row-major: the last index runs fastest, as PLC arrays are laid out.
    std::size_t element = 0;
    ref.canonicalName = symbol.name;
    for (std::size_t d = 0; d < indexes->size(); ++d) {
        const auto& dimension = symbol.dimensions[d];
        // Subtracting in 64 bits cannot wrap for a ten-digit index.
        const std::int64_t relative = (*indexes)[d] - dimension.lowerBound;
        if (relative < 0 || relative >= static_cast<std::int64_t>(dimension.count)) {
            return std::nullopt;
        }
        // With lower bounds 1 and counts 3 and 4, [2][3] gives relative 1 and 2, so element 1 * 4
        // + 2 = 6; at 8 bytes each the offset is 48.
        element = element * dimension.count + static_cast<std::size_t>(relative);
        ref.canonicalName += '[';
        // Rebuilt from the numbers, so "[+2,03]" becomes "[2][3]".
        ref.canonicalName += std::to_string((*indexes)[d]);
        ref.canonicalName += ']';
    }
    ref.offset = element * symbol.elementSize;
    ref.size = symbol.elementSize;
    return ref;
}

// Brackets are not parsed here; elements are reached through Resolve.
std::span<std::uint8_t> SymbolTable::Bytes(std::string_view name) {
    const auto index = Find(name);
    if (!index) throw std::invalid_argument("unknown symbol: " + std::string(name));
    return symbols_[*index].bytes;
}

std::span<const std::uint8_t> SymbolTable::Bytes(std::string_view name) const {
    const auto index = Find(name);
    if (!index) throw std::invalid_argument("unknown symbol: " + std::string(name));
    return symbols_[*index].bytes;
}

}  // namespace Orvane::Sim
