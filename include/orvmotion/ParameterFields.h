#pragma once

// The members of every parameter structure of Alignment, AngleAdjustment and Profile, as
// data: name, type, place in the structure, unit, the rule the set operation checks (in
// words) and the default. Front ends (files, forms, bindings) read their fields from here
// instead of listing them, so a member added to a structure reaches all of them at once.
//
// The tables are built once and never change; every call is thread-safe, sends nothing and
// raises nothing beyond std::bad_alloc on the first use.

#include <cstddef>
#include <span>
#include <string_view>

#include "orvmotion/Alignment.h"
#include "orvmotion/AngleAdjustment.h"
#include "orvmotion/Export.h"
#include "orvmotion/Profile.h"

namespace Orvane::Motion::ParameterFields {

// The C++ type of a member.
enum class Type {
    Bool,    // bool
    Int32,   // int
    UInt16,  // unsigned short
    UInt32,  // unsigned int
    Double,  // double
};

struct Field {
    const char* name;     // the member, e.g. "axisParamAX"
    Type type;            // its type
    std::size_t offset;   // its byte offset in the structure
    const char* unit;     // e.g. "ms", "dBm", "axis unit"; "" for a count, a number or a flag
    const char* rule;     // what the set operation accepts, e.g. "above 0"; "" when unchecked
    double defaultValue;  // the structure's default (false and true as 0 and 1)
};

// One parameter structure: its owner, name, size and members.
struct Structure {
    const char* owner;              // "Alignment", "AngleAdjustment" or "Profile"
    const char* name;               // e.g. "FlatParameter", "RotationCenter"
    std::size_t size;               // sizeof the structure
    std::span<const Field> fields;  // in declaration order
};

// Selects the overload of Describe for the structure `S`.
template <class S>
struct Tag {};

// The table of each structure; Of<S>() reads better.
ORVMOTION_API const Structure& Describe(Tag<Alignment::SingleParameter>);
ORVMOTION_API const Structure& Describe(Tag<Alignment::FlatParameter>);
ORVMOTION_API const Structure& Describe(Tag<Alignment::FocusParameter>);
ORVMOTION_API const Structure& Describe(Tag<Alignment::LoopBackParameter>);
ORVMOTION_API const Structure& Describe(Tag<Alignment::TwoChRotationParameter>);
ORVMOTION_API const Structure& Describe(Tag<Alignment::MMFRotationParameter>);
ORVMOTION_API const Structure& Describe(Tag<Alignment::RotationCenter>);
ORVMOTION_API const Structure& Describe(Tag<AngleAdjustment::AngleAdjustParameter>);
ORVMOTION_API const Structure& Describe(Tag<AngleAdjustment::RotationCenter>);
ORVMOTION_API const Structure& Describe(Tag<Profile::ProfileParameter>);
ORVMOTION_API const Structure& Describe(Tag<Profile::RotationCenter>);

// The table of structure `S`, e.g. Of<Alignment::FlatParameter>().
template <class S>
const Structure& Of() {
    return Describe(Tag<S>{});
}

// Every structure above, in the order of the declarations.
ORVMOTION_API std::span<const Structure* const> All();

// The field of that name; nullptr when the structure has none.
ORVMOTION_API const Field* Find(const Structure& structure, std::string_view name);

// The member `field` of the structure at `structure`, as a double (bool as 0 or 1).
ORVMOTION_API double Get(const void* structure, const Field& field);

// Stores `value` into the member and returns true; returns false and leaves the member as
// it was when the type cannot hold the value (a fraction or out of range for an integer
// member, anything but 0 or 1 for a flag).
ORVMOTION_API bool Set(void* structure, const Field& field, double value);

}  // namespace Orvane::Motion::ParameterFields
