#pragma once

// The groups and stages the C interface made, by the number the library gave each (1 for the
// first). Objects live as long as the process: the library never reuses their numbers. A
// lookup takes no lock, so that a call by number costs what the C++ call costs.

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

#include "c_api/CallGuard.h"

namespace OrvC {

template <class T>
class Registry {
  public:
    // Makes the next object with `make` once `check` (which refuses) passed, both under the
    // registry's lock, so that no other construction passes the same check; gives its number.
    template <class Check, class Make>
    std::uint32_t Add(Check check, Make make) {
        std::lock_guard lock(mutex_);
        check();
        if (made_ + 1 >= kSlots) Refuse(ORV_E_NO_MORE_UNITS);
        T& object = objects_.emplace_back(make());
        slots_[++made_].store(&object, std::memory_order_release);
        return made_;
    }

    // The object of `number`; ORV_E_OUT_OF_RANGE for one never made. The reference stays valid.
    T& At(std::uint32_t number) {
        if (number < kSlots) {
            if (T* object = slots_[number].load(std::memory_order_acquire)) return *object;
        }
        Refuse(ORV_E_OUT_OF_RANGE);
    }

  private:
    // Groups and stages are at most as many as axes, whose numbers are 16 bits.
    static constexpr std::size_t kSlots = 65536;
    std::mutex mutex_;
    std::uint32_t made_ = 0;
    std::deque<T> objects_;
    std::atomic<T*> slots_[kSlots] = {};
};

}  // namespace OrvC
