/*
 * Builds the JSON document for one poll: the server, link and controller parts are there each
 * time, the rest only once a controller version is known. Most groups are made by List, which
 * calls a function for each number through ReadOrError and collects the results in number order.
 * The counts come from capabilities fetched once at the start, so a document is laid out by a
 * single set of them. Direct reads run last, because they add targets to axis entries that must
 * already be in the document.
 */
#include "LiveStatus.h"

#include <algorithm>

#include "EnumNames.h"
#include "ProcessProfile.h"
#include "StatusReport.h"
#include "orvmotion/Diagnostics.h"
#include "orvmotion/IO.h"
#include "orvmotion/System.h"
#include "orvmotion/Version.h"

namespace OrvTool::Serve {

namespace Motion = Orvane::Motion;
namespace Diag = Orvane::Motion::Diagnostics;
using nlohmann::json;

namespace {

json AlignmentUnit(unsigned long number, bool withPower) {
    Motion::Alignment unit(number);
    // One read of the status serves the number, the name and the running flag, so these three
    // agree even if the unit moves on meanwhile.
    const int status = static_cast<int>(unit.GetStatus());
    json entry{{"unit", number},
               {"status", status},
               {"statusName", AlignmentStatusName(status)},
               {"running", status == Motion::Alignment::Aligning},
               {"errorCode", NameOf(unit.GetErrorCode())},
               {"phase", static_cast<int>(unit.GetAligningStatus())},
               {"phaseName", AligningPhaseName(unit.GetAligningStatus())},
               {"errorAxis", unit.GetErrorAxisID()}};
    if (withPower) {
        // Channels count from 1, so the keys are "power1" and "power2".
        for (unsigned long channel = 1; channel <= 2; ++channel) {
            entry["power" + std::to_string(channel)] =
                ReadOrError([&] { return json(unit.GetPower(channel)); });
        }
    }
    return entry;
}

json AngleAdjustmentUnit(unsigned long number) {
    Motion::AngleAdjustment unit(number);
    const int status = static_cast<int>(unit.GetStatus());
    return json{{"unit", number},
                {"status", status},
                {"statusName", RunStatusName(status, "Adjusting")},
                {"running", status == Motion::AngleAdjustment::Adjusting},
                {"phase", static_cast<int>(unit.GetAdjustingStatus())},
                {"phaseName", AdjustingPhaseName(unit.GetAdjustingStatus())},
                {"errorAxis", unit.GetErrorAxisID()}};
}

json ProfileUnit() {
    const int status = static_cast<int>(ProcessProfile().GetProfileStatus());
    return json{{"unit", 1},
                {"status", status},
                {"statusName", RunStatusName(status, "Scanning")},
                {"running", status == Motion::Profile::Scanning}};
}

template <class Entry>
json List(unsigned long count, Entry entry) {
    // Starting from an array makes a count of 0 come out as [] and not as null. Numbers start at
    // 1, so unit 3 stands at index 2.
    json list = json::array();
    for (unsigned long number = 1; number <= count; ++number) {
        list.push_back(ReadOrError([&] { return entry(number); }));
    }
    return list;
}

// Writes the targets into the caller's axes and returns the ports, so one call changes two parts
// of the document. The axes are done before the Io feature is looked at: a controller without it
// still gets its targets, and null for the ports.
json DirectReads(const Orvane::Motion::Capabilities::Controller& controller, json& axes) {
    for (json& axis : axes) {
        // An entry without "axis" gives no number to ask a target for, so it stays as it is.
        if (!axis.contains("axis")) continue;
        const unsigned long number = axis["axis"].get<unsigned long>();
        axis["target"] =
            ReadOrError([&] { return json(Motion::AxisComponents(number).GetTargetPosition()); });
    }
    if (!controller.Has(Orvane::Motion::Capabilities::Feature::Io)) return json();
    Motion::IO io;
    return json{
        {"digitalInputs", List(controller.bounds.digitalInputs,
                               [&](unsigned long port) {
                                   return json(io.GetPortState(Motion::IO::DigitalInput,
                                                               static_cast<unsigned short>(port)));
                               })},
        {"digitalOutputs", List(controller.bounds.digitalOutputs,
                                [&](unsigned long port) {
                                    return json(io.GetPortState(Motion::IO::DigitalOutput,
                                                                static_cast<unsigned short>(port)));
                                })},
        {"analogOutputs", List(controller.bounds.analogOutputs, [&](unsigned long channel) {
             return json(
                 io.GetAnalogValue(Motion::IO::AnalogOutput, static_cast<unsigned short>(channel)));
         })}};
}

}  // namespace

json CollectLive(const LinkAddress& address, bool withDirectReads) {
    Motion::System& system = Motion::System::GetInstance();
    // Sampled once: the same value is shown to the page and later decides on direct reads, which
    // are therefore still tried if the link drops in between.
    const Diag::LinkState link = Diag::GetLinkState();
    const Orvane::Motion::Capabilities::Controller controller =
        Orvane::Motion::Capabilities::Current();
    json document{
        {"server", {{"version", ORVMOTION_VERSION_STRING}}},
        {"link",
         {{"netId", address.netId},
          {"route", address.route},
          {"connected", link.connected},
          {"systemError", NameOf(static_cast<Motion::System::ErrorCode>(link.systemError))},
          {"lastAdsError",
           link.lastAdsError == 0 ? "" : Diag::DescribeAdsError(link.lastAdsError)}}},
        {"controller",
         {{"version", controller.versionText},
          {"reported", CountsJson(controller.reported)},
          {"bounds", CountsJson(controller.bounds)}}}};
    // Before the first connection the snapshot is empty: nothing more to tell.
    if (controller.versionText.empty()) return document;

    // Snapshot queries first and together, so one status read answers all of them.
    document["emergency"] = system.IsEmergencyAsserted();
    document["axes"] = List(controller.bounds.axes, AxisSnapshot);
    // The smaller count wins: with bounds of 2 and 1 unit reported, the list has one entry.
    const unsigned long alignmentUnits =
        std::min(controller.bounds.alignmentUnits, controller.reported.alignmentUnits);
    const bool withPower = controller.reported.powerMeterChannels > 0;
    document["alignment"] = List(
        alignmentUnits, [&](unsigned long number) { return AlignmentUnit(number, withPower); });
    using Orvane::Motion::Capabilities::Feature;
    // Without the feature the count is 0, so the key is still there, with an empty array.
    document["angleAdjustment"] =
        List(controller.Has(Feature::AngleAdjustment) ? controller.bounds.angleAdjustmentUnits : 0,
             AngleAdjustmentUnit);
    // The 1 caps the list at one entry, because ProfileUnit takes no number and calls its unit 1;
    // a zero in either count leaves the list empty.
    const unsigned long profileUnits = std::min<unsigned long>(
        {controller.bounds.profileUnits, controller.reported.profileUnits, 1});
    document["profile"] = List(profileUnits, [](unsigned long) { return ProfileUnit(); });
    Motion::PowerMeter meter;
    // The length is the reported channel count alone, the same count that decides above whether
    // alignment entries carry power values.
    document["power"] = List(controller.reported.powerMeterChannels, [&](unsigned long channel) {
        return json{{"channel", channel},
                    {"power", meter.GetPower(static_cast<unsigned short>(channel))}};
    });
    Motion::IO io;
    document["analogInputs"] =
        List(controller.Has(Feature::Io) ? controller.bounds.analogInputs : 0,
             [&](unsigned long channel) {
                 return json(io.GetAnalogValue(Motion::IO::AnalogInput,
                                               static_cast<unsigned short>(channel)));
             });

    // "io" is absent on a poll without direct reads or without a link, null when the controller
    // lacks the Io feature, and otherwise holds the port lists.
    if (withDirectReads && link.connected)
        document["io"] = DirectReads(controller, document["axes"]);
    return document;
}

}  // namespace OrvTool::Serve
