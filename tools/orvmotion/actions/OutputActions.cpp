/*
 * Checks I/O port numbers against the controller's port counts and sets digital and analog
 * outputs, giving back a text line and a JSON document for each set. The setters pass the port on
 * as it comes, so CheckPort belongs before them; that order also puts a refusal ahead of any
 * change to an output.
 */
#include "actions/OutputActions.h"

#include <fmt/format.h>

#include "Readings.h"
#include "orvmotion/IO.h"

namespace OrvTool::Actions {

using nlohmann::json;

namespace {

// Wording for CheckNumber's messages. Anything but di, do and ai falls through to analog output,
// the same default CheckPort uses for its count, so the two must change together.
Tool::Counted KindName(const std::string& kind) {
    if (kind == "di") return {"digital input", "digital inputs"};
    if (kind == "do") return {"digital output", "digital outputs"};
    if (kind == "ai") return {"analog input", "analog inputs"};
    return {"analog output", "analog outputs"};
}

}  // namespace

unsigned short CheckPort(const Tool& tool, const std::string& kind, std::int64_t number) {
    tool.RequireFeature(Orvane::Motion::Capabilities::Feature::Io, "I/O");
    const auto& bounds = tool.Controller().bounds;
    const unsigned short count = kind == "di"   ? bounds.digitalInputs
                                 : kind == "do" ? bounds.digitalOutputs
                                 : kind == "ai" ? bounds.analogInputs
                                                : bounds.analogOutputs;
    return tool.CheckNumber(number, count, KindName(kind));
}

ActionResult SetDigitalOutput(unsigned short port, bool on) {
    Orvane::Motion::IO().SetPortState(port, on);
    return {"NoError", fmt::format("do {}: set to {}", port, on ? "on" : "off"),
            json{{"command", "io set"}, {"kind", "do"}, {"number", port}, {"value", on}}};
}

ActionResult SetAnalogOutput(unsigned short port, double volts) {
    Orvane::Motion::IO().SetAnalogValue(port, volts);
    return {"NoError", fmt::format("ao {}: set to {}", port, VoltText(volts)),
            json{{"command", "io set"}, {"kind", "ao"}, {"number", port}, {"valueV", volts}}};
}

}  // namespace OrvTool::Actions
