/*
 * Opens the run log at the location in the tool's options and names the station for its records,
 * each with a default when the option is empty.
 */
#include "RunLogAccess.h"

#include "../ToolError.h"
#include "StationHost.h"

namespace OrvTool {

std::unique_ptr<Orvane::Motion::RunLog> OpenRunLog(const Tool& tool) {
    const std::string location = tool.options.records.empty()
                                     ? Orvane::Motion::RunLog::DefaultLocation()
                                     : tool.options.records;
    try {
        return Orvane::Motion::RunLog::Open(location);
    } catch (const Orvane::Motion::RunLogError& error) {
        // Only the log's own error is turned into a ToolError with an exit code; other exceptions
        // pass through unchanged.
        throw ToolError(kExitConnection, "RecordsUnavailable", error.what());
    }
}

std::string StationName(const Tool& tool) {
    return tool.options.station.empty() ? HostName() : tool.options.station;
}

}  // namespace OrvTool
