#pragma once

// Builds the public table of one parameter structure from its members: each member is named
// once (ORVMOTION_FIELD), with its unit and the rule its set operation checks.

#include <cstddef>
#include <deque>
#include <string>
#include <type_traits>
#include <vector>

#include "orvmotion/ParameterFields.h"
#include "rules/FieldRule.h"

namespace Orvane::Motion::Fields {

using ParameterFields::Field;
using ParameterFields::Structure;
using ParameterFields::Type;

// The units the tables give (docs/units.md); kNone for counts, numbers, flags and codes.
inline constexpr const char* kNone = "";
inline constexpr const char* kAxisUnit = "axis unit";
inline constexpr const char* kSpeed = "axis unit/s";

template <class M>
constexpr Type TypeOf() {
    if constexpr (std::is_same_v<M, bool>)
        return Type::Bool;
    else if constexpr (std::is_same_v<M, int>)
        return Type::Int32;
    else if constexpr (std::is_same_v<M, unsigned short>)
        return Type::UInt16;
    else if constexpr (std::is_same_v<M, unsigned int>)
        return Type::UInt32;
    else {
        static_assert(std::is_same_v<M, double>, "a parameter member of another type");
        return Type::Double;
    }
}

template <class S>
class FieldTable {
  public:
    FieldTable(const char* owner, const char* name) : owner_(owner), name_(name) {}
    // A moved container keeps its elements in place, so the texts stay where fields point.
    FieldTable(FieldTable&&) = default;
    FieldTable(const FieldTable&) = delete;
    FieldTable& operator=(const FieldTable&) = delete;

    // `rule` nullptr: the library passes the member unchecked. `also` adds what a rule
    // between members asks of it.
    template <class M>
    FieldTable& Add(const char* name, M S::*member, const char* unit,
                    const Rules::FieldRule* rule = nullptr, const char* also = nullptr) {
        static const S probe{};
        const auto* base = reinterpret_cast<const unsigned char*>(&probe);
        const auto* place = reinterpret_cast<const unsigned char*>(&(probe.*member));
        std::string words = rule ? Rules::InWords(*rule) : std::string();
        if (also) words += words.empty() ? also : std::string("; ") + also;
        texts_.push_back(std::move(words));
        fields_.push_back(Field{name, TypeOf<M>(), static_cast<std::size_t>(place - base), unit,
                                texts_.back().c_str(), static_cast<double>(probe.*member)});
        return *this;
    }

    Structure View() const { return Structure{owner_, name_, sizeof(S), fields_}; }

  private:
    const char* owner_;
    const char* name_;
    std::vector<Field> fields_;
    std::deque<std::string> texts_;  // never moved element by element
};

// The structure view of the table that `fill` adds the members to, built once on first use.
template <class S, class Fill>
const Structure& BuildOnce(const char* owner, const char* name, Fill fill) {
    static const FieldTable<S> table = [&] {
        FieldTable<S> members(owner, name);
        fill(members);
        return members;
    }();
    static const Structure view = table.View();
    return view;
}

}  // namespace Orvane::Motion::Fields

// Names the member once: as the key and as the member of the table's structure `S`.
#define ORVMOTION_FIELD(member, ...) Add(#member, &S::member, __VA_ARGS__)
