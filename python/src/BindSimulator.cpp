// orvmotion.sim: the virtual controller in the process, for tests and notebooks.

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Bindings.h"
#include "Common.h"
#include "IntEnum.h"
#include "orvmotion/AdsRoute.h"
#include "orvmotion/System.h"
#include "orvmotion/Wait.h"
#include "sim/SecretFile.h"
#include "sim/VirtualController.h"
#include "sim/alignment/OpticalSetup.h"

// Lets Python create, drive and inspect a virtual controller that runs inside its own process. The
// constructor's keyword arguments become one ControllerConfig, which is checked before the
// controller is built and, by default, started. Connect then points the process's own link at it,
// after which tests read its journal, change its state or make it misbehave. Calls that touch no
// Python object mostly run with the GIL released; those that take handles or build dicts and
// arrays hold it for that part.
ORVPY_INT_ENUM(Orvane::Sim::RecordingKind, "RecordingKind")
ORVPY_INT_ENUM(Orvane::Sim::Misbehaviour, "Misbehaviour")

namespace OrvPy {
namespace {

namespace Sim = Orvane::Sim;
using std::chrono::milliseconds;

// The controller and the configuration it was made with; stops when collected.
class Controller {
  public:
    // Standard models are added here, so they are in place before Start can be called. The loop
    // moves each model out of the temporary list, which lives until the loop ends. With models
    // false the controller gets none of them.
    explicit Controller(const Sim::ControllerConfig& config, bool models)
        : controller_(std::make_unique<Sim::VirtualController>(config)) {
        if (models) {
            for (auto& model : Sim::MakeStandardModels()) controller_->AddModel(std::move(model));
        }
    }

    // The reference is good only while this Controller lives, since the unique_ptr below owns the
    // target. Bindings use it within one call and do not keep it.
    Sim::VirtualController& Get() { return *controller_; }

    // The flag is set only after the controller's own Start has returned. When that throws, for
    // instance because the address cannot be bound, running stays false.
    void Start() {
        controller_->Start();
        running_ = true;
    }
    // As in Start, the flag changes last, so a Stop that throws leaves running true.
    void Stop() {
        controller_->Stop();
        running_ = false;
    }
    // Tells which of Start and Stop last succeeded through this wrapper. go_offline and go_online
    // go straight to the controller and leave it as it was, so an offline controller still counts
    // as running.
    bool Running() const { return running_; }

    std::string NetIdText() const {
        NetId netId{};
        // FormatNetId takes a NetId, so the configured bytes are copied into one first. The copy
        // is bounded by the source's length, which must not exceed that of NetId.
        std::copy(controller_->Config().netId.begin(), controller_->Config().netId.end(),
                  netId.begin());
        return FormatNetId(netId);
    }

