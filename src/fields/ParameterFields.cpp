/*
 * Lists the parameter structures, finds a member by name and reads or writes it as a double, for
 * callers that do not know the structure's type. A Field from Find carries the type and offset by
 * which Get and Set reach the bytes. The structure is an untyped pointer, so it must point to the
 * very structure whose table the field came from.
 */
#include "orvmotion/ParameterFields.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Orvane::Motion::ParameterFields {
namespace {

template <class T>
double Load(const void* structure, std::size_t offset) {
    // Copying the bytes avoids reading through a cast pointer; a double holds each of the member
    // types exactly.
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(structure) + offset, sizeof value);
    return static_cast<double>(value);
}

// Checks only that the member's type can hold the value. The field's rule is not applied here.
template <class T>
bool Store(void* structure, std::size_t offset, double value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (value != 0.0 && value != 1.0) return false;
    } else if constexpr (std::is_integral_v<T>) {
        // The negated form also refuses NaN, for which both comparisons are false. This must
        // precede the cast, which is undefined for a value out of range. For unsigned short, 65535
        // passes while 65536, -1 and 1.5 are refused.
        if (!(value >= static_cast<double>(std::numeric_limits<T>::min()) &&
              value <= static_cast<double>(std::numeric_limits<T>::max())) ||
            std::trunc(value) != value) {
            return false;
        }
    }
    const T stored = static_cast<T>(value);
    std::memcpy(static_cast<unsigned char*>(structure) + offset, &stored, sizeof stored);
    return true;
}

}  // namespace

std::span<const Structure* const> All() {
    static const Structure* const kAll[] = {
        &Of<Alignment::SingleParameter>(),        &Of<Alignment::FlatParameter>(),
        &Of<Alignment::FocusParameter>(),         &Of<Alignment::LoopBackParameter>(),
        &Of<Alignment::TwoChRotationParameter>(), &Of<Alignment::MMFRotationParameter>(),
        &Of<Alignment::RotationCenter>(),         &Of<AngleAdjustment::AngleAdjustParameter>(),
        &Of<AngleAdjustment::RotationCenter>(),   &Of<Profile::ProfileParameter>(),
        &Of<Profile::RotationCenter>(),
    };
    return kAll;
}

// The match is exact, including case. The pointer leads into the structure's own field list; an
// unknown name gives nullptr.
const Field* Find(const Structure& structure, std::string_view name) {
    for (const Field& field : structure.fields) {
        if (name == field.name) return &field;
    }
    return nullptr;
}

double Get(const void* structure, const Field& field) {
    switch (field.type) {
        case Type::Bool:
            return Load<bool>(structure, field.offset);
        case Type::Int32:
            return Load<int>(structure, field.offset);
        case Type::UInt16:
            return Load<unsigned short>(structure, field.offset);
        case Type::UInt32:
            return Load<unsigned int>(structure, field.offset);
        case Type::Double:
            return Load<double>(structure, field.offset);
    }
    return 0.0;
}

// On false the structure is left unchanged.
bool Set(void* structure, const Field& field, double value) {
    switch (field.type) {
        case Type::Bool:
            return Store<bool>(structure, field.offset, value);
        case Type::Int32:
            return Store<int>(structure, field.offset, value);
        case Type::UInt16:
            return Store<unsigned short>(structure, field.offset, value);
        case Type::UInt32:
            return Store<unsigned int>(structure, field.offset, value);
        case Type::Double:
            return Store<double>(structure, field.offset, value);
    }
    return false;
}

}  // namespace Orvane::Motion::ParameterFields
