#pragma once

// A mutex granted in arrival order: unlock hands it straight to the thread that has waited
// longest, so a thread that releases and at once asks again queues behind the others.
// Waiters sleep on their own condition variable; only the next owner is woken.

#include <condition_variable>
#include <mutex>

class FairMutex {
  public:
    FairMutex() = default;
    FairMutex(const FairMutex&) = delete;
    FairMutex& operator=(const FairMutex&) = delete;

    void lock();
    bool try_lock();
    void unlock();

  private:
    struct Waiter {
        std::condition_variable granted;
        bool owns = false;
        Waiter* next = nullptr;
    };

    std::mutex mutex_;
    bool held_ = false;
    Waiter* first_ = nullptr;
    Waiter* last_ = nullptr;
};
