/*
 * Turns the broken rules kept by a RuleSink into text. InWords makes one entry per rule, with the
 * member's name as the explained structure spells it, the value found, what was allowed and the
 * condition, if there is one. Describe then joins such an entry into a single sentence. The words
 * are taken from the rule's own limits, so they follow the values the check really used.
 */
#include "rules/RuleWords.h"

#include <charconv>
#include <cmath>
#include <string>

namespace Orvane::Motion::Rules {
namespace {

std::string Number(double value, bool integral) {
    // NaN has to leave first, since converting it to an integer below would be undefined
    // behaviour.
    if (std::isnan(value)) return "NaN";
    if (integral) return std::to_string(static_cast<long long>(value));
    char text[32];
    // Without a format or precision, to_chars gives the shortest text that reads back as the same
    // double, so 0.05 stays 0.05; 32 characters are enough for that form.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string MemberName(const FieldRef& field, const Spelling& spelling) {
    // A std::string is needed here: adding a character such as 'X' to the bare const char* would
    // move the pointer instead of appending.
    const std::string stem = field.stem;
    switch (field.kind) {
        case FieldKind::Scalar:
            return stem;
        case FieldKind::PerAxis:
            return spelling.oneAxis ? stem : stem + "XYZ"[field.element];
        case FieldKind::AxisNumber:
            // The stem is used only for a single axis; otherwise the name is built from the
            // element, so element 1 gives yAxisID.
            return spelling.oneAxis ? stem : std::string(1, "xyz"[field.element]) + "AxisID";
        case FieldKind::PerChannel:
            return spelling.twoChannels ? stem + std::to_string(field.element + 1) : stem;
        case FieldKind::CenterAxis:
            return stem + std::to_string(field.element + 1);
    }
    return stem;
}

std::string Bound(double high, const char* bound) {
    std::string text = Number(high, true);
    if (bound) text += std::string(" (") + bound + ")";
    return text;
}

std::string Allowed(const BrokenRule& rule, const Spelling& spelling) {
    switch (rule.relation) {
        case Relation::Range:
            return "from " + Number(rule.low, rule.integral) + " to " +
                   (rule.integral ? Bound(rule.high, rule.bound) : Number(rule.high, false));
        case Relation::Above:
            return "above " + Number(rule.low, false);
        case Relation::AtLeast:
            return Number(rule.low, false) + " or more";
        case Relation::AtMost:
            return "at most " + Bound(rule.high, rule.bound);
        case Relation::OneOf: {
            std::string text = "one of ";
            for (std::size_t i = 0; i < rule.choices.size(); ++i) {
                if (i != 0) text += ", ";
                text += std::to_string(rule.choices[i]);
            }
            return text;
        }
        case Relation::Differs:
            // The rule broke because both values were equal, so the rule's own value serves as the
            // other member's too.
            return "different from " + MemberName(rule.other, spelling) + ", which is also " +
                   Number(rule.value, true);
    }
    return {};
}

}  // namespace

std::vector<ParameterRules::BrokenRule> InWords(const std::vector<BrokenRule>& broken,
                                                const Spelling& spelling) {
    std::vector<ParameterRules::BrokenRule> words;
    words.reserve(broken.size());
    for (const BrokenRule& rule : broken) {
        const bool center = rule.field.kind == FieldKind::CenterAxis;
        words.push_back({center ? "RotationCenter" : spelling.structure,
                         MemberName(rule.field, spelling), Number(rule.value, rule.integral),
                         Allowed(rule, spelling), rule.condition ? rule.condition : ""});
    }
    return words;
}

}  // namespace Orvane::Motion::Rules

namespace Orvane::Motion::ParameterRules {

std::string Describe(const BrokenRule& rule) {
    // For stage axes 1, 1, 2 the result reads "RotationCenter.stageAxisID2 = 1: must be different
    // from stageAxisID1, which is also 1".
    std::string text = rule.structure == "RotationCenter" ? "RotationCenter." : "";
    text += rule.member + " = " + rule.value + ": must be " + rule.allowed;
    if (!rule.condition.empty()) text += " (while " + rule.condition + ")";
    return text;
}

}  // namespace Orvane::Motion::ParameterRules
