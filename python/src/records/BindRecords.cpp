// The run log (orvmotion/RunLog.h) for orvmotion.runs: records cross as dicts keyed by the
// Python names, times as microseconds since the epoch and profiles as N x 5 float64 arrays;
// the Pythonic layer makes its dataclasses of them. Every database call releases the GIL.

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../Bindings.h"
#include "orvmotion/Alignment.h"
#include "orvmotion/AngleAdjustment.h"
#include "orvmotion/ParameterFields.h"
#include "orvmotion/Profile.h"
#include "orvmotion/RunLog.h"
#include "orvmotion/RunStateNames.h"

namespace OrvPy {
namespace {

namespace Motion = Orvane::Motion;
using Clock = std::chrono::system_clock;

// Works in whole microseconds: the cast cuts off anything finer, so where the clock ticks in
// nanoseconds 1,234,567 ns after the epoch gives 1234.
std::int64_t MicrosOf(Clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
}

// Inverse of MicrosOf. The cast goes to the clock's own tick, whatever its period, so a time read
// from a record and passed back keeps the same microsecond count.
Clock::time_point TimeOf(std::int64_t micros) {
    return Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::microseconds(micros)));
}

// A missing key and an explicit None both give `otherwise`; a value that is present but does not
// convert to T makes the cast throw. Callers name T explicitly, so that a default such as ""
// becomes a std::string and not a char pointer.
template <class T>
T Get(const py::dict& from, const char* key, T otherwise) {
    return from.contains(key) && !from[key].is_none() ? from[key].cast<T>() : otherwise;
}

// Both branches are wrapped in py::object because the conditional operator needs one common type
// for the float and None.
py::object Optional(const std::optional<double>& value) {
    return value ? py::object(py::float_(*value)) : py::object(py::none());
}

// Copies the rows into a new NumPy array that owns its data, so the result outlives the record. No
// points give an array of shape (0, 5), which keeps the column count for the Python side.
py::array_t<double> PointsArray(const std::vector<std::array<double, 5>>& points) {
    py::array_t<double> array({static_cast<py::ssize_t>(points.size()), py::ssize_t{5}});
    if (!points.empty()) {
        // One copy is enough because a vector of std::array<double, 5> has the same memory layout
        // as a row-major N x 5 array: 3 points are 3 x 40 = 120 bytes. An empty vector is skipped
        // since its data() may be null.
        std::memcpy(array.mutable_data(), points.data(), points.size() * sizeof(points[0]));
    }
    return array;
}

// Builds Python objects throughout, so the caller must hold the GIL. The keys are the ones
// ToRecord reads; a key renamed here has to change there too, or ToRecord silently falls back to
// its default.
py::dict ToDict(const Motion::RunRecord& run) {
    py::dict out;
    out["id"] = run.id;
    out["station"] = run.station;
    out["net_id"] = run.netId;
    out["controller_version"] = run.controllerVersion;
    out["kind"] = run.kind;
    out["unit"] = run.unit;
    py::list parameters;
    for (const auto& p : run.parameters) parameters.append(py::make_tuple(p.name, p.value, p.unit));
    out["parameters"] = parameters;
    out["started"] = MicrosOf(run.started);
    // An unfinished run shows None instead of whatever time `ended` holds; ToRecord turns that
    // None back into the epoch, and `finished` tells the two cases apart.
    out["ended"] =
        run.finished ? py::object(py::int_(MicrosOf(run.ended))) : py::object(py::none());
    out["finished"] = run.finished;
    out["status"] = run.status;
    out["status_name"] = run.statusName;
    out["phase"] = run.phase;
    out["phase_name"] = run.phaseName;
    out["power_before"] = Optional(run.powerBefore);
    out["power_after"] = Optional(run.powerAfter);
    py::list positions;
    for (const auto& p : run.positions)
        positions.append(py::make_tuple(p.axis, p.position, p.unit));
    out["positions"] = positions;
    out["tags"] = run.tags;
    py::list profiles;
    for (const auto& p : run.profiles) {
        profiles.append(py::make_tuple(p.kind, p.headerNames, p.headerValues, p.columnNames,
                                       PointsArray(p.points)));
    }
    out["profiles"] = profiles;
    return out;
}

