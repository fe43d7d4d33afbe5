/*
 * Keeps no runs: log_ stays null, and Log is defined so that unique_ptr can destroy it.
 */
#include "RunRecords.h"

namespace Demo {

struct RunRecords::Log {};

RunRecords::RunRecords(const std::string&) {}
RunRecords::~RunRecords() = default;
bool RunRecords::Keep(const std::string&, const SearchOutcome&) {
    return false;
}
std::string RunRecords::Where() const {
    return "not recorded: this build has no run log";
}

}  // namespace Demo
