#pragma once

// Every profile the controller recorded for alignment unit 1, each kind into its own CSV
// file "<Kind>.csv" in a folder: a line of column names, then one row per point.

#include <filesystem>
#include <string>
#include <vector>

namespace Demo {

struct SavedProfile {
    std::string kind;
    unsigned long packets = 0;
    unsigned long points = 0;
    std::filesystem::path file;  // empty when nothing was recorded
};

// Raises std::exception when a read fails or a file cannot be written.
std::vector<SavedProfile> SaveAlignmentProfiles(const std::filesystem::path& folder);

}  // namespace Demo