// Reads the tuple form that ToDict writes for a profile. Each part is checked before the points
// are copied, so a wrong shape raises ValueError and never reaches the memcpy.
Motion::RunProfile ToProfile(const py::handle& item) {
    // The cast uses the converting constructor of py::tuple, so a list of five parts is accepted
    // as well.
    const auto parts = item.cast<py::tuple>();
    if (parts.size() != 5)
        throw py::value_error(
            "a profile is (kind, header names, header "
            "values, column names, points)");
    Motion::RunProfile profile;
    profile.kind = parts[0].cast<std::string>();
    // The fixed-size array makes the cast fail unless there are exactly five names; the header
    // values and column names are held to the same length.
    profile.headerNames = parts[1].cast<std::array<std::string, 5>>();
    profile.headerValues = parts[2].cast<std::array<short, 5>>();
    profile.columnNames = parts[3].cast<std::array<std::string, 5>>();
    // Integer, strided or column-major input is converted to a contiguous row-major float64 array,
    // the layout the memcpy below relies on. When that is impossible, ensure() gives an empty
    // handle and clears the Python error, so the handle has to be tested before ndim() and
    // shape().
    const auto points =
        py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(parts[4]);
    if (!points || points.ndim() != 2 || points.shape(1) != 5) {
        throw py::value_error("a profile's points must be an N x 5 array");
    }
    // The size must be set before the copy, which writes straight into the vector's storage; N x 5
    // doubles fill exactly N elements.
    profile.points.resize(static_cast<std::size_t>(points.shape(0)));
    if (!profile.points.empty()) {
        std::memcpy(profile.points.data(), points.data(),
                    profile.points.size() * sizeof(profile.points[0]));
    }
    return profile;
}

// Converts a complete or partial dict: an absent key takes the default given here, so a caller
// starting a run can leave out its end, status and profiles. It touches Python objects, so it has
// to finish before the GIL is released.
Motion::RunRecord ToRecord(const py::dict& from) {
    Motion::RunRecord run;
    run.id = Get<std::int64_t>(from, "id", 0);
    run.station = Get<std::string>(from, "station", "");
    run.netId = Get<std::string>(from, "net_id", "");
    run.controllerVersion = Get<std::string>(from, "controller_version", "");
    run.kind = Get<std::string>(from, "kind", "");
    run.unit = Get<unsigned int>(from, "unit", 0);
    // The vector that Get returns is a temporary, which the range-for keeps alive until the loop
    // ends. An absent key gives an empty vector and no parameters.
    for (const auto& [name, value, unit] :
         Get<std::vector<std::tuple<std::string, double, std::string>>>(from, "parameters", {})) {
        run.parameters.push_back({name, value, unit});
    }
    run.started = TimeOf(Get<std::int64_t>(from, "started", 0));
    run.ended = TimeOf(Get<std::int64_t>(from, "ended", 0));
    run.finished = Get<bool>(from, "finished", false);
    run.status = Get<int>(from, "status", 0);
    run.statusName = Get<std::string>(from, "status_name", "");
    run.phase = Get<int>(from, "phase", 0);
    run.phaseName = Get<std::string>(from, "phase_name", "");
    run.powerBefore = Get<std::optional<double>>(from, "power_before", std::nullopt);
    run.powerAfter = Get<std::optional<double>>(from, "power_after", std::nullopt);
    for (const auto& [axis, position, unit] :
         Get<std::vector<std::tuple<unsigned int, double, std::string>>>(from, "positions", {})) {
        run.positions.push_back({axis, position, unit});
    }
    run.tags = Get<std::map<std::string, std::string>>(from, "tags", {});
    if (from.contains("profiles")) {
        for (const auto& item : from["profiles"]) run.profiles.push_back(ToProfile(item));
    }
    return run;
}

// Absent or None criteria stay empty in the filter.
Motion::RunFilter ToFilter(const py::dict& from) {
    Motion::RunFilter filter;
    // Handled apart from the other keys because the integer must pass through TimeOf before it
    // fits the filter's time point.
    if (from.contains("since") && !from["since"].is_none()) {
        filter.since = TimeOf(from["since"].cast<std::int64_t>());
    }
    filter.unit = Get<std::optional<unsigned int>>(from, "unit", std::nullopt);
    filter.kind = Get<std::optional<std::string>>(from, "kind", std::nullopt);
    filter.serial = Get<std::optional<std::string>>(from, "serial", std::nullopt);
    // The key "status" is matched against the status name, so it takes text and not the numeric
    // code a record has under its own "status" key.
    filter.statusName = Get<std::optional<std::string>>(from, "status", std::nullopt);
    // The filter's own initial limit and offset serve as defaults, so they are defined in one
    // place, in RunFilter.
    filter.limit = Get<std::size_t>(from, "limit", filter.limit);
    filter.offset = Get<std::size_t>(from, "offset", filter.offset);
    return filter;
}

