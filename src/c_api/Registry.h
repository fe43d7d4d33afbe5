#pragma once

// The groups and stages the C interface made, by the number the library gave each (1 for the
// first). Objects live as long as the process: the library never reuses their numbers.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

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
        objects_.push_back(std::make_unique<T>(make()));
        return static_cast<std::uint32_t>(objects_.size());
    }

    // The object of `number`; ORV_E_OUT_OF_RANGE for one never made. The reference stays valid.
    T& At(std::uint32_t number) {
        std::lock_guard lock(mutex_);
        if (number == 0 || number > objects_.size()) Refuse(ORV_E_OUT_OF_RANGE);
        return *objects_[number - 1];
    }

  private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<T>> objects_;
};

}  // namespace OrvC
