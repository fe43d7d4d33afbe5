/*
 * Turns a list of broken rules into text lines or a JSON array; both take their sentence from the
 * same Describe call, so the wordings agree.
 */
#include "BrokenRules.h"

namespace OrvTool {

std::string BrokenRulesText(const std::vector<BrokenRule>& broken) {
    std::string text;
    for (const BrokenRule& rule : broken) {
        // The line end goes before every line but the first: two rules give one line end, no rules
        // an empty string.
        if (!text.empty()) text += '\n';
        text += "  - " + Printable(Orvane::Motion::ParameterRules::Describe(rule));
    }
    return text;
}

nlohmann::json BrokenRulesJson(const std::vector<BrokenRule>& broken) {
    nlohmann::json list = nlohmann::json::array();
    for (const BrokenRule& rule : broken) {
        nlohmann::json entry{{"structure", rule.structure},
                             {"member", rule.member},
                             {"value", rule.value},
                             {"allowed", rule.allowed}};
        if (!rule.condition.empty()) entry["condition"] = rule.condition;
        // Unlike the text form this skips Printable, as JSON output escapes control characters
        // itself.
        entry["text"] = Orvane::Motion::ParameterRules::Describe(rule);
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace OrvTool