// A parameter structure's members as (name, value, unit), from the library's field table.
template <class T>
bool AppendParameters(const py::handle& params, py::list& out) {
    // Returning before anything is appended leaves `out` untouched, which lets the caller try the
    // next type with the same list.
    if (!py::isinstance<T>(params)) return false;
    // Refers to the C++ object inside the Python one without a copy; it stays valid because
    // `params` is held by the caller for the whole call.
    const T& value = params.cast<const T&>();
    for (const auto& field : Motion::ParameterFields::Of<T>().fields) {
        out.append(
            py::make_tuple(field.name, Motion::ParameterFields::Get(&value, field), field.unit));
    }
    return true;
}

// Finds the structure's type by trying each one in turn; the || chain stops at the first match, so
// only one structure's members are listed. A new parameter structure must be added to the chain,
// otherwise it ends in the TypeError below.
py::list RunParametersOf(const py::handle& params) {
    py::list out;
    const bool known =
        AppendParameters<Motion::Alignment::SingleParameter>(params, out) ||
        AppendParameters<Motion::Alignment::FlatParameter>(params, out) ||
        AppendParameters<Motion::Alignment::FocusParameter>(params, out) ||
        AppendParameters<Motion::Alignment::LoopBackParameter>(params, out) ||
        AppendParameters<Motion::Alignment::TwoChRotationParameter>(params, out) ||
        AppendParameters<Motion::Alignment::MMFRotationParameter>(params, out) ||
        AppendParameters<Motion::AngleAdjustment::AngleAdjustParameter>(params, out) ||
        AppendParameters<Motion::Profile::ProfileParameter>(params, out);
    if (!known) throw py::type_error("not a parameter structure of a search, adjustment or scan");
    return out;
}

// The Python-facing handle of one open database. Its database calls share one order: convert the
// arguments while the GIL is held, get the log through Db(), release the GIL for the call itself,
// and build Python results only after it is held again. A method that touched a Python object
// inside the released part would break the interpreter's rules.
class Log {
  public:
    explicit Log(const std::string& location) {
        // Opening may wait on a file or a server, so other Python threads run meanwhile. If Open
        // throws, unwinding takes the GIL back before the error is translated for Python.
        py::gil_scoped_release release;
        log_ = Motion::RunLog::Open(location);
    }

    std::int64_t Begin(const py::dict& run) {
        const auto record = ToRecord(run);
        auto& log = Db();
        py::gil_scoped_release release;
        return log.Begin(record);
    }
    // The run is identified by the record's id alone as far as this class is concerned; a dict
    // without "id" passes on 0.
    void Finish(const py::dict& run) {
        const auto record = ToRecord(run);
        auto& log = Db();
        py::gil_scoped_release release;
        log.Finish(record);
    }
    py::list List(const py::dict& filter) {
        const auto chosen = ToFilter(filter);
        auto& log = Db();
        // Declared outside the inner block so that the rows survive it: the block ends the GIL
        // release, and ToDict may only run after that.
        std::vector<Motion::RunRecord> runs;
        {
            py::gil_scoped_release release;
            runs = log.List(chosen);
        }
        py::list out;
        for (const auto& run : runs) out.append(ToDict(run));
        return out;
    }
    std::size_t Count(const py::dict& filter) {
        const auto chosen = ToFilter(filter);
        auto& log = Db();
        py::gil_scoped_release release;
        return log.Count(chosen);
    }
    // Bound to Python as "Get". An id without a run is an ordinary answer, None, and not an error.
    py::object Show(std::int64_t id) {
        auto& log = Db();
        std::optional<Motion::RunRecord> run;
        {
            py::gil_scoped_release release;
            run = log.Get(id);
        }
        return run ? py::object(ToDict(*run)) : py::object(py::none());
    }
    py::list Trend(unsigned int unit, const std::optional<std::string>& kind, std::size_t limit) {
        auto& log = Db();
        std::vector<Motion::RunTrendPoint> points;
        {
            py::gil_scoped_release release;
            points = log.Trend(unit, kind, limit);
        }
        py::list out;
        for (const auto& p : points) out.append(py::make_tuple(p.id, MicrosOf(p.started), p.power));
        return out;
    }
    // Each limit can be left out on its own. With maxAgeSeconds None, maxAge keeps the initial
    // value of RunRetention, while maxCount is handed over as it is, set or empty.
    std::size_t Prune(const std::optional<std::int64_t>& maxAgeSeconds,
                      const std::optional<std::size_t>& maxCount) {
        Motion::RunRetention retention;
        if (maxAgeSeconds) retention.maxAge = std::chrono::seconds(*maxAgeSeconds);
        retention.maxCount = maxCount;
        auto& log = Db();
        py::gil_scoped_release release;
        return log.Prune(retention);
    }
    int SchemaVersion() {
        auto& log = Db();
        py::gil_scoped_release release;
        return log.SchemaVersion();
    }
    // Also goes through Db(), so asking for the location after Close raises ValueError.
    std::string Location() { return Db().Location(); }
    // Destroys the log with the GIL released, as closing may wait on the database. A second Close
    // does nothing, because resetting an empty pointer has no effect; other calls then fail in
    // Db().
    void Close() {
        py::gil_scoped_release release;
        log_.reset();
    }

