// IO and PowerMeter.

#include "Bindings.h"
#include "Common.h"
#include "IntEnum.h"
#include "orvmotion/IO.h"
#include "orvmotion/PowerMeter.h"

// Publishes the controller's I/O and its optical power meter as two independent Python classes.
// Each binder creates its class first, nests the enumerations in it and then adds the calls,
// nearly all of them direct pointers to C++ members. The two report bad input differently: the IO
// setters for analog values and port states raise ValueError, while the PowerMeter setters for
// range and wavelength return an ErrorCode that the script has to check.
ORVPY_INT_ENUM(Orvane::Motion::IO::AnalogIOType, "IO.AnalogIOType")
ORVPY_INT_ENUM(Orvane::Motion::IO::DigitalIOType, "IO.DigitalIOType")
ORVPY_INT_ENUM(Orvane::Motion::PowerMeter::AllowedRange, "PowerMeter.AllowedRange")
ORVPY_INT_ENUM(Orvane::Motion::PowerMeter::ErrorCode, "PowerMeter.ErrorCode")

namespace OrvPy {
namespace {

using Orvane::Motion::IO;
using Orvane::Motion::PowerMeter;

void BindIoClass(py::module_& module) {
    py::class_<IO> io(module, "IO",
                      "The controller's digital and analog I/O (controllers from 1.3.0); "
                      "channels and ports are 1-based.");
    // Nested in the class, so a script writes IO.AnalogIOType.AnalogInput. The value also decides
    // where GetAnalogValue gets its answer: an input comes from the snapshot, an output costs a
    // read that can raise.
    BindIntEnum<IO::AnalogIOType>(
        io, "AnalogIOType", {{"AnalogInput", IO::AnalogInput}, {"AnalogOutput", IO::AnalogOutput}},
        "Which analog channels a call names.");
    BindIntEnum<IO::DigitalIOType>(
        io, "DigitalIOType",
        {{"DigitalInput", IO::DigitalInput}, {"DigitalOutput", IO::DigitalOutput}},
        "Which digital ports a call names.");
    // Converted to a Python value once, while the module is set up, and meant for the
    // repetitionCount argument of SetPulseOutput. Assigning to the attribute in Python changes
    // nothing on the C++ side.
    io.attr("RepetitionCountForever") = IO::RepetitionCountForever;
    // The py::arg names here and below are part of the Python interface, since scripts may pass
    // arguments by keyword; renaming one breaks such callers even though the C++ signature is
    // unchanged.
    io.def(py::init<>(), "No traffic.")
        .def("GetAnalogValue", &IO::GetAnalogValue, py::arg("type"), py::arg("channel"),
             ReleaseGil(), "An analog input (snapshot) or output (read; raises AdsError).")
        .def("GetPortState", &IO::GetPortState, py::arg("type"), py::arg("port"), ReleaseGil(),
             "A digital port read from the controller; raises AdsError.")
        .def("SetAnalogValue", &IO::SetAnalogValue, py::arg("channel"), py::arg("value"),
             ReleaseGil(),
             "Sets an analog output (V); NaN, infinity and a channel outside the count raise "
             "ValueError (nothing sent).")
        .def(
            "SetPortState", &IO::SetPortState, py::arg("port"), py::arg("on"), ReleaseGil(),
            "Switches a digital output; a port outside the count raises ValueError (nothing sent).")
        .def("SetPulseOutput", &IO::SetPulseOutput, py::arg("port"), py::arg("pulseParam1"),
             py::arg("pulseParam2"), py::arg("pulseParam3"), py::arg("repetitionCount"),
             ReleaseGil(), "A pulse train; RepetitionCountForever repeats.");
}

void BindPowerMeter(py::module_& module) {
    using P = PowerMeter;
    py::class_<P> meter(module, "PowerMeter",
                        "The optical power-meter channels (1-based); controllers from 1.3.3.");
    // These names are what SetRange accepts, but a name listed here is no promise that the
    // connected meter has that range: SetRange refuses one the meter lacks and sends nothing.
    BindIntEnum<P::AllowedRange>(meter, "AllowedRange",
                                 {{"RangeMinus60", P::RangeMinus60},
                                  {"RangeMinus50", P::RangeMinus50},
                                  {"RangeMinus40", P::RangeMinus40},
                                  {"RangeMinus30", P::RangeMinus30},
                                  {"RangeMinus20", P::RangeMinus20},
                                  {"RangeMinus10", P::RangeMinus10},
                                  {"Range0", P::Range0},
                                  {"Range10", P::Range10},
                                  {"Range20", P::Range20},
                                  {"Range32767", P::Range32767},
                                  {"RangeUnknown", P::RangeUnknown}},
                                 "A meter's measurement range.");
    // A refused setting raises no Python exception, so a script that ignores the returned code
    // goes on with the old range or wavelength.
    BindIntEnum<P::ErrorCode>(meter, "ErrorCode",
                              {{"NoError", P::NoError},
                               {"InvalidChannelError", P::InvalidChannelError},
                               {"InvalidRangeError", P::InvalidRangeError},
                               {"InvalidParameterError", P::InvalidParameterError}},
                              "Result of the setting calls; a refusal sends nothing.");
    // Runs the C++ constructor directly, with no check in front of it, so the RuntimeError for an
    // older controller has to come out of that constructor as a C++ exception, which pybind11
    // translates.
    meter.def(py::init<>(), "RuntimeError on a controller below 1.3.3. No traffic.")
        .def("GetPower", &P::GetPower, py::arg("channel"), ReleaseGil(),
             "Power of a channel (dBm), from the status snapshot.")
        .def("GetRange", &P::GetRange, py::arg("channel"), ReleaseGil(),
             "The current range (one read); raises AdsError.")
        .def("GetWaveLength", &P::GetWaveLength, py::arg("channel"), ReleaseGil(),
             "The current wavelength (one read); raises AdsError.")
        .def("SetRange", &P::SetRange, py::arg("channel"), py::arg("range"), ReleaseGil(),
             "A channel's range; refused (nothing sent) for a channel or range the meter lacks.")
        .def("SetWaveLength", &P::SetWaveLength, py::arg("channel"), py::arg("waveLength"),
             ReleaseGil(),
             "A channel's wavelength (nm); refused (nothing sent) for NaN, infinity or a channel "
             "the meter lacks.")
        .def("PauseCommunication", &P::PauseCommunication, py::arg("channel"), py::arg("pause"),
             ReleaseGil(), "Controllers from 1.3.11.");
}

}  // namespace

// The one function here outside the unnamed namespace, and so the entry point for the module's
// setup. Neither binder uses anything the other registers.
void BindIoClasses(py::module_& module) {
    BindIoClass(module);
    BindPowerMeter(module);
}

}  // namespace OrvPy
