/*
 * Carries out the control requests of the server: an action name and a JSON body go in, and a
 * result with a message comes out. RunControl finds the handler in one table, wraps the body in a
 * reader, makes sure the controller is connected and refreshes the tool's view of it. The handler
 * then reads its keys, refuses leftovers, checks axis, unit or port through the tool and only then
 * calls the matching action. Failures travel as exceptions, and HttpStatusOf turns an exit status
 * into an HTTP one. RunForms describes the fields of the runs that can be started.
 */
#include "ControlApi.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "BrokenRules.h"
#include "EnumNames.h"
#include "NumberText.h"
#include "ParameterTables.h"
#include "ProcessProfile.h"
#include "Readings.h"
#include "SearchModes.h"
#include "ToolError.h"
#include "actions/AxisActions.h"
#include "actions/OutputActions.h"
#include "actions/RunActions.h"
#include "orvmotion/AxisComponents.h"
#include "orvmotion/IO.h"
#include "orvmotion/System.h"

namespace OrvTool::Serve {

namespace Motion = Orvane::Motion;
using nlohmann::json;
namespace Diag = Orvane::Motion::Diagnostics;
using Axis = Motion::AxisComponents;

namespace {

// The request's object, read key by key; keys nobody asked for are refused at the end.
class Body {
  public:
    // Keeps a reference, so the JSON must outlive this reader. Anything but an object is refused
    // here, which lets the readers below look up keys freely.
    explicit Body(const json& body) : body_(body) {
        if (!body_.is_object()) throw UsageError("the request body must be one JSON object");
    }

    std::int64_t Integer(const char* key) {
        const json& value = Required(key);
        // Judged by the JSON type, not the value: 1.0 is a floating-point number and is refused.
        if (!value.is_number_integer())
            throw UsageError(fmt::format("'{}' must be an integer", key));
        // JSON integers may be held unsigned. Without this check 9223372036854775808, one more
        // than the largest signed value, would turn negative in the cast below.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX) {
            throw UsageError(fmt::format("'{}' is too large", key));
        }
        return value.get<std::int64_t>();
    }
    std::int64_t Integer(const char* key, std::int64_t otherwise) {
        // Only a missing key gives the default; one that is present with the wrong type, null
        // included, still raises an error.
        return body_.contains(key) ? Integer(key) : (used_.insert(key), otherwise);
    }
    double Number(const char* key) {
        const json& value = Required(key);
        // Integers pass too, so 5 reads as 5.0.
        if (!value.is_number()) throw UsageError(fmt::format("'{}' must be a number", key));
        const double number = value.get<double>();
        if (!std::isfinite(number)) throw UsageError(NotFinite(fmt::format("'{}'", key)));
        return number;
    }
    // Without a default the key is required, and its absence is an error.
    bool Flag(const char* key, std::optional<bool> otherwise = std::nullopt) {
        if (!body_.contains(key) && otherwise) {
            used_.insert(key);
            return *otherwise;
        }
        const json& value = Required(key);
        if (!value.is_boolean()) throw UsageError(fmt::format("'{}' must be true or false", key));
        return value.get<bool>();
    }
    std::string Text(const char* key) {
        const json& value = Required(key);
        if (!value.is_string()) throw UsageError(fmt::format("'{}' must be a text", key));
        return value.get<std::string>();
    }
    // The reference points into the request's JSON and is valid as long as that is.
    const json& Object(const char* key) {
        const json& value = Required(key);
        if (!value.is_object()) throw UsageError(fmt::format("'{}' must be a JSON object", key));
        return value;
    }
    std::optional<json> OptionalObject(const char* key) {
        // An explicit null means the same as leaving the key out. It must still be marked as used,
        // or RequireAllUsed would refuse it as unknown.
        if (!body_.contains(key) || body_[key].is_null()) {
            used_.insert(key);
            return std::nullopt;
        }
        return Object(key);
    }
    // Raises a usage error naming the first key that no reader asked for.
    void RequireAllUsed() const {
        // Call this after the last read, since used_ fills as keys are asked for. Only the top
        // level is covered; keys inside a nested object such as "params" are left to whoever reads
        // that object.
        for (const auto& [key, value] : body_.items()) {
            if (!used_.count(key)) throw UsageError(fmt::format("unknown key '{}'", key));
        }
    }

  private:
    const json& Required(const char* key) {
        used_.insert(key);
        // Must come before the lookup: on a const object, operator[] with a missing key is
        // undefined behaviour.
        if (!body_.contains(key)) throw UsageError(fmt::format("'{}' is missing", key));
        return body_[key];
    }

