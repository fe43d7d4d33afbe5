#include "ProfileExport.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <utility>

#include "orvmotion/ProfileColumns.h"

namespace OrvTool {

ProfileRecording FromRecordedProfile(std::string kind, unsigned long unit,
                                     const Orvane::Motion::RecordedProfile& recorded) {
    ProfileRecording recording;
    recording.kind = std::move(kind);
    recording.unit = unit;
    recording.packets = recorded.packets;
    recording.headerValues = recorded.headerValues;
    for (const std::array<double, 5>& values : recorded.points) {
        const std::size_t index = recording.rows.size();
        const auto packet =
            static_cast<unsigned long>(index / Orvane::Motion::ProfileData::kPointsPerPacket + 1);
        recording.rows.push_back(ProfileRecording::Row{packet, index + 1, values});
    }
    return recording;
}

void WriteCsv(const ProfileRecording& recording, std::ostream& out, std::optional<int> decimals) {
    const auto& names = Orvane::Motion::ProfileColumnsOf(recording.kind);
    out << fmt::format("# kind={} unit={} packets={} points={}", recording.kind, recording.unit,
                       recording.packets, recording.rows.size());
    for (std::size_t i = 0; i < recording.headerValues.size(); ++i) {
        out << fmt::format(" headerValue{}={}", i + 1, recording.headerValues[i]);
    }
    out << fmt::format(" ({})\npacket,point,{}\n", fmt::join(names.header, ","),
                       fmt::join(names.columns, ","));
    for (const ProfileRecording::Row& row : recording.rows) {
        out << row.packet << ',' << row.point;
        for (const double value : row.values) {
            out << ','
                << (decimals ? fmt::format("{:.{}f}", value, *decimals) : fmt::format("{}", value));
        }
        out << '\n';
    }
}

namespace {

nlohmann::json Columns(const std::string& kind) {
    nlohmann::json columns{"packet", "point"};
    for (const char* name : Orvane::Motion::ProfileColumnsOf(kind).columns) columns.push_back(name);
    return columns;
}

}  // namespace

nlohmann::json ToJson(const ProfileRecording& recording) {
    nlohmann::json rows = nlohmann::json::array();
    for (const ProfileRecording::Row& row : recording.rows) {
        rows.push_back({row.packet, row.point, row.values[0], row.values[1], row.values[2],
                        row.values[3], row.values[4]});
    }
    return {{"kind", recording.kind},
            {"unit", recording.unit},
            {"packets", recording.packets},
            {"points", recording.rows.size()},
            {"headerValues", recording.headerValues},
            {"headerNames", Orvane::Motion::ProfileColumnsOf(recording.kind).header},
            {"columns", Columns(recording.kind)},
            {"rows", rows}};
}

}  // namespace OrvTool
