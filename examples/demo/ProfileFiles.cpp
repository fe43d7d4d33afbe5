#include "ProfileFiles.h"

#include <orvmotion/Alignment.h>
#include <orvmotion/Recording.h>

#include <array>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace Demo {

using Orvane::Motion::Alignment;

namespace {

constexpr std::array<std::pair<Alignment::ProfileDataType, const char*>, 6> kKinds{{
    {Alignment::FieldSearch, "FieldSearch"},
    {Alignment::PeakSearchX, "PeakSearchX"},
    {Alignment::PeakSearchY, "PeakSearchY"},
    {Alignment::PeakSearchZ, "PeakSearchZ"},
    {Alignment::PeakSearchXCh2, "PeakSearchXCh2"},
    {Alignment::PeakSearchYCh2, "PeakSearchYCh2"},
}};

// The whole recording in one go: one header read, then its packets.
SavedProfile Save(Alignment::ProfileDataType type, const char* kind,
                  const std::filesystem::path& folder) {
    const Orvane::Motion::RecordedProfile recording =
        Orvane::Motion::FetchAlignmentRecording(1, type);
    SavedProfile saved{kind, recording.packets, 0, {}};
    if (saved.packets == 0) return saved;
    saved.file = folder / (std::string(kind) + ".csv");
    std::ofstream out(saved.file);
    if (!out) throw std::runtime_error("cannot write " + saved.file.string());
    out.precision(17);
    out << "packet,point,column1,column2,column3,column4,column5\n";
    for (const auto& point : recording.points) {
        out << saved.points / Alignment::ProfileData::kPointsPerPacket + 1 << ',' << ++saved.points;
        for (const double value : point) out << ',' << value;
        out << '\n';
    }
    return saved;
}

}  // namespace

std::vector<SavedProfile> SaveAlignmentProfiles(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::vector<SavedProfile> saved;
    for (const auto& [type, kind] : kKinds) saved.push_back(Save(type, kind, folder));
    return saved;
}

}  // namespace Demo
