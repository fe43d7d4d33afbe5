#pragma once

// Recorded profiles as NumPy. A packet (ProfileData) keeps its C++ members, the columns as
// float64 arrays of 1000; a whole recording (ProfileRecording) holds the header values and
// every point in one structured array with the fields column1 to column5.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>

#include "orvmotion/ProfileData.h"
#include "orvmotion/Recording.h"

namespace OrvPy {

namespace py = pybind11;

struct ProfileRecording {
    std::array<short, 5> headerValues{};
    unsigned long packetCount = 0;
    py::array points;  // structured: column1 .. column5, float64
};

// Registers orvmotion.ProfileData and orvmotion.ProfileRecording.
void BindProfileTypes(py::module_& module);

// Builds the Python recording from a fetched one; called with the GIL held.
ProfileRecording MakeRecording(const Orvane::Motion::RecordedProfile& recorded);

// Runs `fetch(progress)`, one of the whole-recording fetches (one header read, then one
// exchange per packet), with the GIL released; between packets it takes the GIL, so that
// Ctrl-C raises KeyboardInterrupt there, and calls `callback(packetsRead, packets)` unless it
// is None. What the callback raises ends the fetch and reaches the caller.
template <class Fetch>
ProfileRecording FetchRecording(Fetch fetch, const py::object& callback) {
    const Orvane::Motion::RecordingProgress progress = [&callback](unsigned int read,
                                                                   unsigned int packets) {
        py::gil_scoped_acquire acquire;
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
        if (!callback.is_none()) callback(read, packets);
    };
    Orvane::Motion::RecordedProfile recorded;
    {
        py::gil_scoped_release release;
        recorded = fetch(progress);
    }
    return MakeRecording(recorded);
}

}  // namespace OrvPy
