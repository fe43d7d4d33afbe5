#pragma once

// The page's controls as JSON requests: each names its action ("servo", "move",
// "align/start", ...) and carries a JSON object. Every value is checked as the tool checks
// its arguments (type, finite numbers, unit and axis numbers against the controller's
// counts, parameter keys against the parameter tables) before anything is sent; a refused
// check raises the tool's ToolError and sends nothing.

#include <nlohmann/json.hpp>
#include <string>

#include "Tool.h"

namespace OrvTool::Serve {

// Runs `action` with `body` on the connected controller; returns {"result": NAME,
// "message": TEXT}. Raises ToolError: usage errors (400), refusals (409), no connection (503).
nlohmann::json RunControl(const std::string& action, const nlohmann::json& body, Tool& tool);

// The actions RunControl knows.
bool IsControlAction(const std::string& action);

// What the page's search forms are made of: for every run (the six searches, angle
// adjustment, profile scan) its parameter keys in order, with type and default.
nlohmann::json RunForms();

// HTTP status for a ToolError's exit status.
int HttpStatusOf(int exitStatus);

}  // namespace OrvTool::Serve
