#pragma once

// The checks a constructor would otherwise answer by ending the process, asked of the
// library first (Capabilities.h) so that Python gets an exception instead.

#include <cstdint>
#include <mutex>

#include "orvmotion/Capabilities.h"

namespace OrvPy {

// Raises the Python exception of the constructor's refusal (ValueError for "argument out of
// range" and "invalid argument", RuntimeError for "invalid operation"); nothing for None.
void RequireConstructible(Orvane::Motion::Capabilities::Refusal refusal);

// The numbers default constructions take. The library does not say which number an object
// took, so the binding counts along: every object of these classes in this process is made
// through it, one at a time under the lock, after the library's own check.
class ConstructionNumbers {
  public:
    // `check` gives the library's refusal; `make` gets the number this construction takes
    // (1 for the first) and must not fail once the check passed.
    template <class Check, class Make>
    auto Construct(Check check, Make make) {
        std::lock_guard lock(mutex_);
        RequireConstructible(check());
        auto made = make(static_cast<unsigned long>(taken_ + 1));
        ++taken_;
        return made;
    }

  private:
    std::mutex mutex_;
    std::uint64_t taken_ = 0;
};

// The default constructions of class `T`.
template <class T>
ConstructionNumbers& ConstructionsOf() {
    static ConstructionNumbers numbers;
    return numbers;
}

}  // namespace OrvPy
