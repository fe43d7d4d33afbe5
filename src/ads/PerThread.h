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

// Runs destroy(object) when the calling thread ends, after what it registered later.
void AtThreadExit(void (*destroy)(void*), void* object);

// The calling thread's object behind `slot` (a thread_local pointer), made on first use.
template <class T>
T& PerThread(T*& slot) {
    if (slot == nullptr) {
        slot = new T();
        AtThreadExit([](void* object) { delete static_cast<T*>(object); }, slot);
    }
    return *slot;
}

}  // namespace Orvane::Motion::Ads