    const json& body_;
    std::set<std::string> used_;
};

json Done(const std::string& result, const std::string& message) {
    return json{{"result", result}, {"message", message}};
}

// Raises the error that HttpStatusOf maps to 503.
void RequireConnected() {
    if (!Motion::System::GetInstance().IsConnected()) {
        throw ToolError(kExitConnection, "NotConnected",
                        "the controller is not connected; nothing was sent");
    }
}

json Answer(const Actions::ActionResult& done) {
    return Done(done.result, done.message);
}

// Stray keys are refused before the axis is checked or anything is switched, so a misspelt key
// never leads to a half-understood command. The other handlers keep this order too.
json Servo(Body& body, Tool& tool) {
    const std::int64_t axis = body.Integer("axis");
    const bool on = body.Flag("on");
    body.RequireAllUsed();
    return Answer(Actions::Servo(tool.CheckAxis(axis), on));
}

// A control whose body names only the axis.
template <Actions::ActionResult (*Act)(unsigned long)>
json OnAxis(Body& body, Tool& tool) {
    // The action is a template argument, so home, reset and stop share this code and differ only
    // in the function called at the end.
    const std::int64_t axis = body.Integer("axis");
    body.RequireAllUsed();
    return Answer(Act(tool.CheckAxis(axis)));
}

json Move(Body& body, Tool& tool) {
    const std::int64_t axis = body.Integer("axis");
    const double position = body.Number("position");
    // Left out, the position is absolute.
    const bool relative = body.Flag("relative", false);
    body.RequireAllUsed();
    return Answer(Actions::Move(tool.CheckAxis(axis), position, relative).action);
}

json StopAll(Body& body, Tool& tool) {
    // No key has been read, so any key is refused; the body has to be an empty object.
    body.RequireAllUsed();
    return Answer(Actions::StopEverything(tool));
}

// "params" is passed on as JSON instead of being read here, because its fields depend on the
// search mode. The mode and unit are checked first, then the optional rotation center is read, and
// only then does the search start.
json AlignStart(Body& body, Tool& tool) {
    const std::string modeName = body.Text("mode");
    const std::int64_t unitNumber = body.Integer("unit", 1);
    const json& params = body.Object("params");
    const std::optional<json> centerKeys = body.OptionalObject("rotationCenter");
    body.RequireAllUsed();
    const Actions::SearchTarget target = Actions::CheckSearch(tool, modeName, unitNumber);
    std::optional<Alignment::RotationCenter> center;
    if (centerKeys) center = AlignmentCenterFields().Read(*centerKeys, "rotationCenter");
    return Answer(Actions::StartSearch(target, params, "params", center));
}

json AlignStop(Body& body, Tool& tool) {
    const std::int64_t unitNumber = body.Integer("unit", 1);
    body.RequireAllUsed();
    return Answer(Actions::StopSearch(tool.CheckAlignmentUnit(unitNumber)));
}

// The body of a run's start: "unit" (default 1), "params" and an optional "rotationCenter",
// read into the structures before anything is checked against the controller.
template <class Parameter, class Center>
struct RunStart {
    std::int64_t unit;
    Parameter parameter;
    // Empty when "rotationCenter" was left out or null.
    std::optional<Center> center;
};

template <class Parameter, class Center>
RunStart<Parameter, Center> ReadRunStart(Body& body, const ParameterFields<Parameter>& fields,
                                         const ParameterFields<Center>& centerFields) {
    const std::int64_t unit = body.Integer("unit", 1);
    const json& params = body.Object("params");
    const std::optional<json> centerKeys = body.OptionalObject("rotationCenter");
    // Comes before the fields are read, so a stray top-level key is reported ahead of any mistake
    // inside "params".
    body.RequireAllUsed();
    RunStart<Parameter, Center> start{unit, fields.Read(params, "params"), std::nullopt};
    if (centerKeys) start.center = centerFields.Read(*centerKeys, "rotationCenter");
    return start;
}

json AngleAdjustStart(Body& body, Tool& tool) {
    const auto start = ReadRunStart(body, AngleAdjustFields(), AngleAdjustCenterFields());
    return Answer(Actions::StartAngleAdjustment(tool.CheckAngleAdjustmentUnit(start.unit),
                                                start.parameter, start.center));
}

json AngleAdjustStop(Body& body, Tool& tool) {
    const std::int64_t unitNumber = body.Integer("unit", 1);
    body.RequireAllUsed();
    return Answer(Actions::StopAngleAdjustment(tool.CheckAngleAdjustmentUnit(unitNumber)));
}

json ProfileScanStart(Body& body, Tool& tool) {
    const auto start = ReadRunStart(body, ProfileFields(), ProfileCenterFields());
    // Called only for its check, as StartProfileScan takes no unit; a bad unit has to raise here
    // or the number would go unnoticed.
    tool.CheckProfileUnit(start.unit);
    return Answer(Actions::StartProfileScan(start.parameter, start.center));
}

json ProfileScanStop(Body& body, Tool& tool) {
    const std::int64_t unitNumber = body.Integer("unit", 1);
    body.RequireAllUsed();
    // As at the start, the unit is only checked and not passed on.
    tool.CheckProfileUnit(unitNumber);
    return Answer(Actions::StopProfileScan());
}

json SetOutput(Body& body, Tool& tool) {
    const std::string kind = body.Text("kind");
    // Settled first, because the kind decides which type "value" must have: true or false for
    // "do", a number for "ao". So {"kind": "do", "port": 3, "value": 1} is refused.
    if (kind != "do" && kind != "ao") {
        throw UsageError("'kind' must be do (digital output) or ao (analog output)");
    }
    const std::int64_t port = body.Integer("port");
    if (kind == "do") {
        const bool on = body.Flag("value");
        body.RequireAllUsed();
        return Answer(Actions::SetDigitalOutput(Actions::CheckPort(tool, kind, port), on));
    }
    const double value = body.Number("value");
    body.RequireAllUsed();
    return Answer(Actions::SetAnalogOutput(Actions::CheckPort(tool, kind, port), value));
}

using Handler = std::function<json(Body&, Tool&)>;

// Built on the first call and kept for the rest of the program. IsControlAction and RunControl
// both read this table, so a new control needs only a new line here.
const std::map<std::string, Handler>& Handlers() {
    static const std::map<std::string, Handler> kHandlers{
        {"servo", Servo},
        {"home", OnAxis<Actions::Home>},
        {"move", Move},
        {"reset", OnAxis<Actions::Reset>},
        {"stop", OnAxis<Actions::Stop>},
        {"stop-all", StopAll},
        {"align/start", AlignStart},
        {"align/stop", AlignStop},
        {"angle-adjust/start", AngleAdjustStart},
        {"angle-adjust/stop", AngleAdjustStop},
        {"profile-scan/start", ProfileScanStart},
        {"profile-scan/stop", ProfileScanStop},
        {"io", SetOutput},
    };
    return kHandlers;
}

}  // namespace

