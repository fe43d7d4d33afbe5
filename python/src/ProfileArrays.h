#pragma once

// Recorded profiles as NumPy. A packet (ProfileData) keeps its C++ members, the columns as
// float64 arrays of 1000; a whole recording (ProfileRecording) holds the header values and
// every point in one structured array with the fields column1 to column5.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <memory>
#include <vector>

#include "orvmotion/ProfileData.h"

namespace OrvPy {

namespace py = pybind11;

struct ProfileRecording {
    std::array<short, 5> headerValues{};
    unsigned long packetCount = 0;
    py::array points;  // structured: column1 .. column5, float64
};

// Registers orvmotion.ProfileData and orvmotion.ProfileRecording.
void BindProfileTypes(py::module_& module);

// The columns of `packets` packets fetched one after another, read point by point.
struct RecordedPoints {
    std::array<short, 5> headerValues{};
    std::vector<std::array<double, 5>> points;
};

// Builds the Python recording; called with the GIL held.
ProfileRecording MakeRecording(unsigned long packetCount, const RecordedPoints& recorded);

// Fetches every packet of a recording: `packetCount()` once, then `packet(i)` for 1 .. count
// (packet 1 alone, for its header, when the recording is empty). The GIL is released while a
// packet is read; Ctrl-C between packets raises KeyboardInterrupt.
template <class Count, class Packet>
ProfileRecording FetchRecording(Count packetCount, Packet packet) {
    unsigned long packets = 0;
    RecordedPoints recorded;
    {
        py::gil_scoped_release release;
        packets = packetCount();
    }
    auto data = std::make_unique<Orvane::Motion::ProfileData>();
    for (unsigned long index = 1; index <= std::max(packets, 1ul); ++index) {
        {
            py::gil_scoped_release release;
            *data = packet(index);
        }
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
        if (index == 1) {
            recorded.headerValues = {data->headerValue1, data->headerValue2, data->headerValue3,
                                     data->headerValue4, data->headerValue5};
        }
        if (index > packets) break;  // past the last: the header only
        const std::size_t count =
            std::min<std::size_t>(data->dataCount, Orvane::Motion::ProfileData::kPointsPerPacket);
        for (std::size_t i = 0; i < count; ++i) {
            recorded.points.push_back({data->column1[i], data->column2[i], data->column3[i],
                                       data->column4[i], data->column5[i]});
        }
    }
    return MakeRecording(packets, recorded);
}

}  // namespace OrvPy
