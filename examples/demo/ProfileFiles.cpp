/*
 * Fetches the recording of each listed profile kind from alignment unit 1 and writes those that
 * hold packets as CSV. SaveAlignmentProfiles makes the folder first, then calls Save once per
 * table entry, in table order. An exception from one kind ends the run: files already written stay
 * on disk, but the caller gets no list.
 */
#include "ProfileFiles.h"

#include <orvmotion/Alignment.h>
#include <orvmotion/Recording.h>

#include <array>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "ProfileExport.h"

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
    const OrvTool::ProfileRecording recording =
        OrvTool::FromRecordedProfile(kind, 1, Orvane::Motion::FetchAlignmentRecording(1, type));
    SavedProfile saved{
        kind, recording.packets, static_cast<unsigned long>(recording.points.size()), {}};
    // A kind without packets still gets its entry, with an empty path, and no file is created.
    if (saved.packets == 0) return saved;
    saved.file = folder / (std::string(kind) + ".csv");
    std::ofstream out(saved.file);
    if (!out) throw std::runtime_error("cannot write " + saved.file.string());
    OrvTool::WriteCsv(recording, out, 4);
    // Flushing here lets a late write error be raised; the stream's destructor would swallow it.
    if (!out.flush()) throw std::runtime_error("cannot write " + saved.file.string());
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
