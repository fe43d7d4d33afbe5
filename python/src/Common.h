#pragma once

// Small pieces every binding file uses: the GIL release for calls that may block, AMS Net
// IDs from Python values, and waits that Ctrl-C interrupts.

#include <pybind11/pybind11.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

namespace OrvPy {

namespace py = pybind11;

// For every call that may wait for the controller or the link's lock.
using ReleaseGil = py::call_guard<py::gil_scoped_release>;

using NetId = std::array<unsigned char, 6>;

// "A.B.C.D.E.F", 6 bytes, or a sequence of six ints 0..255; ValueError otherwise.
NetId ToNetId(const py::handle& value);
std::string FormatNetId(const NetId& netId);

// A duration in milliseconds from an int/float of milliseconds or a datetime.timedelta;
// ValueError for a negative one.
std::chrono::milliseconds ToMilliseconds(const py::handle& value);

// Calls `slice(limit)` (GIL released) with at most 50 ms at a time until it returns true or
// `limit` has passed; between slices pending signals are handled, so Ctrl-C raises
// KeyboardInterrupt. Called with the GIL held.
template <class Slice>
bool InterruptibleWait(std::chrono::milliseconds limit, Slice slice) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        const auto step =
            std::clamp(left, std::chrono::milliseconds(0), std::chrono::milliseconds(50));
        bool done = false;
        {
            py::gil_scoped_release release;
            done = slice(step);
        }
        if (done) return true;
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
        if (Clock::now() >= deadline) return false;
    }
}

}  // namespace OrvPy
