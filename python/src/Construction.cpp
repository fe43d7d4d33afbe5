/*
 * Holds the checks that run before a library constructor is called; each returns quietly or leaves
 * through Refuse, which throws.
 */
#include "Construction.h"

#include <vector>

#include "Errors.h"

namespace OrvPy {

Orvane::Motion::Diagnostics::ControllerCounts CurrentBounds() {
    return Orvane::Motion::Diagnostics::GetControllerInfo().bounds;
}

void RequireInRange(std::initializer_list<unsigned long> numbers, unsigned long count) {
    for (const unsigned long number : numbers) {
        // Numbers count from 1, so 0 is refused separately; with a count of 0 every number is
        // refused.
        if (number == 0 || number > count) Refuse(kArgumentOutOfRange);
    }
}

void RequireDistinct(std::initializer_list<unsigned long> numbers) {
    const std::vector<unsigned long> seen(numbers);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            if (seen[i] == seen[j]) Refuse(kInvalidArgument);
        }
    }
}

void CountedConstruction::RequireBelow(unsigned long limit) const {
    // Construct calls this with the lock held, before it increments taken_. With a limit of 2,
    // counts 0 and 1 pass and 2 is refused.
    if (taken_ >= limit) Refuse(kInvalidOperation);
}

}  // namespace OrvPy
