#pragma once

// A whole recorded profile in the tool's form, and its CSV and JSON forms, written as they are
// produced: a recording of millions of points never exists as one text.
// CSV: a comment line "# kind=... unit=... packets=... points=... headerValue1=... ..."
// with the header values and their meanings in brackets, a line of column names
// "packet,point," and the five named by what the kind records (orvmotion/ProfileColumns.h), then
// one row per point (point counts from 1 over the whole recording). Numbers are written in
// the shortest form that reads back to the same double, or with a fixed number of decimals.

#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "orvmotion/ProfileData.h"
#include "orvmotion/Recording.h"

namespace OrvTool {

struct ProfileRecording {
    std::string kind;
    unsigned long unit = 0;
    unsigned long packets = 0;
    std::array<short, 5> headerValues{};
    // Point i (numbered i + 1 over the whole recording) is in packet
    // i / ProfileData::kPointsPerPacket + 1.
    std::vector<std::array<double, 5>> points;
};

// A recording fetched whole (orvmotion/Recording.h), its points taken over without a copy.
ProfileRecording FromRecordedProfile(std::string kind, unsigned long unit,
                                     Orvane::Motion::RecordedProfile recorded);

// Takes the text piece by piece (some tens of kilobytes each); false stops the export.
using TextSink = std::function<bool(std::string_view)>;

// Both return false when the sink stopped them.
bool WriteCsv(const ProfileRecording& recording, const TextSink& sink,
              std::optional<int> decimals = std::nullopt);
// The document {"columns", "headerNames", "headerValues", "kind", "packets", "points", "rows",
// "unit"}, indented by two, each row an array [packet, point, five values].
bool WriteJson(const ProfileRecording& recording, const TextSink& sink);

void WriteCsv(const ProfileRecording& recording, std::ostream& out,
              std::optional<int> decimals = std::nullopt);
void WriteJson(const ProfileRecording& recording, std::ostream& out);

}  // namespace OrvTool
