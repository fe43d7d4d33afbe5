#pragma once

// The checks a constructor would otherwise answer by ending the process, made first so that
// Python gets an exception. They read the bounds the library applies (the link's current
// counts) and keep the class-wide construction counts the library keeps: every object of
// these classes in this process is made through the binding, which links its own copy of the
// library.

#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <type_traits>

#include "orvmotion/Diagnostics.h"

namespace OrvPy {

// The counts the classes accept now (their defaults before the first connection).
Orvane::Motion::Diagnostics::ControllerCounts CurrentBounds();

// Raises ValueError "argument out of range" unless every number is 1 to `count`.
void RequireInRange(std::initializer_list<unsigned long> numbers, unsigned long count);
// Raises ValueError "invalid argument" when two of the numbers are equal.
void RequireDistinct(std::initializer_list<unsigned long> numbers);

// One class-wide count of constructions that take the next number; Construct runs `make`
// (which must not fail once the checks passed) under the count's lock and counts it.
class CountedConstruction {
  public:
    // Raises RuntimeError "invalid operation" once `limit` constructions were made. A `make`
    // that takes an unsigned long gets the number this construction takes (1 for the first),
    // the number the library's own count gives the object.
    template <class Make>
    auto Construct(unsigned long limit, Make make) {
        std::lock_guard lock(mutex_);
        RequireBelow(limit);
        auto made = [&] {
            if constexpr (std::is_invocable_v<Make, unsigned long>) {
                return make(static_cast<unsigned long>(taken_ + 1));
            } else {
                return make();
            }
        }();
        ++taken_;
        return made;
    }

  private:
    void RequireBelow(unsigned long limit) const;

    std::mutex mutex_;
    std::uint64_t taken_ = 0;
};

// The counted constructions of class `T` (of its default constructor for Alignment).
template <class T>
CountedConstruction& ConstructionsOf() {
    static CountedConstruction count;
    return count;
}

}  // namespace OrvPy
