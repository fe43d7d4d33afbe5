/*
 * Turns recorded profiles into NumPy arrays for Python. A single packet is bound as ProfileData,
 * whose column properties copy their values on each read. A whole recording goes through
 * MakeRecording, which copies the points once into a structured array held by ProfileRecording;
 * its column properties are then views of that array. PointType has to describe exactly the layout
 * of a C++ point, since the bytes are copied unconverted.
 */
#include "ProfileArrays.h"

#include <cstring>
#include <string>

#include "orvmotion/ProfileColumns.h"

namespace OrvPy {
namespace {

using Orvane::Motion::ProfileData;

// Given no base object, pybind11 copies the data, so the array stays valid after the packet is
// gone and writing to it leaves the packet unchanged. Its length is kPointsPerPacket whatever
// dataCount says.
py::array Column(const double (&column)[ProfileData::kPointsPerPacket]) {
    return py::array_t<double>(ProfileData::kPointsPerPacket, column);
}

// Five little-endian doubles without padding make 40 bytes per item, the size of one row of five
// in MakeRecording; any other size would break the view there.
py::object PointType() {
    py::list fields;
    for (int i = 1; i <= 5; ++i) fields.append(py::make_tuple("column" + std::to_string(i), "<f8"));
    return py::module_::import("numpy").attr("dtype")(fields);
}

py::tuple HeaderTuple(const std::array<short, 5>& values) {
    return py::make_tuple(values[0], values[1], values[2], values[3], values[4]);
}

}  // namespace

ProfileRecording MakeRecording(const Orvane::Motion::RecordedProfile& recorded) {
    const auto count = static_cast<py::ssize_t>(recorded.points.size());
    py::array_t<double> flat({count, py::ssize_t{5}});
    // An empty recording may have a null data pointer, which memcpy must not get even for zero
    // bytes; the result is then an array of length 0.
    if (count > 0) {
        std::memcpy(flat.mutable_data(), recorded.points.data(),
                    recorded.points.size() * sizeof(recorded.points[0]));
    }
    ProfileRecording recording;
    recording.headerValues = recorded.headerValues;
    recording.packetCount = recorded.packets;
    // The view joins the five doubles of each row into one 40-byte item, and reshape drops the
    // axis of length 1 this leaves: for 3 points the shape goes from (3, 5) to (3, 1) to (3,). The
    // result shares the memory of flat and keeps it alive.
    recording.points = flat.attr("view")(PointType()).attr("reshape")(count);
    return recording;
}

void BindProfileTypes(py::module_& module) {
    module.def(
        "ProfileColumnsOf",
        [](const std::string& kind) {
            const auto& names = Orvane::Motion::ProfileColumnsOf(kind);
            return py::make_tuple(
                py::make_tuple(names.header[0], names.header[1], names.header[2], names.header[3],
                               names.header[4]),
                py::make_tuple(names.columns[0], names.columns[1], names.columns[2],
                               names.columns[3], names.columns[4]));
        },
        py::arg("kind"),
        "The names (with their unit) of a recording kind's five header values and five "
        "columns, as the tool's CSV uses them: (header, columns).");

    py::class_<ProfileData>(module, "ProfileData",
                            "One packet of a recorded profile: header values, packet index, "
                            "point count and five columns of 1000 float64 (from dataCount on 0).")
        .def(py::init<>())
        .def_readonly_static("kPointsPerPacket", &ProfileData::kPointsPerPacket)
        .def_readonly("headerValue1", &ProfileData::headerValue1)
        .def_readonly("headerValue2", &ProfileData::headerValue2)
        .def_readonly("headerValue3", &ProfileData::headerValue3)
        .def_readonly("headerValue4", &ProfileData::headerValue4)
        .def_readonly("headerValue5", &ProfileData::headerValue5)
        .def_readonly("reserved1", &ProfileData::reserved1)
        .def_readonly("packetIndex", &ProfileData::packetIndex)
        .def_readonly("dataCount", &ProfileData::dataCount)
        .def_readonly("reserved2", &ProfileData::reserved2)
        .def_property_readonly("column1", [](const ProfileData& d) { return Column(d.column1); })
        .def_property_readonly("column2", [](const ProfileData& d) { return Column(d.column2); })
        .def_property_readonly("column3", [](const ProfileData& d) { return Column(d.column3); })
        .def_property_readonly("column4", [](const ProfileData& d) { return Column(d.column4); })
        .def_property_readonly("column5", [](const ProfileData& d) { return Column(d.column5); })
        .def("__repr__", [](const ProfileData& d) {
            return "ProfileData(packetIndex=" + std::to_string(d.packetIndex) +
                   ", dataCount=" + std::to_string(d.dataCount) + ")";
        });

    // The inner closure owns its field name, because number is gone by the time Python calls the
    // getter. Indexing by field gives a view with 40 bytes between values, so writing to column1
    // also changes points.
    auto column = [](int number) {
        return [name = "column" + std::to_string(number)](const ProfileRecording& r) {
            return py::array(r.points[py::str(name)]);
        };
    };
    py::class_<ProfileRecording>(module, "ProfileRecording",
                                 "A whole recorded profile: the header values, the packet count "
                                 "and every point as a structured NumPy array.")
        .def_property_readonly(
            "headerValues", [](const ProfileRecording& r) { return HeaderTuple(r.headerValues); },
            "The five header values of the recording.")
        .def_readonly("packetCount", &ProfileRecording::packetCount,
                      "Packets the recording was fetched in.")
        .def_readonly("points", &ProfileRecording::points,
                      "Every point: a structured float64 array with fields column1 .. column5.")
        .def_property_readonly("column1", column(1), "points['column1'].")
        .def_property_readonly("column2", column(2), "points['column2'].")
        .def_property_readonly("column3", column(3), "points['column3'].")
        .def_property_readonly("column4", column(4), "points['column4'].")
        .def_property_readonly("column5", column(5), "points['column5'].")
        .def("__len__", [](const ProfileRecording& r) { return py::len(r.points); })
        .def("__repr__", [](const ProfileRecording& r) {
            return "ProfileRecording(points=" + std::to_string(py::len(r.points)) +
                   ", packetCount=" + std::to_string(r.packetCount) +
                   ", headerValues=" + py::repr(HeaderTuple(r.headerValues)).cast<std::string>() +
                   ")";
        });
}

}  // namespace OrvPy
