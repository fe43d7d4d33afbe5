#pragma once

// What an action of the tool did, for every front end: the library's answer by name, one line
// for people, and the JSON document the command line prints. The web API answers with the
// result and the message.

#include <nlohmann/json.hpp>
#include <string>

namespace OrvTool::Actions {

struct ActionResult {
    std::string result;       // e.g. "NoError", "NotReadyError"
    std::string message;      // e.g. "axis 1: servo on"
    nlohmann::json document;  // e.g. {"command": "servo", "axis": 1, "servo": true, ...}
};

}  // namespace OrvTool::Actions
