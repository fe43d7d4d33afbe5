#include "rules/RuleSink.h"

#include <algorithm>

#include "rules/FieldRule.h"

namespace Orvane::Motion::Rules {

// The count rises even when the rule itself is not stored, because Holds and Done read the count
// and not the list. The false returned here becomes the result of the failed check.
bool RuleSink::Report(BrokenRule rule) {
    ++brokenCount_;
    rule.condition = condition_;
    if (keepAll_) broken_.push_back(rule);
    return false;
}

namespace {

BrokenRule Failed(FieldRef field, double value, bool integral, Relation relation) {
    BrokenRule rule;
    rule.field = field;
    rule.value = value;
    rule.integral = integral;
    rule.relation = relation;
    return rule;
}

}  // namespace

bool RuleSink::Range(FieldRef field, double value, double low, double high, bool integral,
                     const char* bound) {
    // Written as what must hold, so a NaN fails both comparisons and is reported; testing for
    // value < low or value > high would let it through.
    if (value >= low && value <= high) return true;
    BrokenRule rule = Failed(field, value, integral, Relation::Range);
    rule.low = low;
    rule.high = high;
    rule.bound = bound;
    return Report(rule);
}

bool RuleSink::Above(FieldRef field, double value, double low) {
    if (value > low) return true;
    BrokenRule rule = Failed(field, value, false, Relation::Above);
    rule.low = low;
    return Report(rule);
}

bool RuleSink::AtLeast(FieldRef field, double value, double low) {
    if (value >= low) return true;
    BrokenRule rule = Failed(field, value, false, Relation::AtLeast);
    rule.low = low;
    return Report(rule);
}

bool RuleSink::AtMost(FieldRef field, double value, double high, const char* bound) {
    if (value <= high) return true;
    BrokenRule rule = Failed(field, value, true, Relation::AtMost);
    rule.high = high;
    rule.bound = bound;
    return Report(rule);
}

bool RuleSink::OneOf(FieldRef field, std::int32_t value, std::span<const std::int32_t> choices) {
    if (std::find(choices.begin(), choices.end(), value) != choices.end()) return true;
    BrokenRule rule = Failed(field, value, true, Relation::OneOf);
    rule.choices = choices;
    return Report(rule);
}

bool RuleSink::Differs(FieldRef field, double value, FieldRef other, double otherValue) {
    if (value != otherValue) return true;
    BrokenRule rule = Failed(field, value, true, Relation::Differs);
    rule.other = other;
    return Report(rule);
}

bool RuleSink::Check(FieldRef field, double value, const FieldRule& rule, double count) {
    const char* outer = condition_;
    if (rule.condition) condition_ = rule.condition;
    const double high = rule.bound ? count : rule.high;
    bool held = true;
    switch (rule.relation) {
        case Relation::Range:
            held = Range(field, value, rule.low, high, rule.integral, rule.bound);
            break;
        case Relation::Above:
            held = Above(field, value, rule.low);
            break;
        case Relation::AtLeast:
            held = AtLeast(field, value, rule.low);
            break;
        case Relation::AtMost:
            held = AtMost(field, value, high, rule.bound);
            break;
        case Relation::OneOf:
            held = OneOf(field, static_cast<std::int32_t>(value), rule.choices);
            break;
        case Relation::Differs:  // a rule between two members has no one-member form
            break;
    }
    condition_ = outer;
    return held;
}

void RotationCenterRules(RuleSink& sink, const std::array<std::uint32_t, 3>& stageAxisID,
                         const std::array<std::uint32_t, 3>& subStageAxisID,
                         std::uint32_t axisCount) {
    const auto stage = [](int k) { return FieldRef{"stageAxisID", FieldKind::CenterAxis, k}; };
    const auto sub = [](int k) { return FieldRef{"subStageAxisID", FieldKind::CenterAxis, k}; };
    for (int k = 0; k < 3 && !sink.Done(); ++k) {
        sink.Check(stage(k), stageAxisID[k], kStageAxis, axisCount);
        sink.Check(sub(k), subStageAxisID[k], kSubStageAxis, axisCount);
        for (int other = 0; other < k; ++other) {
            sink.Differs(stage(k), stageAxisID[k], stage(other), stageAxisID[other]);
        }
    }
    for (int k = 0; k < 3 && !sink.Done(); ++k) {
        if (subStageAxisID[k] == 0) continue;
        for (int other = 0; other < 3; ++other) {
            sink.Differs(sub(k), subStageAxisID[k], stage(other), stageAxisID[other]);
            if (other < k)
                sink.Differs(sub(k), subStageAxisID[k], sub(other), subStageAxisID[other]);
        }
    }
}

}  // namespace Orvane::Motion::Rules
