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
    explicit Body(const json& body) : body_(body) {
        if (!body_.is_object()) throw UsageError("the request body must be one JSON object");
    }

    std::int64_t Integer(const char* key) {
        const json& value = Required(key);
        if (!value.is_number_integer())
            throw UsageError(fmt::format("'{}' must be an integer", key));
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX) {
            throw UsageError(fmt::format("'{}' is too large", key));
        }
        return value.get<std::int64_t>();
    }
    std::int64_t Integer(const char* key, std::int64_t otherwise) {
        return body_.contains(key) ? Integer(key) : (used_.insert(key), otherwise);
    }
    double Number(const char* key) {
        const json& value = Required(key);
        if (!value.is_number()) throw UsageError(fmt::format("'{}' must be a number", key));
        const double number = value.get<double>();
        if (!std::isfinite(number)) throw UsageError(NotFinite(fmt::format("'{}'", key)));
        return number;
    }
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
    const json& Object(const char* key) {
        const json& value = Required(key);
        if (!value.is_object()) throw UsageError(fmt::format("'{}' must be a JSON object", key));
        return value;
    }
    std::optional<json> OptionalObject(const char* key) {
        if (!body_.contains(key) || body_[key].is_null()) {
            used_.insert(key);
            return std::nullopt;
        }
        return Object(key);
    }
    // Raises a usage error naming the first key that no reader asked for.
    void RequireAllUsed() const {
        for (const auto& [key, value] : body_.items()) {
            if (!used_.count(key)) throw UsageError(fmt::format("unknown key '{}'", key));
        }
    }

  private:
    const json& Required(const char* key) {
        used_.insert(key);
        if (!body_.contains(key)) throw UsageError(fmt::format("'{}' is missing", key));
        return body_[key];
    }

    const json& body_;
    std::set<std::string> used_;
};

json Done(const std::string& result, const std::string& message) {
    return json{{"result", result}, {"message", message}};
}

void RequireConnected() {
    if (!Motion::System::GetInstance().IsConnected()) {
        throw ToolError(kExitConnection, "NotConnected",
                        "the controller is not connected; nothing was sent");
    }
}

json Servo(Body& body, Tool& tool) {
    const std::int64_t axisNumber = body.Integer("axis");
    const bool on = body.Flag("on");
    body.RequireAllUsed();
    const unsigned long number = tool.CheckAxis(axisNumber);
    Axis axis(number);
    const Axis::ErrorCode result = on ? axis.TurnOnServo() : axis.TurnOffServo();
    // TurnOffServo always sends; TurnOnServo sends nothing when it refuses.
    if (on) RequireNoError(result, fmt::format("servo on of axis {}", number));
    return Done(NameOf(result), fmt::format("axis {}: servo {}{}", number, on ? "on" : "off",
                                            StateFoundNote(result)));
}

json Home(Body& body, Tool& tool) {
    const std::int64_t axisNumber = body.Integer("axis");
    body.RequireAllUsed();
    const unsigned long number = tool.CheckAxis(axisNumber);
    RequireNoError(Axis(number).ReturnOrigin(), fmt::format("origin return of axis {}", number));
    return Done("NoError", fmt::format("axis {}: origin return started", number));
}

json Move(Body& body, Tool& tool) {
    const std::int64_t axisNumber = body.Integer("axis");
    const double position = body.Number("position");
    const bool relative = body.Flag("relative", false);
    body.RequireAllUsed();
    const unsigned long number = tool.CheckAxis(axisNumber);
    Axis axis(number);
    RequireNoError(relative ? axis.MoveRelative(position) : axis.MoveAbsolute(position),
                   fmt::format("move of axis {}", number));
    return Done("NoError", fmt::format("axis {}: moving {} {}", number, relative ? "by" : "to",
                                       PositionText(position, number)));
}

json Reset(Body& body, Tool& tool) {
    const std::int64_t axisNumber = body.Integer("axis");
    body.RequireAllUsed();
    const unsigned long number = tool.CheckAxis(axisNumber);
    const Axis::ErrorCode result = Axis(number).ResetError();
    return Done(NameOf(result),
                fmt::format("axis {}: error reset sent{}", number, StateFoundNote(result)));
}

