#pragma once

// The names this machine answers to: its host name and the IPv4 address of each interface
// that is up. What a browser may put in Host when the server listens on all interfaces.

#include <string>
#include <vector>

namespace OrvTool::Serve {

std::vector<std::string> LocalNames();

}  // namespace OrvTool::Serve
