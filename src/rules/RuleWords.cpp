#include "rules/RuleWords.h"

#include <charconv>
#include <cmath>
#include <string>

#include "rules/FieldRule.h"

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

std::string Choices(std::span<const std::int32_t> choices) {
    std::string text = "one of ";
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i != 0) text += ", ";
        text += std::to_string(choices[i]);
    }
    return text;
}

// `high` is the upper bound as the words give it: a number, or a count by name.
std::string Allowed(const FieldRule& rule, const std::string& high) {
    switch (rule.relation) {
        case Relation::Range:
            return "from " + Number(rule.low, rule.integral) + " to " + high;
        case Relation::Above:
            return "above " + Number(rule.low, false);
        case Relation::AtLeast:
            return Number(rule.low, false) + " or more";
        case Relation::AtMost:
            return "at most " + high;
        case Relation::OneOf:
            return Choices(rule.choices);
        case Relation::Differs:
            break;
    }
    return {};
}

std::string Allowed(const BrokenRule& rule, const Spelling& spelling) {
    if (rule.relation == Relation::Differs) {
        return "different from " + MemberName(rule.other, spelling) + ", which is also " +
               Number(rule.value, true);
    }
    const FieldRule asRule{rule.relation, rule.low,   rule.high,
                           rule.integral, rule.bound, rule.choices};
    const bool countBound = rule.relation == Relation::AtMost || rule.integral;
    return Allowed(asRule, countBound ? Bound(rule.high, rule.bound) : Number(rule.high, false));
}

}  // namespace

std::string InWords(const FieldRule& rule) {
    std::string text =
        Allowed(rule, rule.bound ? std::string(rule.bound) : Number(rule.high, rule.integral));
    if (rule.condition) text += std::string(" (while ") + rule.condition + ")";
    return text;
}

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
