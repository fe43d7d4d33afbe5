/*
 * Turns a recorded run into JSON, readable text or the tool's own profile recording. RunJson
 * extends the document that RunSummaryJson builds, and JSON and text both take their times from
 * IsoTime. An unfinished run has no end, status, phase or power members in the JSON and a line
 * saying so in the text, so a reader should test "finished" before looking for them. The functions
 * only read the record and keep no state.
 */
#include "RunDocument.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "orvmotion/ProfileData.h"

namespace OrvTool {

using nlohmann::json;
using Orvane::Motion::RunRecord;

// Cuts the time down to whole milliseconds; floor rounds towards the past, for times before 1970
// too. The fixed Z holds because system_clock counts in UTC.
std::string IsoTime(std::chrono::system_clock::time_point when) {
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}Z",
                       std::chrono::floor<std::chrono::milliseconds>(when));
}

namespace {

// A missing value becomes a JSON null, so the member itself stays in the document.
json Optional(const std::optional<double>& value) {
    return value ? json(*value) : json();
}

}  // namespace

json RunSummaryJson(const RunRecord& run) {
    // A run without a "serial" tag still gets the member, as null.
    const auto serial = run.tags.find("serial");
    json summary{{"id", run.id},
                 {"station", run.station},
                 {"netId", run.netId},
                 {"controllerVersion", run.controllerVersion},
                 {"kind", run.kind},
                 {"unit", run.unit},
                 {"started", IsoTime(run.started)},
                 {"finished", run.finished},
                 {"serial", serial == run.tags.end() ? json() : json(serial->second)}};
    // These members are absent, not null, for an unfinished run. In a finished one a power that is
    // not known is present as null.
    if (run.finished) {
        summary["ended"] = IsoTime(run.ended);
        summary["seconds"] = std::chrono::duration<double>(run.ended - run.started).count();
        summary["status"] = run.status;
        summary["statusName"] = run.statusName;
        summary["phase"] = run.phase;
        summary["phaseName"] = run.phaseName;
        summary["powerBeforeDbm"] = Optional(run.powerBefore);
        summary["powerAfterDbm"] = Optional(run.powerAfter);
    }
    return summary;
}

// The profiles are listed either way, with kind, point count, header and column names;
// withProfiles only adds the values, which make up the bulk of a long recording.
json RunJson(const RunRecord& run, bool withProfiles) {
    json document = RunSummaryJson(run);
    json parameters = json::array();
    for (const auto& parameter : run.parameters) {
        parameters.push_back(
            {{"name", parameter.name}, {"value", parameter.value}, {"unit", parameter.unit}});
    }
    json positions = json::array();
    for (const auto& position : run.positions) {
        positions.push_back(
            {{"axis", position.axis}, {"position", position.position}, {"unit", position.unit}});
    }
    document["parameters"] = parameters;
    document["positions"] = positions;
    document["tags"] = run.tags;
    json profiles = json::array();
    for (const auto& profile : run.profiles) {
        json entry{{"kind", profile.kind}, {"points", profile.points.size()}};
        json header = json::object();
        // Names and values pair by index, and the same index order links columnNames to the values
        // of a point below.
        for (std::size_t i = 0; i < 5; ++i)
            header[profile.headerNames[i]] = profile.headerValues[i];
        entry["header"] = header;
        entry["columnNames"] = profile.columnNames;
        if (withProfiles) {
            json columns = json::object();
            // Points are stored row by row and turned here into one array per column: points
            // starting with 1 and 3 give a first column of [1, 3]. A value that is not finite
            // comes out as null when the JSON is written as text.
            for (std::size_t c = 0; c < 5; ++c) {
                json values = json::array();
                for (const auto& point : profile.points) values.push_back(point[c]);
                columns[profile.columnNames[c]] = std::move(values);
            }
            entry["columns"] = std::move(columns);
        }
        profiles.push_back(std::move(entry));
    }
    document["profiles"] = profiles;
    return document;
}

// Each line is added with its own newline, and the last newline is taken off at the end, so the
// caller decides what follows the text.
std::string RunText(const RunRecord& run) {
    std::string text =
        fmt::format("run {}: {} on unit {} at {} ({}, controller {} {})\n", run.id, run.kind,
                    run.unit, run.station, IsoTime(run.started), run.netId, run.controllerVersion);
    if (run.finished) {
        text += fmt::format("  ended {} after {:.1f} s: status {} ({}), phase {} ({})\n",
                            IsoTime(run.ended),
                            std::chrono::duration<double>(run.ended - run.started).count(),
                            run.statusName, run.status, run.phaseName, run.phase);
        // A missing power reads "unknown" because 0 would be a real level, 0 dBm.
        const auto power = [](const std::optional<double>& value) {
            return value ? fmt::format("{:.2f} dBm", *value) : std::string("unknown");
        };
        text += fmt::format("  power {} -> {}\n", power(run.powerBefore), power(run.powerAfter));
    } else {
        text += "  unfinished: the process ended before the run did\n";
    }
    for (const auto& [tag, value] : run.tags) text += fmt::format("  {} = {}\n", tag, value);
    for (const auto& position : run.positions) {
        text += fmt::format("  axis {} at {:.4f} {}\n", position.axis, position.position,
                            position.unit);
    }
    text += "  parameters:";
    for (const auto& parameter : run.parameters) {
        // With the g format a value of 0.5 prints as 0.5, without padding zeros. The space before
        // the unit is added only when there is a unit.
        text += fmt::format(" {}={:g}{}", parameter.name, parameter.value,
                            parameter.unit.empty() ? "" : " " + parameter.unit);
    }
    text += '\n';
    for (const auto& profile : run.profiles) {
        text += fmt::format("  profile {}: {} points\n", profile.kind, profile.points.size());
    }
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// The reverse of what the recorder does when it stores a profile: the unit comes from the run, the
// rest from the profile.
ProfileRecording ToolRecordingOf(const RunRecord& run, const Orvane::Motion::RunProfile& profile) {
    ProfileRecording recording;
    recording.kind = profile.kind;
    recording.unit = run.unit;
    recording.headerValues = profile.headerValues;
    const std::size_t perPacket = Orvane::Motion::ProfileData::kPointsPerPacket;
    // Worked out from the points, rounding up so that a part-filled last packet counts. If a
    // packet held 100 points, 250 points would give (250 + 99) / 100 = 3, and no points give 0.
    recording.packets =
        static_cast<unsigned long>((profile.points.size() + perPacket - 1) / perPacket);
    recording.points = profile.points;
    return recording;
}

}  // namespace OrvTool
