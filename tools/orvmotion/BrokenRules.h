#pragma once

// Broken parameter rules as the tool shows them: indented lines for text, an array for JSON.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "EnumNames.h"
#include "Printable.h"
#include "orvmotion/ParameterRules.h"

namespace OrvTool {

using Orvane::Motion::ParameterRules::BrokenRule;

// One "  - member = value: must be ..." line per rule, each made printable, the lines joined
// by line ends.
std::string BrokenRulesText(const std::vector<BrokenRule>& broken);

// [{"structure", "member", "value", "allowed", "condition"(when set), "text"}, ...]
nlohmann::json BrokenRulesJson(const std::vector<BrokenRule>& broken);

// As RequireNoError, naming each broken rule in the message and, as "brokenRules", in the
// JSON error document.
template <class Code>
void RequireAccepted(Code code, const std::string& what, const std::vector<BrokenRule>& broken) {
    try {
        RequireNoError(code, what);
    } catch (ToolError& refusal) {
        if (broken.empty()) throw;
        throw ToolError(refusal.Status(), refusal.Name(),
                        Printable(refusal.what()) + ", because:\n" + BrokenRulesText(broken))
            .WithDetails(nlohmann::json{{"brokenRules", BrokenRulesJson(broken)}}.dump())
            .EscapedItself();
    }
}

// As above for the set of `parameter` (and `center`): the rules are explained only when the
// set refused them (InvalidParameterError, 3, for every class).
template <class Code, class Parameter, class Center>
void RequireAccepted(Code code, const std::string& what, const Parameter& parameter,
                     const std::optional<Center>& center) {
    if (static_cast<int>(code) != 3) return RequireNoError(code, what);
    RequireAccepted(
        code, what,
        Orvane::Motion::ParameterRules::Explain(parameter, center ? &*center : nullptr));
}

}  // namespace OrvTool
