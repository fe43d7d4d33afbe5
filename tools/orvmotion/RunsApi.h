#pragma once

// The run log as the web view's history page reads it: the list with filters and paging, one
// run with its profiles' columns, and a unit's power trend, each as a JSON document. Builds
// without the run log answer that it is not part of the build.
//
// Threads: the calls are serialised inside; any thread may call.

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Tool.h"

namespace OrvTool {

using QueryParameters = std::map<std::string, std::string>;

class RunsApi {
  public:
    virtual ~RunsApi() = default;
    // {"runs": [...summaries], "total", "offset", "limit", "records"}; `query` may hold unit,
    // kind, serial, status, since (as `runs list --since`), limit (at most 500) and offset.
    // Raises a usage error for a bad value.
    virtual nlohmann::json List(const QueryParameters& query) = 0;
    // The run as `runs export --json` writes it; nullopt for an unknown id.
    virtual std::optional<nlohmann::json> Get(std::int64_t id) = 0;
    // {"unit", "kind", "points": [{"id", "started", "powerDbm"}...]}, oldest first.
    virtual nlohmann::json Trend(const QueryParameters& query) = 0;
};

// Opens the run log of --records (else the station's file); raises the tool's error when it
// cannot be opened or the build has none.
std::unique_ptr<RunsApi> OpenRunsApi(const Tool& tool);

}  // namespace OrvTool