  private:
    std::unique_ptr<Sim::VirtualController> controller_;
    bool running_ = false;
};

// "HOST:PORT" with a numeric port; ValueError otherwise.
void ParseHostPort(const std::string& text, std::string& host, std::uint16_t& port) {
    // The last colon splits the text, so a host may contain colons itself: "::1:8016" gives host
    // "::1" and port 8016.
    const auto colon = text.rfind(':');
    std::size_t used = 0;
    unsigned long number = 0;
    try {
        // An empty host or a missing colon skips the parse and leaves used at 0, which the check
        // below rejects. stoul reports in used how many characters it read.
        if (colon != std::string::npos && colon > 0)
            number = std::stoul(text.substr(colon + 1), &used);
    } catch (const std::exception&) {
        // stoul throws for an empty or non-numeric port and for one too large for unsigned long.
        // All of these end in the same ValueError as a missing colon.
        used = 0;
    }
    // The digits must reach the end of the text. "localhost:8016" has its colon at 9 and used is
    // 4, so 9 + 1 + 4 equals the size of 14; "localhost:80x" gives 12 against 13 and is refused.
    // The limit of 0xFFFF keeps the cast below from cutting the number. Testing used first
    // matters, because colon may be npos here.
    if (used == 0 || colon + 1 + used != text.size() || number > 0xFFFF) {
        throw py::value_error("secure_listen needs HOST:PORT, not '" + text + "'");
    }
    host = text.substr(0, colon);
    port = static_cast<std::uint16_t>(number);
}

// The first line of a secret file, read as the controller's own options read it.
std::string SecretLine(const std::string& path, const std::string& what) {
    // Only SecretFileError becomes ValueError; other exceptions pass on unchanged. The text in
    // what names the file's role to the reader, such as "key file".
    try {
        return Sim::ReadSecretFileLine(path, what);
    } catch (const Sim::SecretFileError& error) {
        throw py::value_error(error.what());
    }
}

// One way to authenticate secure clients, given whole.
void CheckSecure(const Sim::ControllerConfig& config) {
    // Either certificate file alone sets certificate, so a lone cert or key is not taken for "no
    // certificate" and reaches the last check, which asks for both.
    const bool psk = !config.pskIdentity.empty();
    const bool certificate = !config.certFile.empty() || !config.keyFile.empty();
    if (!config.secureEnabled) {
        if (psk || certificate) throw py::value_error("secure options need secure_listen");
        return;
    }
    // Equal flags mean that both ways were given or neither was, and both cases are refused. Past
    // this line exactly one of them is true.
    if (psk == certificate) {
        throw py::value_error("secure_listen needs psk_identity or cert and key (one of them)");
    }
    // The same trick on the secrets: equal emptiness means both or neither. It looks at the
    // contents already read from the files, not at their paths, so the files must be read before
    // this check runs.
    if (psk && config.pskKeyHex.empty() == config.pskPassword.empty()) {
        throw py::value_error("psk_identity needs psk_key_file or psk_password_file (one)");
    }
    if (certificate && (config.certFile.empty() || config.keyFile.empty())) {
        throw py::value_error("cert and key go together");
    }
}

// The factory behind the Python constructor. pybind11 pairs its parameters with the py::arg list
// in BindController by position, so a parameter added or moved here needs the same change there.
// The returned unique_ptr passes ownership to the Python object.
std::unique_ptr<Controller> MakeController(
    const std::string& host, std::uint16_t port, const py::handle& netId,
    const std::string& controllerVersion, std::uint16_t axes, std::uint16_t alignmentUnits,
    std::uint16_t powerMeters, std::uint16_t profileUnits, std::uint16_t angleAdjustmentUnits,
    std::uint16_t digitalInputs, std::uint16_t digitalOutputs, std::uint16_t analogInputs,
    std::uint16_t analogOutputs, bool strictNames, const std::optional<std::string>& record,
    std::uint16_t profilePacketsPerUnit, double noiseAmplitude, std::uint64_t noiseSeed,
    bool models, bool start, const std::optional<std::string>& secureListen,
    const std::string& pskIdentity, const std::optional<std::string>& pskKeyFile,
    const std::optional<std::string>& pskPasswordFile, const std::optional<std::string>& cert,
    const std::optional<std::string>& key, const std::optional<std::string>& ca,
    const std::vector<std::string>& trustFingerprints, const std::string& routeUser,
    const std::optional<std::string>& routePasswordFile, bool strictRoutes,
    bool servesNotifications) {
    Sim::ControllerConfig config;
    config.servesNotifications = servesNotifications;
    // Without secure_listen, the secure host and port keep the defaults of ControllerConfig and
    // secureEnabled is false.
    if (secureListen) ParseHostPort(*secureListen, config.secureHost, config.securePort);
    config.secureEnabled = secureListen.has_value();
    config.pskIdentity = pskIdentity;
    // The config holds the secret itself, not the file's path. A SecretFileError surfaces here as
    // ValueError, before a controller exists.
    if (pskKeyFile) config.pskKeyHex = SecretLine(*pskKeyFile, "key file");
    if (pskPasswordFile) config.pskPassword = SecretLine(*pskPasswordFile, "password file");
    config.certFile = cert.value_or("");
    config.keyFile = key.value_or("");
    config.caFile = ca.value_or("");
    config.trustedFingerprints = trustFingerprints;
    config.routeUser = routeUser;
    if (routePasswordFile) config.routePassword = SecretLine(*routePasswordFile, "password file");
    config.strictRoutes = strictRoutes;
    // Has to follow the assignments above, since it judges the filled config. It comes before the
    // controller is made, so a bad combination raises with nothing built or bound.
    CheckSecure(config);
    config.listenHost = host;
    config.listenPort = port;
    const NetId address = ToNetId(netId);
    std::copy(address.begin(), address.end(), config.netId.begin());
    config.versionText = controllerVersion;
    config.axes = axes;
    config.alignmentUnits = alignmentUnits;
    config.powerMeters = powerMeters;
    config.profileUnits = profileUnits;
    config.angleAdjustmentUnits = angleAdjustmentUnits;
    config.digitalInputs = digitalInputs;
    config.digitalOutputs = digitalOutputs;
    config.analogInputs = analogInputs;
    config.analogOutputs = analogOutputs;
    config.strictNames = strictNames;
    config.recordFile = record.value_or("");
    config.profilePacketsPerUnit = profilePacketsPerUnit;
    config.noiseAmplitude = noiseAmplitude;
    config.noiseSeed = noiseSeed;
    // The models are added during this call, but nothing is served until Start.
    auto controller = std::make_unique<Controller>(config, models);
    // The controller keeps its own copy.
    for (std::string* secret : {&config.pskKeyHex, &config.pskPassword, &config.routePassword}) {
        // Must come after the construction above, which reads these strings from config. Only this
        // function's config is wiped.
        Sim::WipeSecretText(*secret);
    }
    if (start) {
        // The inner scope matters when Start throws: the GIL is held again before the unique_ptr
        // destroys the controller and before the exception reaches Python.
        py::gil_scoped_release release;
        controller->Start();
    }
    return controller;
}

// The strings are what Python code compares against in the journal's "kind", so changing one
// breaks its callers. The switch has no default, which lets a compiler warn when a new kind lacks
// a case.
const char* KindName(Sim::JournalEntry::Kind kind) {
    switch (kind) {
        case Sim::JournalEntry::Kind::HandleRequest:
            return "handle";
        case Sim::JournalEntry::Kind::Read:
            return "read";
        case Sim::JournalEntry::Kind::Write:
            return "write";
        case Sim::JournalEntry::Kind::Release:
            return "release";
        case Sim::JournalEntry::Kind::ReadByName:
            return "read-by-name";
        case Sim::JournalEntry::Kind::AddNotification:
            return "add-notification";
        case Sim::JournalEntry::Kind::DeleteNotification:
            return "delete-notification";
    }
    // Reached only for a value outside the cases above, which Python then sees as an empty kind.
    return "";
}

py::dict EntryDict(const Sim::JournalEntry& entry) {
    py::dict item;
    item["kind"] = KindName(entry.kind);
    item["symbol"] = entry.symbol;
    item["declared"] = entry.declared;
    // Given as Python bytes, because the data is raw and need not be valid text. The explicit
    // length keeps zero bytes inside it.
    item["bytes"] =
        py::bytes(reinterpret_cast<const char*>(entry.bytes.data()), entry.bytes.size());
    item["length"] = entry.length;
    item["result"] = entry.result;
    return item;
}

// Builds Python objects for each entry, so callers must hold the GIL. The order of the entries is
// kept, and an empty journal gives an empty list.
py::list EntryList(const std::vector<Sim::JournalEntry>& entries) {
    py::list items;
    for (const auto& entry : entries) items.append(EntryDict(entry));
    return items;
}

// Connects the process's link to the controller: route, address, then waits until ready.
bool Connect(Controller& self, const py::handle& timeout) {
    auto& controller = self.Get();
    const auto& netId = controller.Config().netId;
    const std::string host = controller.Config().listenHost;
    // Asks the controller for its port instead of reading the config, because a requested port of
    // 0 means that a free one was picked.
    const std::uint16_t port = controller.Port();
    {
        // Covers only the two library calls. It ends before the wait, since ToMilliseconds below
        // reads a Python object and needs the GIL.
        py::gil_scoped_release release;
        Orvane::Motion::Ads::AddRoute(netId.data(), host, port);
        std::array<unsigned char, 6> address{};
        std::copy(netId.begin(), netId.end(), address.begin());
        // System is a single instance for the process, so connecting a second controller gives it
        // that one's Net ID in place of the first.
        Orvane::Motion::System::GetInstance().SetAddress(address.data());
    }
    // The wait is handed a function that tries for one step at a time and returns true once the
    // link is ready. A false result means the timeout passed first.
    return InterruptibleWait(ToMilliseconds(timeout), [](milliseconds step) {
        return Orvane::Motion::WaitUntilConnected(step);
    });
}

// ReleaseGil() is given only to methods whose bodies touch no Python object. A method that takes a
// py::handle or builds a Python result must convert with the GIL held and may release it by hand
// in between; keep to this when adding one.
void BindController(py::module_& sim) {
    py::class_<Controller> type(
        sim, "VirtualController",
        "A virtual controller served from this process on a loopback port. Keyword arguments "
        "are the options of orvmotion-sim; port 0 picks a free port. `with` stops it.");
    // The names and defaults follow the parameter order of MakeController. The default net_id is
    // text and goes through ToNetId like a caller's own value.
    type.def(py::init(&MakeController), py::arg("host") = "127.0.0.1", py::arg("port") = 0,
             py::arg("net_id") = "127.0.0.1.1.1", py::arg("controller_version") = "1.3.11",
             py::arg("axes") = 12, py::arg("alignment_units") = 2, py::arg("power_meters") = 4,
             py::arg("profile_units") = 1, py::arg("angle_adjustment_units") = 1,
             py::arg("digital_inputs") = 2, py::arg("digital_outputs") = 2,
             py::arg("analog_inputs") = 4, py::arg("analog_outputs") = 4,
             py::arg("strict_names") = false, py::arg("record") = py::none(),
             py::arg("profile_packets_per_unit") = 10, py::arg("noise_amplitude") = 0.0,
             py::arg("noise_seed") = 1, py::arg("models") = true, py::arg("start") = true,
             py::arg("secure_listen") = py::none(), py::arg("psk_identity") = "",
             py::arg("psk_key_file") = py::none(), py::arg("psk_password_file") = py::none(),
             py::arg("cert") = py::none(), py::arg("key") = py::none(), py::arg("ca") = py::none(),
             py::arg("trust_fingerprint") = std::vector<std::string>{},
             py::arg("route_user") = "Administrator", py::arg("route_password_file") = py::none(),
             py::arg("strict_routes") = false, py::arg("serves_notifications") = true,
             "Starts serving unless start=False; RuntimeError when the address cannot be bound. "
             "secure_listen=\"HOST:PORT\" also serves Secure ADS there, with psk_identity and "
             "psk_key_file or psk_password_file, or cert and key (with ca, or the client "
             "certificates' SHA-256 in trust_fingerprint); the secret files are read here, as "
             "orvmotion-sim reads them (a regular file of mode 600). serves_notifications=False "
             "refuses every device notification with 0x701.")
        .def("start", &Controller::Start, ReleaseGil(), "Binds and starts serving.")
        .def("stop", &Controller::Stop, ReleaseGil(), "Closes every connection and stops.")
        .def_property_readonly("running", &Controller::Running)
        .def_property_readonly("port", [](Controller& self) { return self.Get().Port(); })
        .def_property_readonly(
            "secure_port", [](Controller& self) { return self.Get().SecurePort(); },
            "The Secure ADS port; 0 without secure_listen.")
        .def_property_readonly("host",
                               [](Controller& self) { return self.Get().Config().listenHost; })
        .def_property_readonly("net_id", &Controller::NetIdText,
                               "The controller's AMS Net ID, dotted.")
        .def("connect", &Connect, py::arg("timeout") = 5000,
             "Routes the process's link here, gives System its Net ID and waits up to `timeout` "
             "ms until the link is ready; False when it was not.")
        .def(
            "__enter__", [](Controller& self) -> Controller& { return self; },
            py::return_value_policy::reference)
        .def(
            "__exit__",
            [](Controller& self, const py::args&) {
                // Stop can wait on the controller, so the GIL is let go first. The exception
                // details in args are not used, and since nothing is returned, an exception from
                // the with block carries on.
                py::gil_scoped_release release;
                self.Stop();
            },
            "Stops the controller.")
        .def(
            "journal", [](Controller& self) { return EntryList(self.Get().Journal()); },
            "What clients asked: dicts with kind, symbol, declared, bytes, length, result.")
        .def(
            "writes_to",
            [](Controller& self, const std::string& name) {
                // Holds the GIL throughout, because EntryList creates Python objects from the
                // result.
                return EntryList(self.Get().WritesTo(name));
            },
            py::arg("name"), "The writes whose declared symbol is `name`.")
        .def(
            "read_count",
            [](Controller& self, const std::string& name) { return self.Get().ReadCount(name); },
            py::arg("name"))
        .def("clear_journal", [](Controller& self) { self.Get().ClearJournal(); })
        .def(
            "go_offline", [](Controller& self) { self.Get().GoOffline(); }, ReleaseGil(),
            "Drops every connection and refuses new ones.")
        .def(
            "go_online", [](Controller& self) { self.Get().GoOnline(); }, ReleaseGil())
        .def(
            "set_answer_delay",
            [](Controller& self, const py::handle& delay) {
                // The delay is a Python object, so it is converted before the GIL is released.
                // That is why this method releases by hand and does not use ReleaseGil().
                const auto limit = ToMilliseconds(delay);
                py::gil_scoped_release release;
                self.Get().SetAnswerDelay(limit);
            },
            py::arg("delay"), "Answers late by `delay` ms.")
        .def(
            "set_stalled", [](Controller& self, bool stalled) { self.Get().SetStalled(stalled); },
            py::arg("stalled"), ReleaseGil(), "Accepts and reads, never answers.")
        .def(
            "fail_symbol",
            [](Controller& self, const std::string& name, std::uint32_t code) {
                // The entry stays in force for later requests until code 0 or
                // clear_symbol_failures removes it.
                self.Get().FailSymbol(name, code);
            },
            py::arg("name"), py::arg("code"), ReleaseGil(),
            "Handle requests for the symbol fail with the ADS code (0 clears).")
        .def(
            "clear_symbol_failures", [](Controller& self) { self.Get().ClearSymbolFailures(); },
            ReleaseGil())
        .def(
            "misbehave_once",
            [](Controller& self, Sim::Misbehaviour what) { self.Get().MisbehaveOnce(what); },
            py::arg("what"), ReleaseGil(), "The next answer goes wrong as `what` says.")
        .def("connection_count", [](Controller& self) { return self.Get().ConnectionCount(); })
        .def(
            "notification_count", [](Controller& self) { return self.Get().NotificationCount(); },
            "Device notifications the controller holds for its clients.")
        .def(
            "axis_position",
            [](Controller& self, std::size_t axis) {
                // The bounds check and the read use the same snapshot, so they cannot disagree
                // about the number of axes.
                const auto state = self.Get().Snapshot();
                // Zero is tested on its own because axis - 1 would wrap around to a huge index.
                // With 12 axes, 12 reads element 11 and 13 raises IndexError.
                if (axis == 0 || axis > state.axes.size()) throw py::index_error("no such axis");
                return state.axes[axis - 1].position;
            },
            py::arg("axis"), "The position the controller holds for the 1-based axis.")
        .def(
            "set_emergency",
            [](Controller& self, bool asserted) {
                // The lambda runs without the GIL, so it may use only C++ values such as this
                // bool.
                self.Get().Modify([&](Sim::ControllerState& s) { s.emergency = asserted; });
            },
            py::arg("asserted"), ReleaseGil())
        .def(
            "set_optimum",
            [](Controller& self, double x, double y, double z) {
                self.Get().Modify([&](Sim::ControllerState& s) {
                    // Reads the whole setup, changes the optimum and writes it back, so its other
                    // settings survive. Doing all of it inside one Modify call keeps the read and
                    // the write in the same update.
                    auto setup = Sim::GetOpticalSetup(s);
                    setup.optimum = {x, y, z};
                    Sim::SetOpticalSetup(s, setup);
                });
            },
            py::arg("x"), py::arg("y"), py::arg("z"), ReleaseGil(),
            "Where the optical model couples best (stage axes 1, 2, 3).")
        .def(
            "recording",
            [](Controller& self, Sim::RecordingKind kind, std::uint16_t unit) {
                // Declared outside the inner scope so that the copy outlives it: the recording is
                // fetched without the GIL, then the array is built from it with the GIL held.
                Sim::Recording recorded;
                {
                    py::gil_scoped_release release;
                    self.Get().WithContext(
                        [&](Sim::SimContext& c) { recorded = c.GetRecording(kind, unit); });
                }
                const auto count = static_cast<py::ssize_t>(recorded.points.size());
                // One row per point, in C order. With no points this is still a 0 x 5 array, so
                // callers can index its columns without a special case.
                py::array_t<double> points({count, py::ssize_t{5}});
                if (count > 0) {
                    // Copies the points as one block, which works only while a point is exactly
                    // five doubles with no padding. Three points are then 120 bytes, filling a 3 x
                    // 5 array. A change to the point type needs changes here and in set_recording.
                    std::memcpy(points.mutable_data(), recorded.points.data(),
                                recorded.points.size() * sizeof(recorded.points[0]));
                }
                const auto& h = recorded.headerValues;
                return py::make_tuple(py::make_tuple(h[0], h[1], h[2], h[3], h[4]), points);
            },
            py::arg("kind"), py::arg("unit"),
            "What the controller recorded: (header values, points as an N x 5 float64 array).")
        .def(
            "set_recording",
            [](Controller& self, Sim::RecordingKind kind, std::uint16_t unit,
               const std::vector<std::int16_t>& header,
               const py::array_t<double, py::array::c_style | py::array::forcecast>& points) {
                // The header is copied into a fixed array below, so a longer one must be refused
                // before that. Values outside the int16 range already fail in pybind11's argument
                // conversion.
                if (header.size() != 5) throw py::value_error("header must hold 5 values");
                // The number of dimensions is tested first, because asking a one-dimensional array
                // for shape(1) raises an error of its own. A flat array of 5 values is refused; it
                // must be 1 x 5.
                if (points.ndim() != 2 || points.shape(1) != 5) {
                    throw py::value_error("points must be an N x 5 array");
                }
                Sim::Recording recording;
                std::copy(header.begin(), header.end(), recording.headerValues.begin());
                recording.points.resize(static_cast<std::size_t>(points.shape(0)));
                if (!recording.points.empty()) {
                    // The argument type makes pybind11 deliver contiguous, row-ordered doubles,
                    // converting integer, sliced or column-ordered input first. Without that, this
                    // block copy would mix up the values.
                    std::memcpy(recording.points.data(), points.data(),
                                recording.points.size() * sizeof(recording.points[0]));
                }
                // From here on only the C++ copy is used, so the array is no longer needed and the
                // GIL can go.
                py::gil_scoped_release release;
                self.Get().SetRecording(kind, unit, std::move(recording));
            },
            py::arg("kind"), py::arg("unit"), py::arg("header"), py::arg("points"),
            "Replaces a recording: 5 header values and an N x 5 array of points.");
}

}  // namespace

void BindSimulator(py::module_& module) {
    // Everything below is registered on this submodule, not on the module passed in.
    auto sim = module.def_submodule("sim", "The virtual controller, for tests and notebooks.");
    // The text is the name Python sees and the second value is what it stands for. A kind added to
    // the C++ enum needs a line here to get a Python name.
    BindIntEnum<Sim::RecordingKind>(sim, "RecordingKind",
                                    {{"FieldSearch", Sim::RecordingKind::FieldSearch},
                                     {"PeakSearchX", Sim::RecordingKind::PeakSearchX},
                                     {"PeakSearchY", Sim::RecordingKind::PeakSearchY},
                                     {"PeakSearchZ", Sim::RecordingKind::PeakSearchZ},
                                     {"PeakSearchXCh2", Sim::RecordingKind::PeakSearchXCh2},
                                     {"PeakSearchYCh2", Sim::RecordingKind::PeakSearchYCh2},
                                     {"AngleAdjustmentZ", Sim::RecordingKind::AngleAdjustmentZ},
                                     {"AngleAdjustmentTx", Sim::RecordingKind::AngleAdjustmentTx},
                                     {"AngleAdjustmentTy", Sim::RecordingKind::AngleAdjustmentTy},
                                     {"Profile", Sim::RecordingKind::Profile}},
                                    "The kinds of recording the controller keeps.");
    BindIntEnum<Sim::Misbehaviour>(sim, "Misbehaviour",
                                   {{"MalformedFrame", Sim::Misbehaviour::MalformedFrame},
                                    {"HugeLength", Sim::Misbehaviour::HugeLength},
                                    {"WrongInvokeId", Sim::Misbehaviour::WrongInvokeId},
                                    {"WrongSender", Sim::Misbehaviour::WrongSender},
                                    {"ShortData", Sim::Misbehaviour::ShortData},
                                    {"DropConnection", Sim::Misbehaviour::DropConnection}},
                                   "One answer that goes wrong on purpose.");
    // Comes after both enums, which recording, set_recording and misbehave_once take as arguments.
    BindController(sim);
}

}  // namespace OrvPy