bool IsControlAction(const std::string& action) {
    return Handlers().count(action) > 0;
}

// The order decides which error is seen: an unknown action first, then a body that is not an
// object, then a missing connection. The first two are found without asking the controller
// anything.
json RunControl(const std::string& action, const json& body, Tool& tool) {
    const auto found = Handlers().find(action);
    if (found == Handlers().end()) throw UsageError(fmt::format("unknown control '{}'", action));
    Body reader(body);
    RequireConnected();
    // Precedes the handler, whose checks go through this same tool.
    tool.RefreshController();
    return found->second(reader, tool);
}

// Gives one entry per search mode, followed by one each for angle adjustment and profile scan,
// which carry no "mode" key. Those two take their fields from the same tables that ReadRunStart
// reads with, so form and parser stay in step.
json RunForms() {
    json runs = json::array();
    for (const std::string& mode : SearchModeNames()) {
        runs.push_back({{"run", "align"},
                        {"mode", mode},
                        {"title", mode + " search"},
                        {"fields", FormFields(*FindSearchMode(mode).table)}});
    }
    runs.push_back({{"run", "angle-adjust"},
                    {"title", "angle adjustment"},
                    {"fields", FormFields(AngleAdjustFields().Table())}});
    runs.push_back({{"run", "profile-scan"},
                    {"title", "profile scan"},
                    {"fields", FormFields(ProfileFields().Table())}});
    return runs;
}

// For failures only: there is no success case, and any status not listed becomes 500.
int HttpStatusOf(int exitStatus) {
    switch (exitStatus) {
        case kExitUsage:
            return 400;
        case kExitRefused:
            return 409;
        case kExitConnection:
            return 503;
        default:
            return 500;
    }
}

}  // namespace OrvTool::Serve
