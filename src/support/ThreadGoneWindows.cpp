#include <windows.h>

#include "support/ThreadGone.h"

#if defined(__MINGW32__)
#include <pthread.h>
#endif

namespace Orvane::Motion {

namespace {

// mingw's std::thread runs on winpthreads; MSVC's hands out the thread's handle itself.
HANDLE HandleOf(std::thread& thread) {
#if defined(__MINGW32__)
    return static_cast<HANDLE>(pthread_gethandle(thread.native_handle()));
#else
    return static_cast<HANDLE>(thread.native_handle());
#endif
}

}  // namespace

bool ThreadGone(std::thread& thread) {
    const HANDLE handle = HandleOf(thread);
    return handle != nullptr && ::WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
}

}  // namespace Orvane::Motion
