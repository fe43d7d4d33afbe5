#pragma once

// Whether a thread was already ended by the process's exit. A DLL's static destructors run on
// Windows only after ExitProcess has terminated every other thread, so waiting for one of them
// would only run out its time; elsewhere they run while every thread still lives.

#include <thread>

namespace Orvane::Motion {

bool ThreadGone(std::thread& thread);

}  // namespace Orvane::Motion
