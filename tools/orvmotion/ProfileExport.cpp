/*
 * Writes a fetched recording as CSV or JSON without holding the whole output in memory. The
 * writers append rows to the buffer of a Pieces object, which passes it to a sink whenever it is
 * large enough; a sink that returns false ends the export early. The stream overloads wrap an
 * std::ostream as such a sink. In both formats packets and points are numbered from 1, and the
 * column names follow from the recording's kind.
 */
#include "ProfileExport.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "orvmotion/ProfileColumns.h"

namespace OrvTool {

namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;

// Turns a point's zero-based index into its one-based packet: indices 0 to kPointsPerPacket - 1
// give 1, and kPointsPerPacket itself gives 2.
unsigned long PacketOf(std::size_t index) {
    return static_cast<unsigned long>(index / Orvane::Motion::ProfileData::kPointsPerPacket + 1);
}

// Collects text and hands it to the sink in pieces of about kPieceBytes.
class Pieces {
  public:
    // The extra 1024 bytes leave room for the row that crosses the limit, so the buffer seldom has
    // to grow. `sink` is kept by reference and must outlive this object.
    explicit Pieces(const TextSink& sink) : sink_(sink) { text_.reserve(kPieceBytes + 1024); }
    std::string& Text() { return text_; }
    // False once the sink stopped.
    bool Flush(bool always = false) {
        // Below kPieceBytes nothing is sent unless `always` is set, which the writers do once at
        // the end for the remainder. After a refusal the sink is not called again.
        if (!open_ || (!always && text_.size() < kPieceBytes)) return open_;
        if (!text_.empty()) open_ = sink_(text_);
        text_.clear();
        return open_;
    }

  private:
    const TextSink& sink_;
    std::string text_;
    bool open_ = true;
};

// The two leading names match the packet and point numbers that WriteJson puts in front of the
// five values of each row.
nlohmann::json Columns(const std::string& kind) {
    nlohmann::json columns{"packet", "point"};
    for (const char* name : Orvane::Motion::ProfileColumnsOf(kind).columns) columns.push_back(name);
    return columns;
}

TextSink StreamSink(std::ostream& out) {
    // The stream's state after the write is the answer, so a full disk or closed pipe stops the
    // writer at the next piece.
    return [&out](std::string_view text) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return static_cast<bool>(out);
    };
}

}  // namespace

ProfileRecording FromRecordedProfile(std::string kind, unsigned long unit,
                                     Orvane::Motion::RecordedProfile recorded) {
    ProfileRecording recording;
    recording.kind = std::move(kind);
    recording.unit = unit;
    recording.packets = recorded.packets;
    recording.headerValues = recorded.headerValues;
    // Moved, not copied, as the points are the bulk of a recording; `recorded` is this function's
    // own parameter and is not read afterwards.
    recording.points = std::move(recorded.points);
    return recording;
}

// Returns false when the sink stopped. With `decimals` 4 a value of 12.5 is written as 12.5000;
// without it fmt writes the shortest text that reads back as the same double, 12.5.
bool WriteCsv(const ProfileRecording& recording, const TextSink& sink,
              std::optional<int> decimals) {
    const auto& names = Orvane::Motion::ProfileColumnsOf(recording.kind);
    Pieces pieces(sink);
    std::string& text = pieces.Text();
    fmt::format_to(std::back_inserter(text), "# kind={} unit={} packets={} points={}",
                   recording.kind, recording.unit, recording.packets, recording.points.size());
    for (std::size_t i = 0; i < recording.headerValues.size(); ++i) {
        fmt::format_to(std::back_inserter(text), " headerValue{}={}", i + 1,
                       recording.headerValues[i]);
    }
    fmt::format_to(std::back_inserter(text), " ({})\npacket,point,{}\n",
                   fmt::join(names.header, ","), fmt::join(names.columns, ","));
    // The point number runs on through the whole recording and does not restart with each packet.
    for (std::size_t index = 0; index < recording.points.size(); ++index) {
        fmt::format_to(std::back_inserter(text), "{},{}", PacketOf(index), index + 1);
        for (const double value : recording.points[index]) {
            if (decimals) {
                fmt::format_to(std::back_inserter(text), ",{:.{}f}", value, *decimals);
            } else {
                fmt::format_to(std::back_inserter(text), ",{}", value);
            }
        }
        text += '\n';
        if (!pieces.Flush()) return false;
    }
    return pieces.Flush(true);
}

bool WriteJson(const ProfileRecording& recording, const TextSink& sink) {
    // Everything but the rows as the JSON library writes it; the rows go in where its empty
    // array stands, each indented as the library would at that depth.
    const nlohmann::json head{
        {"kind", recording.kind},
        {"unit", recording.unit},
        {"packets", recording.packets},
        {"points", recording.points.size()},
        {"headerValues", recording.headerValues},
        {"headerNames", Orvane::Motion::ProfileColumnsOf(recording.kind).header},
        {"columns", Columns(recording.kind)},
        {"rows", nlohmann::json::array()}};
    const std::string whole = head.dump(2);
    constexpr std::string_view kEmptyRows = "\"rows\": []";
    // The search cannot stop early inside a text value such as the kind, since quotes within JSON
    // strings are escaped.
    const std::size_t at = whole.find(kEmptyRows);
    Pieces pieces(sink);
    std::string& text = pieces.Text();
    // Copies up to and including the opening bracket; the closing one starts the remainder
    // appended after the rows.
    text.append(whole, 0, at + kEmptyRows.size() - 1);
    // One array is reused for all rows: packet, point, then five values, hence `column + 2` below.
    nlohmann::json row = nlohmann::json::array({0, 0, 0.0, 0.0, 0.0, 0.0, 0.0});
    for (std::size_t index = 0; index < recording.points.size(); ++index) {
        row[0] = PacketOf(index);
        row[1] = index + 1;
        for (std::size_t column = 0; column < 5; ++column) {
            row[column + 2] = recording.points[index][column];
        }
        text += index == 0 ? "\n    " : ",\n    ";
        const std::string rowText = row.dump(2);
        for (const char c : rowText) {
            text += c;
            // The row is dumped as if at the top level, so four spaces after each line break shift
            // it to its depth: its values stand at six spaces, its closing bracket at four.
            if (c == '\n') text += "    ";
        }
        if (!pieces.Flush()) return false;
    }
    // Without points the two halves meet again as "[]", just as the library wrote them.
    if (!recording.points.empty()) text += "\n  ";
    text.append(whole, at + kEmptyRows.size() - 1);
    text += '\n';
    return pieces.Flush(true);
}

// The sink is a temporary that lives until the call ends, which is as long as Pieces needs it. The
// writer's result is dropped, so callers test the stream itself, as RunFetch does.
void WriteCsv(const ProfileRecording& recording, std::ostream& out, std::optional<int> decimals) {
    WriteCsv(recording, StreamSink(out), decimals);
}

void WriteJson(const ProfileRecording& recording, std::ostream& out) {
    WriteJson(recording, StreamSink(out));
}

}  // namespace OrvTool
