#pragma once

// Per-thread state that needs a destructor. A thread_local object with a destructor is not
// safe everywhere: mingw-w64's runtime frees a thread's thread_local storage before it runs
// their destructors, which then work on freed memory. So such state is a plain thread_local
// pointer, and the object it points at is deleted when its thread ends (PerThreadPosix.cpp,
// PerThreadWindows.cpp).
//
//     thread_local Cache* cache = nullptr;
//     Cache& mine = PerThread(cache);

namespace Orvane::Motion::Ads {

// Runs destroy(object) when the calling thread ends, after what it registered later, and
// then forget(slot) where the platform still holds the thread's thread_local storage: a use
// after that (a static destructor of the main thread at exit) makes a new object instead of
// reaching the deleted one.
void AtThreadExit(void (*destroy)(void*), void* object, void (*forget)(void*), void* slot);

// The calling thread's object behind `slot` (a thread_local pointer), made on first use.
template <class T>
T& PerThread(T*& slot) {
    if (slot == nullptr) {
        slot = new T();
        AtThreadExit([](void* object) { delete static_cast<T*>(object); }, slot,
                     [](void* where) { *static_cast<T**>(where) = nullptr; }, &slot);
    }
    return *slot;
}

}  // namespace Orvane::Motion::Ads