  private:
    // The one place that checks for a closed log. Methods must reach the log through here and not
    // through log_, which would be a null dereference after Close.
    Motion::RunLog& Db() {
        if (!log_) throw py::value_error("the run log is closed");
        return *log_;
    }

    // Sole owner of the log; empty once Close has run.
    std::unique_ptr<Motion::RunLog> log_;
};

}  // namespace

// Adds the run log and its helper functions to the given module.
void BindRecords(py::module_& module) {
    // Derives from RuntimeError, so Python code can catch either the specific class or the general
    // one.
    py::register_exception<Motion::RunLogError>(module, "RunLogError", PyExc_RuntimeError);
    py::class_<Log>(module, "RunLog",
                    "One run-log database (orvmotion/RunLog.h) for orvmotion.runs: records as "
                    "dicts, times in microseconds since the epoch.")
        .def(py::init<const std::string&>(), py::arg("location"),
             "Opens (creates, migrates) the run log at a path, sqlite:PATH or postgresql://.")
        .def_static("DefaultLocation", &Motion::RunLog::DefaultLocation,
                    "The station's own file in the XDG state folder.")
        .def("Begin", &Log::Begin, py::arg("run"), "Stores a run unfinished; its id.")
        .def("Finish", &Log::Finish, py::arg("run"), "Completes the run of run[\"id\"].")
        .def("List", &Log::List, py::arg("filter"), "Matching runs without profiles, newest first.")
        .def("Count", &Log::Count, py::arg("filter"), "How many runs match.")
        .def("Get", &Log::Show, py::arg("id"), "One run with its profiles, or None.")
        .def("Trend", &Log::Trend, py::arg("unit"), py::arg("kind"), py::arg("limit"),
             "(id, started, power after) of the finished runs of a unit, oldest first.")
        .def("Prune", &Log::Prune, py::arg("maxAgeSeconds"), py::arg("maxCount"),
             "Deletes what the retention does not keep; how many runs went.")
        .def("SchemaVersion", &Log::SchemaVersion, "The database's schema version.")
        .def("Location", &Log::Location, "sqlite:/path or the URI without its password.")
        .def("Close", &Log::Close, "Closes the database connection.");
    // The name lookups and RunParametersOf are module functions, so they work without an open run
    // log.
    module.def("AlignmentStatusName", &Motion::AlignmentStatusName, py::arg("status"),
               "A search's status by name (orvmotion/RunStateNames.h).");
    module.def("RunStatusName", &Motion::RunStatusName, py::arg("status"), py::arg("running"),
               "An angle adjustment's or scan's status by name.");
    module.def("AligningPhaseName", &Motion::AligningPhaseName, py::arg("phase"),
               "A search's phase by name.");
    module.def("AdjustingPhaseName", &Motion::AdjustingPhaseName, py::arg("phase"),
               "An angle adjustment's phase by name.");
    module.def("RunParametersOf", &RunParametersOf, py::arg("params"),
               "A parameter structure's members as (name, value, unit), as a record keeps them.");
}

}  // namespace OrvPy
