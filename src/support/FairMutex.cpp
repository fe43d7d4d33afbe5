#include "support/FairMutex.h"

void FairMutex::lock() {
    std::unique_lock lock(mutex_);
    if (!held_) {
        held_ = true;
        return;
    }
    Waiter self;
    (last_ != nullptr ? last_->next : first_) = &self;
    last_ = &self;
    self.granted.wait(lock, [&] { return self.owns; });
}

bool FairMutex::try_lock() {
    std::lock_guard lock(mutex_);
    if (held_) return false;
    held_ = true;
    return true;
}

void FairMutex::unlock() {
    std::lock_guard lock(mutex_);
    Waiter* const next = first_;
    if (next == nullptr) {
        held_ = false;
        return;
    }
    // Ownership passes without held_ ever being false, so nobody can overtake the waiter.
    first_ = next->next;
    if (first_ == nullptr) last_ = nullptr;
    next->owns = true;
    next->granted.notify_one();
}
