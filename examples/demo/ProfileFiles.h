#pragma once

// Every profile the controller recorded for alignment unit 1, each kind into its own CSV
// file "<Kind>.csv" in a folder, in the form of `orvmotion profile fetch`: a comment line
// with the kind and the header values, a line of column names with their units, then one
// row per point (four decimals).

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
