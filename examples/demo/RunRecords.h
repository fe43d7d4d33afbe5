#pragma once

// The demo's searches in the run log (orvmotion/RunLog.h), as `orvmotion align --record`
// keeps them, so that `orvmotion runs list` shows them. Builds without the run log say so.

#include <memory>
#include <string>

#include "Searches.h"

namespace Demo {

class RunRecords {
  public:
    // `location` as --records takes it; empty: the station's own file. Never raises: a log
    // that cannot be opened is reported by Where() and Keep() does nothing.
    explicit RunRecords(const std::string& location);
    ~RunRecords();
    // Keeps one finished search of unit 1 with the recordings it left; false when it could not.
    bool Keep(const std::string& kind, const SearchOutcome& outcome);
    // Where the runs went, or why they did not.
    std::string Where() const;

  private:
    struct Log;
    std::unique_ptr<Log> log_;
};

}  // namespace Demo
