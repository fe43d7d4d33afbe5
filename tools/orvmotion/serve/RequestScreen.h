#pragma once

// What every request of `orvmotion serve` passes before a handler runs, read from the HTTP
// library's request: the access rules of ServeAccess.h, and no chunked body (the check runs
// before any body is read: a chunked one would be buffered without a bound).

#include <httplib.h>

#include <optional>

#include "ServeAccess.h"

namespace OrvTool::Serve {

inline constexpr char kTokenHeader[] = "X-Orvmotion-Token";
inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;

inline RequestFacts FactsOf(const httplib::Request& request) {
    return RequestFacts{request.method,
                        request.get_header_value("Host"),
                        request.get_header_value("Origin"),
                        request.get_header_value("Sec-Fetch-Site"),
                        request.get_header_value("Content-Type"),
                        request.get_header_value(kTokenHeader)};
}

// The refusal of any request (before routing), or nothing.
std::optional<Refusal> ScreenRequest(const AccessPolicy& policy, const httplib::Request& request);

}  // namespace OrvTool::Serve
