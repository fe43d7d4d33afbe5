#pragma once

// The document each poll sends to the pages: connection and controller, emergency stop,
// axes, alignment, angle-adjustment and profile units, power meters and analog inputs, all
// from the link's status snapshot; with `withDirectReads` also the axis targets and the
// I/O ports, which are read from the controller one by one.

#include <nlohmann/json.hpp>
#include <string>

namespace OrvTool::Serve {

struct LinkAddress {
    std::string netId;
    std::string route;  // host:port
};

nlohmann::json CollectLive(const LinkAddress& address, bool withDirectReads);

}  // namespace OrvTool::Serve
