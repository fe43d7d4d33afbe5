#pragma once

// A whole recorded profile in the tool's form, and its CSV and JSON forms.
// CSV: a comment line "# kind=... unit=... packets=... points=... headerValue1=... ..."
// with the header values and their meanings in brackets, a line of column names
// "packet,point," and the five named by what the kind records (orvmotion/ProfileColumns.h), then
// one row per point (point counts from 1 over the whole recording). Numbers are written in
// the shortest form that reads back to the same double, or with a fixed number of decimals.

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "orvmotion/ProfileData.h"
#include "orvmotion/Recording.h"

namespace OrvTool {

struct ProfileRecording {
    struct Row {
        unsigned long packet = 0;
        std::size_t point = 0;  // running number over all packets
        std::array<double, 5> values{};
    };

    std::string kind;
    unsigned long unit = 0;
    unsigned long packets = 0;
    std::array<short, 5> headerValues{};
    std::vector<Row> rows;
};

// A recording fetched whole (orvmotion/Recording.h); packets count the kPointsPerPacket
// points each.
ProfileRecording FromRecordedProfile(std::string kind, unsigned long unit,
                                     const Orvane::Motion::RecordedProfile& recorded);

void WriteCsv(const ProfileRecording& recording, std::ostream& out,
              std::optional<int> decimals = std::nullopt);
nlohmann::json ToJson(const ProfileRecording& recording);

}  // namespace OrvTool
