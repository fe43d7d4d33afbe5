/*
 * Turns a request away by its host first (CheckRead's 403), then with 411 if it has a
 * Transfer-Encoding header, whatever its value.
 */
#include "RequestScreen.h"

#include <fmt/format.h>

namespace OrvTool::Serve {

std::optional<Refusal> ScreenRequest(const AccessPolicy& policy, const httplib::Request& request) {
    if (auto refusal = CheckRead(policy, FactsOf(request))) return refusal;
    if (request.has_header("Transfer-Encoding")) {
        return Refusal{
            411, "LengthRequired",
            fmt::format("request bodies need a Content-Length (at most {} bytes)", kMaxBodyBytes)};
    }
    return std::nullopt;
}

}  // namespace OrvTool::Serve
