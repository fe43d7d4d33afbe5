#pragma once

// The controller's process image: declared symbols with their bytes, and the resolution of
// names as a client spells them (case-insensitive as the PLC does, or strictly), including
// array elements NAME[i] and NAME[i][j] within the declared bounds. Not thread-safe: the
// controller's lock guards it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Orvane::Sim {

struct ArrayDimension {
    std::int32_t lowerBound = 1;
    std::uint32_t count = 0;
};

struct Symbol {
    std::string name;  // declared spelling
    std::vector<std::uint8_t> bytes;
    std::vector<ArrayDimension> dimensions;  // empty for a scalar or a plain record
    std::size_t elementSize = 0;             // for arrays
};

// What a spelled name addresses: a whole symbol or one array element of it.
struct SymbolRef {
    std::size_t symbol = 0;
    std::size_t offset = 0;
    std::size_t size = 0;
    std::string canonicalName;  // declared spelling, with the indexes for an element
};

class SymbolTable {
  public:
    // Declares a symbol of `size` zero bytes. An array symbol gets its dimensions and
    // element size; its size must be the product. Throws std::invalid_argument on a clash.
    void Declare(std::string name, std::size_t size);
    void DeclareArray(std::string name, std::size_t elementSize,
                      std::vector<ArrayDimension> dimensions);

    // Resolves a client's spelling; nullopt when no declared symbol or element matches.
    std::optional<SymbolRef> Resolve(std::string_view spelled, bool strict) const;
    // The declared symbol of exactly or case-insensitively this name (no elements).
    std::optional<std::size_t> Find(std::string_view name) const;

    Symbol& At(std::size_t index) { return symbols_[index]; }
    const Symbol& At(std::size_t index) const { return symbols_[index]; }
    std::size_t Size() const { return symbols_.size(); }

    // Bytes of a declared symbol (exact or case-insensitive name); throws
    // std::invalid_argument for an unknown name.
    std::span<std::uint8_t> Bytes(std::string_view name);
    std::span<const std::uint8_t> Bytes(std::string_view name) const;

  private:
    // Names compared as the PLC does, ignoring ASCII case, without a lower-case copy of the
    // name looked up.
    struct CaseFoldHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
    };
    struct CaseFoldEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    std::size_t Add(Symbol symbol);

    std::vector<Symbol> symbols_;
    std::unordered_map<std::string, std::size_t, CaseFoldHash, CaseFoldEqual> byName_;
    // A longer name matches none, and is not hashed: clients send names of a megabyte.
    std::size_t longestName_ = 0;
};

std::string ToLowerAscii(std::string_view text);

}  // namespace Orvane::Sim
