#pragma once

// The rule of one parameter member on its own: what its value must be whatever the other
// members hold. The checks apply it (RuleSink::Check) and the field tables print it, so a
// bound is written once. Rules between members (differs from, the rotation centre) stay
// in the rule code of each feature.

#include <cstdint>
#include <span>
#include <string>

#include "rules/RuleSink.h"

namespace Orvane::Motion::Rules {

struct FieldRule {
    Relation relation = Relation::Range;
    double low = 0.0;
    double high = 0.0;
    bool integral = false;
    const char* bound = nullptr;  // the controller count that stands for `high`
    std::span<const std::int32_t> choices{};
    const char* condition = nullptr;  // when the rule applies, e.g. "txAxisID is not 0"
};

// The rule in words, with the bound's name for its number: "from 1 to the axis count",
// "above 0", "one of 1, -1", with " (while ...)" for a conditional rule.
std::string InWords(const FieldRule& rule);

inline constexpr const char* kAxisCount = "the axis count";
inline constexpr const char* kPowerMeterCount = "the power-meter channel count";
inline constexpr const char* kAnalogInputCount = "the analog input count";
inline constexpr const char* kDigitalOutputCount = "the digital output count";

inline constexpr std::int32_t kPowerMeterRanges[] = {-60, -50, -40, -30, -20, -10, 0, 10, 20};
inline constexpr std::int32_t kDirections[] = {1, -1};

constexpr FieldRule AboveZero(const char* condition = nullptr) {
    return {.relation = Relation::Above, .condition = condition};
}
constexpr FieldRule ZeroOrMore(const char* condition = nullptr) {
    return {.relation = Relation::AtLeast, .condition = condition};
}
constexpr FieldRule AtMost(double high, const char* condition = nullptr) {
    return {.relation = Relation::AtMost, .high = high, .integral = true, .condition = condition};
}
constexpr FieldRule AtMostCount(const char* bound) {
    return {.relation = Relation::AtMost, .integral = true, .bound = bound};
}
constexpr FieldRule Between(double low, double high) {
    return {.relation = Relation::Range, .low = low, .high = high};
}
constexpr FieldRule Whole(double low, double high, const char* condition = nullptr) {
    return {.relation = Relation::Range,
            .low = low,
            .high = high,
            .integral = true,
            .condition = condition};
}
constexpr FieldRule OneToCount(const char* bound) {
    return {.relation = Relation::Range, .low = 1, .integral = true, .bound = bound};
}
constexpr FieldRule OneOf(std::span<const std::int32_t> choices) {
    return {.relation = Relation::OneOf, .integral = true, .choices = choices};
}

// Alignment: per axis, per channel and of the whole search.
inline constexpr FieldRule kSubMode = AtMost(2);
inline constexpr FieldRule kSearchAxis = OneToCount(kAxisCount);
inline constexpr FieldRule kAuxiliaryAxis = AtMostCount(kAxisCount);
inline constexpr FieldRule kAngle = Between(-45.0, 45.0);
inline constexpr FieldRule kAxisParamA = AboveZero();
inline constexpr FieldRule kAxisParamB = AboveZero();
inline constexpr FieldRule kAxisParamC = AboveZero();
inline constexpr FieldRule kAxisParamD = AboveZero();
inline constexpr FieldRule kAxisParamE = AtMost(1000);
inline constexpr FieldRule kAxisParamF = Between(0.0, 99.99);
inline constexpr FieldRule kAxisParamG = ZeroOrMore();
inline constexpr FieldRule kSearchParamH = Between(0.0, 99.99);
inline constexpr FieldRule kSearchParamI = ZeroOrMore();
inline constexpr FieldRule kRounds = Whole(1, 99);  // searchParamJ, searchParamK
inline constexpr FieldRule kPowerMeterChannel = OneToCount(kPowerMeterCount);
inline constexpr FieldRule kAnalogChannel = OneToCount(kAnalogInputCount);
inline constexpr FieldRule kPowerMeterRange = OneOf(kPowerMeterRanges);
inline constexpr FieldRule kChannelParamA = Between(0.0, 10.0);
inline constexpr FieldRule kChannelParamB = Between(0.0, 99.99);
inline constexpr FieldRule kRotationAxis = OneToCount(kAxisCount);
inline constexpr FieldRule kRotationParamA = AboveZero();
inline constexpr FieldRule kRotationDirection = OneOf(kDirections);
inline constexpr FieldRule kRotationParamB = AboveZero();
inline constexpr FieldRule kMmfAxis = OneToCount(kAxisCount);
inline constexpr FieldRule kMmfParamA = AboveZero();

// Angle adjustment; the tilt rules hold while their axis is in use.
inline constexpr FieldRule kAdjustAnalogChannel = OneToCount(kAnalogInputCount);
inline constexpr FieldRule kAnalogParam = Between(-5.0, 20.0);
inline constexpr FieldRule kDigitalOutputPort = AtMostCount(kDigitalOutputCount);
inline constexpr FieldRule kZAxis = OneToCount(kAxisCount);
inline constexpr FieldRule kZParamB = AboveZero();
inline constexpr FieldRule kZParamC = AtMost(1000);
inline constexpr FieldRule kZParamE = ZeroOrMore();
inline constexpr FieldRule kTiltAxis = AtMostCount(kAxisCount);

struct TiltRuleSet {
    FieldRule paramA, paramB, paramC, paramE, paramF;
};
constexpr TiltRuleSet TiltRulesWhile(const char* condition) {
    return {AboveZero(condition), AboveZero(condition), AtMost(1000, condition),
            Whole(1, 99, condition), ZeroOrMore(condition)};
}
inline constexpr TiltRuleSet kTxRules = TiltRulesWhile("txAxisID is not 0");
inline constexpr TiltRuleSet kTyRules = TiltRulesWhile("tyAxisID is not 0");
inline constexpr FieldRule kTiltRounds = Whole(1, 99, "txAxisID or tyAxisID is not 0");

// Profile scan.
inline constexpr FieldRule kProfileAxis = AtMostCount(kAxisCount);
inline constexpr FieldRule kProfileChannel1 = OneToCount(kAnalogInputCount);
inline constexpr FieldRule kProfileChannel2 = AtMostCount(kAnalogInputCount);
inline constexpr FieldRule kProfileSpan = ZeroOrMore();     // profileParamA, B, C
inline constexpr FieldRule kProfileStepping = AboveZero();  // profileParamD, E, F

// The rotation centre, besides its axes differing.
inline constexpr FieldRule kStageAxis = OneToCount(kAxisCount);
inline constexpr FieldRule kSubStageAxis = AtMostCount(kAxisCount);

}  // namespace Orvane::Motion::Rules