json StopAxis(Body& body, Tool& tool) {
    const std::int64_t axisNumber = body.Integer("axis");
    body.RequireAllUsed();
    const unsigned long number = tool.CheckAxis(axisNumber);
    const Axis::ErrorCode result = Axis(number).Stop();
    return Done(NameOf(result),
                fmt::format("axis {}: stop sent{}", number, StateFoundNote(result)));
}

// Every axis, and every search, adjustment and scan that runs.
json StopAll(Body& body, Tool& tool) {
    body.RequireAllUsed();
    const auto& controller = tool.Controller();
    for (unsigned long axis = 1; axis <= controller.bounds.axes; ++axis) Axis(axis).Stop();
    int runs = 0;
    const unsigned long alignmentUnits =
        std::min(controller.bounds.alignmentUnits, controller.reported.alignmentUnits);
    for (unsigned long number = 1; number <= alignmentUnits; ++number) {
        Motion::Alignment unit(number);
        if (unit.GetStatus() == Motion::Alignment::Aligning) {
            unit.Stop();
            ++runs;
        }
    }
    if (controller.Has(Orvane::Motion::Capabilities::Feature::AngleAdjustment)) {
        for (unsigned long number = 1; number <= controller.bounds.angleAdjustmentUnits; ++number) {
            Motion::AngleAdjustment unit(number);
            if (unit.GetStatus() == Motion::AngleAdjustment::Adjusting) {
                unit.Stop();
                ++runs;
            }
        }
    }
    if (std::min(controller.bounds.profileUnits, controller.reported.profileUnits) > 0) {
        try {
            if (ProcessProfile().GetProfileStatus() == Motion::Profile::Scanning) {
                ProcessProfile().Stop();
                ++runs;
            }
        } catch (const std::exception&) {
            // No profile status in the snapshot yet: no scan to stop.
        }
    }
    return Done("NoError", fmt::format("stop sent to {} and {}",
                                       Plural(controller.bounds.axes, "axis", "axes"),
                                       Plural(runs, "running unit")));
}

json AlignStart(Body& body, Tool& tool) {
    const std::string modeName = body.Text("mode");
    const std::int64_t unitNumber = body.Integer("unit", 1);
    const json& params = body.Object("params");
    const std::optional<json> centerKeys = body.OptionalObject("rotationCenter");
    body.RequireAllUsed();
    const SearchMode& mode = FindSearchMode(modeName);
    std::optional<Alignment::RotationCenter> center;
    if (centerKeys) center = AlignmentCenterFields().Read(*centerKeys, "rotationCenter");
    const unsigned long number = tool.CheckAlignmentUnit(unitNumber);
    if (mode.needs) tool.RequireFeature(*mode.needs, "the loop-back search");
    Alignment unit(number);
    const std::string what = fmt::format("{} search on alignment unit {}", modeName, number);
    mode.set(unit, params, "params", center, what + " parameters");
    RequireNoError((unit.*mode.start)(), what);
    return Done("NoError", what + " started");
}

json AlignStop(Body& body, Tool& tool) {
    const std::int64_t unitNumber = body.Integer("unit", 1);
    body.RequireAllUsed();
    const unsigned long number = tool.CheckAlignmentUnit(unitNumber);
    const Alignment::ErrorCode result = Alignment(number).Stop();
    return Done(NameOf(result),
                fmt::format("alignment {}: stop sent{}", number, StateFoundNote(result)));
}

json AngleAdjustStart(Body& body, Tool& tool) {
    const std::int64_t unitNumber = body.Integer("unit", 1);
    const json& params = body.Object("params");
    const std::optional<json> centerKeys = body.OptionalObject("rotationCenter");
    body.RequireAllUsed();
    using AngleAdjustment = Motion::AngleAdjustment;
    const AngleAdjustment::AngleAdjustParameter parameter =
        AngleAdjustFields().Read(params, "params");
    std::optional<AngleAdjustment::RotationCenter> center;
    if (centerKeys) center = AngleAdjustCenterFields().Read(*centerKeys, "rotationCenter");
    const unsigned long number = tool.CheckAngleAdjustmentUnit(unitNumber);
    AngleAdjustment unit(number);
    const std::string what = fmt::format("angle adjustment on unit {}", number);
    RequireAccepted(center ? unit.SetParameter(parameter, *center) : unit.SetParameter(parameter),
                    what + " parameters", parameter, center);
    RequireNoError(unit.Start(), what);
    return Done("NoError", what + " started");
}

