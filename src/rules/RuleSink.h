#pragma once

// The parameter rules are written once, as calls on a RuleSink. The checks run them with a
// sink that stops at the first broken rule; the explanations run them with one that keeps
// every broken rule for the words of ParameterRules.h. So both uses read one table.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Orvane::Motion::Rules {

// How the parameter structure spells a block field: a per-axis field takes the suffix X, Y
// or Z, a per-channel field 1 or 2 where the structure has two channels, a rotation-centre
// field the number 1 to 3 of its element.
enum class FieldKind { Scalar, PerAxis, PerChannel, AxisNumber, CenterAxis };

struct FieldRef {
    const char* stem;
    FieldKind kind = FieldKind::Scalar;
    int element = 0;
};

// What a broken rule required of the value.
enum class Relation {
    Range,    // low to high
    Above,    // > low
    AtLeast,  // >= low
    AtMost,   // <= high
    OneOf,    // one of `choices`
    Differs,  // != the value of `other`
};

struct BrokenRule {
    FieldRef field;
    double value = 0.0;
    bool integral = true;
    Relation relation = Relation::Range;
    double low = 0.0;
    double high = 0.0;
    const char* bound = nullptr;  // what `high` is, e.g. "the axis count"
    std::span<const std::int32_t> choices;
    FieldRef other{};
    const char* condition = nullptr;  // when the rule applies, e.g. "Tx axis in use"
};

struct FieldRule;

class RuleSink {
  public:
    // `keepAll` false: the first broken rule ends the run.
    explicit RuleSink(bool keepAll) : keepAll_(keepAll) {}

    bool Holds() const { return brokenCount_ == 0; }
    // True once a verdict-only run has its answer: no further rule need be tested.
    bool Done() const { return !keepAll_ && brokenCount_ != 0; }
    const std::vector<BrokenRule>& Broken() const { return broken_; }

    // Each returns whether the rule held. NaN breaks every floating-point rule.
    bool Range(FieldRef field, double value, double low, double high, bool integral = false,
               const char* bound = nullptr);
    bool Above(FieldRef field, double value, double low = 0.0);
    bool AtLeast(FieldRef field, double value, double low = 0.0);
    bool AtMost(FieldRef field, double value, double high, const char* bound = nullptr);
    bool OneOf(FieldRef field, std::int32_t value, std::span<const std::int32_t> choices);
    bool Differs(FieldRef field, double value, FieldRef other, double otherValue);
    // The one-member rule `rule`, with `count` for its bound when it has one.
    bool Check(FieldRef field, double value, const FieldRule& rule, double count = 0.0);

  private:
    bool Report(BrokenRule rule);

    bool keepAll_;
    std::size_t brokenCount_ = 0;
    const char* condition_ = nullptr;
    std::vector<BrokenRule> broken_;
};

// The rotation-centre rule: the three stage axes 1 to `axisCount` and pairwise different;
// each sub-stage axis at most `axisCount`, and a non-zero one different from every stage
// axis and from the other sub-stage axes (zeros may repeat).
void RotationCenterRules(RuleSink& sink, const std::array<std::uint32_t, 3>& stageAxisID,
                         const std::array<std::uint32_t, 3>& subStageAxisID,
                         std::uint32_t axisCount);

}  // namespace Orvane::Motion::Rules
