#pragma once

// A unit object as Python holds it: the library's object with the unit number it was made
// with. The library's classes keep their number to themselves; the whole-recording fetches
// take it as an argument.

#include <utility>

namespace OrvPy {

template <class Unit>
struct NumberedUnit : Unit {
    NumberedUnit(Unit unit, unsigned long number) : Unit(std::move(unit)), number(number) {}

    unsigned long number;
};

}  // namespace OrvPy
