#include "ProfileFiles.h"

#include <orvmotion/Alignment.h>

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

SavedProfile Save(Alignment& unit, Alignment::ProfileDataType type, const char* kind,
                  const std::filesystem::path& folder) {
    SavedProfile saved{kind, unit.GetProfilePacketSumIndex(type), 0, {}};
    if (saved.packets == 0) return saved;
    saved.file = folder / (std::string(kind) + ".csv");
    std::ofstream out(saved.file);
    if (!out) throw std::runtime_error("cannot write " + saved.file.string());
    out.precision(17);
    out << "packet,point,column1,column2,column3,column4,column5\n";
    for (unsigned long packet = 1; packet <= saved.packets; ++packet) {
        const Alignment::ProfileData data = unit.RequestProfileData(type, packet);
        for (unsigned int i = 0; i < data.dataCount && i < data.kPointsPerPacket; ++i) {
            out << packet << ',' << ++saved.points << ',' << data.column1[i] << ','
                << data.column2[i] << ',' << data.column3[i] << ',' << data.column4[i] << ','
                << data.column5[i] << '\n';
        }
    }
    return saved;
}

}  // namespace

std::vector<SavedProfile> SaveAlignmentProfiles(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    Alignment unit(1);
    std::vector<SavedProfile> saved;
    for (const auto& [type, kind] : kKinds) saved.push_back(Save(unit, type, kind, folder));
    return saved;
}

}  // namespace Demo
