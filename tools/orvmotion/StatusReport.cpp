/*
 * Collects the state of the controller into one JSON document and draws the text view from that
 * document alone. CollectStatus asks for each part in turn, mostly through ReadOrError, which
 * turns an exception into an "error" entry in place of the values. RenderStatus never talks to the
 * controller; it tells a good entry from a failed one by the keys that are present. The collecting
 * and drawing halves therefore share the key names, and a key renamed in one must be renamed in
 * the other. Long lists are cut at a fixed length, and the number left out is noted under
 * "notListed".
 */
#include "StatusReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>

#include "EnumNames.h"
#include "NumberText.h"
#include "ProcessProfile.h"
#include "Readings.h"
#include "StatusPushStart.h"
#include "orvmotion/IO.h"
#include "orvmotion/StatusFrame.h"
#include "orvmotion/System.h"

namespace OrvTool {

namespace Motion = Orvane::Motion;
namespace Diag = Orvane::Motion::Diagnostics;
using nlohmann::json;

namespace {

// The snapshot has no target, so it is read separately. If that read throws, the caller's
// ReadOrError replaces the whole axis, position included, with an error entry.
json CollectAxis(unsigned long number) {
    json entry = AxisSnapshot(number);
    entry["target"] = Motion::AxisComponents(number).GetTargetPosition();
    return entry;
}

json CollectAlignment(const Tool& tool, unsigned long number) {
    Motion::Alignment unit(number);
    const int status = unit.GetStatus();
    const int phase = unit.GetAligningStatus();
    json entry{{"unit", number},
               {"status", status},
               {"statusName", AlignmentStatusName(status)},
               {"aligning", status == Motion::Alignment::Aligning},
               {"errorCode", NameOf(unit.GetErrorCode())},
               {"aligningStatus", phase},
               {"aligningStatusName", AligningPhaseName(phase)},
               {"errorAxis", unit.GetErrorAxisID()}};
    // Without meter channels the power keys are left out, and RenderStatus prints no power for the
    // unit. Each channel has its own ReadOrError, so a failed reading leaves an error object under
    // its key, drawn as "?", and the rest of the unit survives.
    if (tool.Controller().reported.powerMeterChannels > 0) {
        for (unsigned long channel = 1; channel <= 2; ++channel) {
            entry[fmt::format("power{}Dbm", channel)] =
                ReadOrError([&] { return json(unit.GetPower(channel)); });
        }
    }
    return entry;
}

json CollectAngleAdjustment(unsigned long number) {
    Motion::AngleAdjustment unit(number);
    const int status = unit.GetStatus();
    const int phase = unit.GetAdjustingStatus();
    return json{{"unit", number},
                {"status", status},
                {"statusName", RunStatusName(status, "Adjusting")},
                {"adjusting", status == Motion::AngleAdjustment::Adjusting},
                {"adjustingStatus", phase},
                {"adjustingStatusName", AdjustingPhaseName(phase)},
                {"errorAxis", unit.GetErrorAxisID()}};
}

// A controller may report up to 255 units of a kind: a frame lists at most this many elements
// of each kind and says how many it left out.
constexpr unsigned long kMaxListedPerKind = 64;

// A count of 255 gives 64, a count of 10 stays 10.
unsigned long Listed(unsigned long count) {
    return std::min(count, kMaxListedPerKind);
}

// Takes the full count, not the one cut by Listed: 255 axes give notListed.axes = 191. The
// "notListed" object comes into being with the first such entry, so its absence means that nothing
// was left out.
void NoteNotListed(json& status, const char* kind, unsigned long count) {
    if (count > kMaxListedPerKind) status["notListed"][kind] = count - kMaxListedPerKind;
}

// The lists start as empty arrays so that a kind with no ports yields [] and not null. Single
// ports are not guarded: one read that throws abandons all four lists, and the caller stores an
// error for the whole I/O part.
json CollectIo(const Orvane::Motion::Capabilities::Controller& controller) {
    Motion::IO io;
    json result{{"digitalInputs", json::array()},
                {"digitalOutputs", json::array()},
                {"analogInputsV", json::array()},
                {"analogOutputsV", json::array()}};
    // Ports count from 1. The cap in Listed also keeps the unsigned short counter far from
    // wrapping round.
    for (unsigned short port = 1; port <= Listed(controller.bounds.digitalInputs); ++port) {
        result["digitalInputs"].push_back(io.GetPortState(Motion::IO::DigitalInput, port));
    }
    for (unsigned short port = 1; port <= Listed(controller.bounds.digitalOutputs); ++port) {
        result["digitalOutputs"].push_back(io.GetPortState(Motion::IO::DigitalOutput, port));
    }
    for (unsigned short channel = 1; channel <= Listed(controller.bounds.analogInputs); ++channel) {
        result["analogInputsV"].push_back(io.GetAnalogValue(Motion::IO::AnalogInput, channel));
    }
    for (unsigned short channel = 1; channel <= Listed(controller.bounds.analogOutputs);
         ++channel) {
        result["analogOutputsV"].push_back(io.GetAnalogValue(Motion::IO::AnalogOutput, channel));
    }
    return result;
}

json CollectPowerMeters(const Orvane::Motion::Capabilities::Controller& controller) {
    Motion::PowerMeter meter;
    json channels = json::array();
    for (unsigned short channel = 1; channel <= Listed(controller.reported.powerMeterChannels);
         ++channel) {
        // Guarded per channel, unlike the ports in CollectIo, so the other meters stay readable. A
        // failed entry holds only "error" and loses its channel number, which is why RenderStatus
        // prints it without one.
        channels.push_back(ReadOrError([&] {
            json entry{{"channel", channel}};
            entry.update(MeterJson(ReadMeter(meter, channel)));
            return entry;
        }));
    }
    return channels;
}

// Anything but a boolean, such as null or an error object, is drawn as "?" so that an unknown
// state is not shown as "off". Number, Volts and Dbm do the same for values that are not numbers.
std::string OnOff(const json& value) {
    if (!value.is_boolean()) return "?";
    return value.get<bool>() ? "on" : "off";
}

std::string Number(const json& value) {
    return value.is_number() ? NumberText(value.get<double>()) : "?";
}

std::string Volts(const json& value) {
    return value.is_number() ? VoltText(value.get<double>()) : "?";
}

std::string Dbm(const json& value) {
    return value.is_number() ? DbmText(value.get<double>()) : "?";
}

// A missing key reads as "no"; a key that is present must hold a boolean, or the JSON library
// throws.
std::string YesNo(const json& entry, const char* key) {
    return entry.value(key, false) ? "yes" : "no";
}

// Joins the active limits with "+": cwLimit and ccwTorqueLimit together give "cw+ccwT". The sign
// is added only when something already precedes it.
std::string Limits(const json& axis) {
    std::string limits;
    if (axis.value("cwLimit", false)) limits += "cw";
    if (axis.value("ccwLimit", false)) limits += limits.empty() ? "ccw" : "+ccw";
    if (axis.value("cwTorqueLimit", false)) limits += limits.empty() ? "cwT" : "+cwT";
    if (axis.value("ccwTorqueLimit", false)) limits += limits.empty() ? "ccwT" : "+ccwT";
    return limits.empty() ? "none" : limits;
}

void RenderAxes(const json& axes, std::string& text) {
    // "origin" is the origin signal, "homed" a succeeded origin return; limits are cw/ccw
    // limit signals and cwT/ccwT torque limits.
    text += fmt::format("{:>4} {:>12} {:>12} {:<4} {:>5} {:>5} {:>6} {:>8} {:>6} {:>5}  {}\n",
                        "axis", "position", "target", "unit", "servo", "alarm", "moving", "limits",
                        "origin", "homed", "status");
    for (const json& axis : axes) {
        // AxisSnapshot builds its fields in one step, so an entry with a position has the others
        // too. The plain [] lookups below depend on that, since on a const object they need the
        // key to exist.
        if (axis.contains("position")) {
            // The unit column is padded by hand: "µm" is two characters in three bytes.
            const std::string unit = axis.value("unit", std::string("?"));
            // "mm" gets two spaces to fill the four columns, and so does "µm", whose byte count
            // would give only one. Taking the smaller of the size and 4 stops the unsigned
            // subtraction from wrapping for a longer unit. A missing target becomes null and is
            // drawn as "?".
            text += fmt::format(
                "{:>4} {:>12} {:>12} {}{} {:>5} {:>5} {:>6} {:>8} {:>6} {:>5}  {}\n",
                axis.value("axis", 0), Number(axis["position"]),
                Number(axis.value("target", json())), unit,
                std::string(unit == "µm" ? 2 : 4 - std::min<std::size_t>(unit.size(), 4), ' '),
                OnOff(axis["servo"]), YesNo(axis, "alarm"), YesNo(axis, "moving"), Limits(axis),
                OnOff(axis["originSignal"]), YesNo(axis, "originReturned"),
                axis.value("status", std::string("?")));
        } else {
            text += fmt::format("{:>4} {}\n", axis.value("axis", 0),
                                axis.value("error", std::string("unreadable")));
        }
    }
}

// Numbers the items from 1, matching the port and channel numbers used when they were read: true,
// false with OnOff gives "1:on  2:off". An empty list gives "none".
template <class Items>
std::string List(const Items& items, const std::function<std::string(const json&)>& format) {
    std::string text;
    std::size_t index = 1;
    for (const json& item : items) {
        text += fmt::format("{}{}:{}", text.empty() ? "" : "  ", index++, format(item));
    }
    return text.empty() ? "none" : text;
}

}  // namespace

// Only exceptions derived from std::exception are turned into an entry; others pass through. When
// the exception carries a nonzero ADS error code, the description of that code replaces the
// exception's own text.
json ReadOrError(const std::function<json()>& read) {
    try {
        return read();
    } catch (const std::exception& error) {
        const long adsError = Diag::AdsErrorOf(error);
        return json{{"error", adsError ? Diag::DescribeAdsError(adsError) : error.what()}};
    }
}

// Catches nothing itself: a caller that wants an error entry instead of an exception wraps the
// call in ReadOrError, as CollectStatus does for each axis.
json AxisSnapshot(unsigned long number) {
    Motion::AxisComponents axis(number);
    return json{{"axis", number},
                {"position", axis.GetActualPosition()},
                {"unit", AxisUnit(number)},
                {"servo", axis.IsServoOn()},
                {"alarm", axis.IsServoAlarm()},
                {"moving", axis.IsMoving()},
                {"cwLimit", axis.IsCwLimitSignalOn()},
                {"ccwLimit", axis.IsCcwLimitSignalOn()},
                {"cwTorqueLimit", axis.IsCwTorqueLimitOn()},
                {"ccwTorqueLimit", axis.IsCcwTorqueLimitOn()},
                {"originSignal", axis.IsOriginSignalOn()},
                {"originReturned", axis.IsOriginReturnSucceeded()},
                {"status", NameOf(axis.GetStatus())},
                {"errorCode", NameOf(axis.GetErrorCode())}};
}

// These are the full counts, not cut to the length of the lists in CollectStatus.
json CountsJson(const Diag::ControllerCounts& counts) {
    return {{"axes", counts.axes},
            {"alignmentUnits", counts.alignmentUnits},
            {"powerMeterChannels", counts.powerMeterChannels},
            {"profileUnits", counts.profileUnits},
            {"angleAdjustmentUnits", counts.angleAdjustmentUnits},
            {"digitalInputs", counts.digitalInputs},
            {"digitalOutputs", counts.digitalOutputs},
            {"analogInputs", counts.analogInputs},
            {"analogOutputs", counts.analogOutputs}};
}

// The frame is not mentioned again after its declaration; what matters is its lifetime. It must be
// made before the first read and last until the return, so keep it above the collectors.
json CollectStatus(const Tool& tool) {
    // One snapshot read and one read per kind of direct value, however many units.
    const Motion::StatusFrame frame;
    const Orvane::Motion::Capabilities::Controller& controller = tool.Controller();
    const Diag::LinkState link = Diag::GetLinkState();
    // These fields are read outside ReadOrError, so an exception here ends the whole collection
    // instead of marking one part.
    json status{{"netId", tool.options.netId},
                {"version", controller.versionText},
                {"connected", link.connected},
                {"statusMode", StatusModeText(Orvane::Motion::GetStatusPushState().mode)},
                {"systemError", NameOf(static_cast<Motion::System::ErrorCode>(link.systemError))},
                {"emergency", Motion::System::GetInstance().IsEmergencyAsserted()}};

    json axes = json::array();
    for (unsigned long axis = 1; axis <= Listed(controller.bounds.axes); ++axis) {
        axes.push_back(ReadOrError([&] { return CollectAxis(axis); }));
        // Set after the guarded read so that an error entry carries its axis number too;
        // RenderAxes prints it in front of the message.
        axes.back()["axis"] = axis;
    }
    status["axes"] = axes;
    NoteNotListed(status, "axes", controller.bounds.axes);

    json alignments = json::array();
    // The lower of the two counts decides: with a bound of 8 and 2 units reported, units 1 and 2
    // are read. The same number goes to NoteNotListed, so units that were ruled out here are not
    // counted as left out.
    const unsigned long alignmentUnits =
        std::min(controller.bounds.alignmentUnits, controller.reported.alignmentUnits);
    for (unsigned long unit = 1; unit <= Listed(alignmentUnits); ++unit) {
        alignments.push_back(ReadOrError([&] { return CollectAlignment(tool, unit); }));
    }
    status["alignment"] = alignments;
    NoteNotListed(status, "alignment", alignmentUnits);

    json adjustments = json::array();
    // Without the feature the list stays empty but is still stored below, because RenderStatus
    // looks the key up without checking for it.
    if (controller.Has(Orvane::Motion::Capabilities::Feature::AngleAdjustment)) {
        for (unsigned long unit = 1; unit <= Listed(controller.bounds.angleAdjustmentUnits);
             ++unit) {
            adjustments.push_back(ReadOrError([&] { return CollectAngleAdjustment(unit); }));
        }
        NoteNotListed(status, "angleAdjustment", controller.bounds.angleAdjustmentUnits);
    }
    status["angleAdjustment"] = adjustments;

    json profiles = json::array();
    // The list has at most one entry, for unit 1, whatever number of profile units is reported.
    if (controller.reported.profileUnits > 0) {
        profiles.push_back(ReadOrError([] {
            const int status = ProcessProfile().GetProfileStatus();
            return json{
                {"unit", 1}, {"status", status}, {"statusName", RunStatusName(status, "Scanning")}};
        }));
    }
    status["profile"] = profiles;

    // A controller without I/O gets an error entry, which the view prints as a line. Missing power
    // meters give an empty list instead, so the view says nothing about them.
    status["io"] = controller.Has(Orvane::Motion::Capabilities::Feature::Io)
                       ? ReadOrError([&] { return CollectIo(controller); })
                       : json{{"error", "not supported below controller version 1.3.0"}};
    status["powerMeters"] = controller.Has(Orvane::Motion::Capabilities::Feature::PowerMeters)
                                ? ReadOrError([&] { return CollectPowerMeters(controller); })
                                : json::array();
    // The notes for these kinds are made here because CollectIo and CollectPowerMeters return
    // their own JSON and never see the status document. With 100 digital inputs, 64 are listed and
    // 36 noted.
    for (const auto& [kind, count] :
         {std::pair{"digitalInputs", controller.bounds.digitalInputs},
          std::pair{"digitalOutputs", controller.bounds.digitalOutputs},
          std::pair{"analogInputs", controller.bounds.analogInputs},
          std::pair{"analogOutputs", controller.bounds.analogOutputs},
          std::pair{"powerMeters", controller.reported.powerMeterChannels}}) {
        NoteNotListed(status, kind, count);
    }
    return status;
}

// Expects a document from CollectStatus. The lists, "io" and "powerMeters" are looked up with []
// on a const object, which needs the key to exist, so CollectStatus has to store each of them even
// when there is nothing to show. The header fields have defaults.
std::string RenderStatus(const json& status) {
    std::string text = fmt::format(
        "controller {}  version {}  {}  status by {}  system error {}  emergency {}\n\n",
        status.value("netId", std::string()), status.value("version", std::string()),
        status.value("connected", false) ? "connected" : "NOT CONNECTED",
        status.value("statusMode", std::string("polling")),
        status.value("systemError", std::string()),
        status.value("emergency", false) ? "ASSERTED" : "no");
    RenderAxes(status["axes"], text);
    if (status.contains("notListed")) {
        text += "not listed (the controller reports more than " +
                std::to_string(kMaxListedPerKind) + " of a kind):";
        for (const auto& [kind, count] : status["notListed"].items()) {
            text += fmt::format(" {} more {}", count.get<unsigned long>(), kind);
        }
        text += "\n";
    }

    text += "\n";
    for (const json& unit : status["alignment"]) {
        // An entry with "error" and no "status" came from ReadOrError, so there is no unit number
        // or other value to print. The `continue` keeps the lines below from drawing defaults as
        // if they had been read.
        if (unit.contains("error") && !unit.contains("status")) {
            text += fmt::format("alignment: {}\n", unit["error"].get<std::string>());
            continue;
        }
        // While a unit aligns its error code is BusyError, which only says that it aligns.
        const std::string error = unit.value("aligning", false)
                                      ? std::string()
                                      : "  error " + unit.value("errorCode", std::string());
        text += fmt::format("alignment {}: status {} ({}){}  phase {} ({})  error axis {}",
                            unit.value("unit", 0), unit.value("statusName", std::string()),
                            unit.value("status", 0), error,
                            unit.value("aligningStatusName", std::string()),
                            unit.value("aligningStatus", 0), unit.value("errorAxis", 0));
        // The keys are absent when the controller reported no meter channels. A key that holds an
        // error object still prints its channel, with "?" as the value.
        for (int channel = 1; channel <= 2; ++channel) {
            const std::string key = fmt::format("power{}Dbm", channel);
            if (unit.contains(key)) text += fmt::format("  power {} {}", channel, Dbm(unit[key]));
        }
        text += "\n";
    }
    for (const json& unit : status["angleAdjustment"]) {
        text += unit.contains("status")
                    ? fmt::format(
                          "angle adjustment {}: status {} ({})  phase {} ({})  error axis {}\n",
                          unit.value("unit", 0), unit.value("statusName", std::string()),
                          unit.value("status", 0), unit.value("adjustingStatusName", std::string()),
                          unit.value("adjustingStatus", 0), unit.value("errorAxis", 0))
                    : fmt::format("angle adjustment: {}\n", unit.value("error", std::string()));
    }
    for (const json& unit : status["profile"]) {
        text += unit.contains("status")
                    ? fmt::format("profile {}: status {} ({})\n", unit.value("unit", 0),
                                  unit.value("statusName", std::string()), unit.value("status", 0))
                    : fmt::format("profile: {}\n", unit.value("error", std::string()));
    }

    const json& io = status["io"];
    text += "\n";
    // CollectIo returns its four lists together, so finding one means that the other three can be
    // looked up as well. Otherwise the entry holds only an error text.
    if (io.contains("digitalInputs")) {
        text += "digital in   " + List(io["digitalInputs"], OnOff) + "\n";
        text += "digital out  " + List(io["digitalOutputs"], OnOff) + "\n";
        text += "analog in    " + List(io["analogInputsV"], Volts) + "\n";
        text += "analog out   " + List(io["analogOutputsV"], Volts) + "\n";
    } else {
        text += "I/O: " + io.value("error", std::string()) + "\n";
    }
    for (const json& meter : status["powerMeters"]) {
        // A reading is recognised by "powerDbm"; an entry without it is drawn from its "error"
        // text, which is empty if there is none.
        text +=
            meter.contains("powerDbm")
                ? fmt::format("power meter {}: {}\n", meter.value("channel", 0), MeterText(meter))
                : fmt::format("power meter: {}\n", meter.value("error", std::string()));
    }
    return text;
}

}  // namespace OrvTool