json AngleAdjustStop(Body& body, Tool& tool) {
    const std::int64_t unitNumber = body.Integer("unit", 1);
    body.RequireAllUsed();
    const unsigned long number = tool.CheckAngleAdjustmentUnit(unitNumber);
    const Motion::AngleAdjustment::ErrorCode result = Motion::AngleAdjustment(number).Stop();
    return Done(NameOf(result),
                fmt::format("angle adjustment {}: stop sent{}", number, StateFoundNote(result)));
}

json ProfileScanStart(Body& body, Tool& tool) {
    const std::int64_t unitNumber = body.Integer("unit", 1);
    const json& params = body.Object("params");
    const std::optional<json> centerKeys = body.OptionalObject("rotationCenter");
    body.RequireAllUsed();
    using Profile = Motion::Profile;
    const Profile::ProfileParameter parameter = ProfileFields().Read(params, "params");
    std::optional<Profile::RotationCenter> center;
    if (centerKeys) center = ProfileCenterFields().Read(*centerKeys, "rotationCenter");
    tool.CheckProfileUnit(unitNumber);
    Profile& profile = ProcessProfile();
    RequireAccepted(center ? profile.SetProfile(parameter, *center) : profile.SetProfile(parameter),
                    "profile scan parameters", parameter, center);
    RequireNoError(profile.Start(), "profile scan");
    return Done("NoError", "profile 1: scan started");
}

json ProfileScanStop(Body& body, Tool& tool) {
    const std::int64_t unitNumber = body.Integer("unit", 1);
    body.RequireAllUsed();
    tool.CheckProfileUnit(unitNumber);
    const Motion::Profile::ErrorCode result = ProcessProfile().Stop();
    return Done(NameOf(result), fmt::format("profile 1: stop sent{}", StateFoundNote(result)));
}

json SetOutput(Body& body, Tool& tool) {
    const std::string kind = body.Text("kind");
    if (kind != "do" && kind != "ao") {
        throw UsageError("'kind' must be do (digital output) or ao (analog output)");
    }
    const std::int64_t port = body.Integer("port");
    Motion::IO io;
    tool.RequireFeature(Orvane::Motion::Capabilities::Feature::Io, "I/O");
    const auto& bounds = tool.Controller().bounds;
    if (kind == "do") {
        const bool on = body.Flag("value");
        body.RequireAllUsed();
        const unsigned short number =
            tool.CheckNumber(port, bounds.digitalOutputs, {"digital output", "digital outputs"});
        io.SetPortState(number, on);
        return Done("NoError", fmt::format("do {}: set to {}", number, on ? "on" : "off"));
    }
    const double value = body.Number("value");
    body.RequireAllUsed();
    const unsigned short number =
        tool.CheckNumber(port, bounds.analogOutputs, {"analog output", "analog outputs"});
    io.SetAnalogValue(number, value);
    return Done("NoError", fmt::format("ao {}: set to {}", number, VoltText(value)));
}

using Handler = std::function<json(Body&, Tool&)>;

const std::map<std::string, Handler>& Handlers() {
    static const std::map<std::string, Handler> kHandlers{
        {"servo", Servo},
        {"home", Home},
        {"move", Move},
        {"reset", Reset},
        {"stop", StopAxis},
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

json RunControl(const std::string& action, const json& body, Tool& tool) {
    const auto found = Handlers().find(action);
    if (found == Handlers().end()) throw UsageError(fmt::format("unknown control '{}'", action));
    Body reader(body);
    RequireConnected();
    tool.RefreshController();
    return found->second(reader, tool);
}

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
