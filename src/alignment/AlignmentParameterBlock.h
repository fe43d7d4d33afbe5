#pragma once

// The one internal form of every search's parameters: a plain copyable value that the
// rules check, the store keeps and the command record carries. Arrays per axis are indexed
// 0, 1, 2 for the search's X, Y, Z; per channel 0, 1 for signal channels 1 and 2.

#include <array>
#include <cstdint>

#include "orvmotion/Alignment.h"

namespace Orvane::Motion {

enum class AlignmentMode : std::int32_t {
    Single = 0,
    Flat = 1,
    Focus = 2,
    TwoChRotation = 3,
    MMFRotation = 4,
    LoopBack = 5,
};

enum class AlignmentCommand : std::uint16_t {
    StartSingle = 1,
    StartFlat = 2,
    StartFocus = 3,
    StartTwoChRotation = 4,
    StartMMFRotation = 5,
    Stop = 6,
    SetSingle = 7,
    SetFlat = 8,
    SetFocus = 9,
    SetTwoChRotation = 10,
    SetMMFRotation = 11,
    StartLoopBack = 12,
    SetLoopBack = 13,
};

struct AlignmentParameterBlock {
    std::int32_t mode = 0;
    std::uint32_t subMode = 0;
    std::array<std::uint32_t, 3> axisID{0, 0, 0};
    std::uint32_t auxiliaryAxisID = 0;
    std::array<double, 3> angle{0.0, 0.0, 0.0};  // the Z element is never sent
    std::uint32_t rotationAxisID = 4;
    double rotationParamA = 1.0;
    std::int32_t rotationDirection = 1;
    double rotationParamB = 875.0;
    std::uint32_t mmfAxisID = 5;
    double mmfParamA = 500.0;
    double mmfParamB = 1000.0;
    std::array<std::uint32_t, 2> powerMeterChannel{1, 2};
    std::array<std::uint32_t, 2> analogChannel{1, 2};
    bool optionFlagA = false;
    bool optionFlagB = false;
    std::array<std::int32_t, 2> powerMeterRange{-20, -20};
    std::array<double, 2> channelParamA{0.1, 0.1};
    std::array<double, 2> channelParamB{25.0, 25.0};
    double searchParamH = 25.0;
    std::array<double, 3> axisParamA{500.0, 500.0, 500.0};
    std::array<double, 3> axisParamB{5.0, 5.0, 5.0};
    double searchParamI = 0.0;
    std::array<double, 3> axisParamC{500.0, 500.0, 500.0};
    std::array<double, 3> axisParamD{25.0, 25.0, 25.0};
    std::array<std::uint32_t, 3> axisParamE{50, 50, 50};
    std::array<double, 3> axisParamF{0.0, 0.0, 0.0};
    std::array<double, 3> axisParamG{0.5, 0.5, 0.5};
    std::uint32_t searchParamJ = 2;
    std::uint32_t searchParamK = 10;
    bool rotationCenterEnabled = false;
    std::array<std::uint32_t, 3> stageAxisID{0, 0, 0};
    std::array<std::uint32_t, 3> subStageAxisID{0, 0, 0};
    std::array<double, 3> rotationCenter{0.0, 0.0, 0.0};
};

AlignmentParameterBlock MakeDefaultParameterBlock();

// Default block with every member of the structure copied unchanged into its field;
// `mode` and the rotation centre are the caller's.
AlignmentParameterBlock MakeParameterBlock(const Alignment::SingleParameter& parameter);
AlignmentParameterBlock MakeParameterBlock(const Alignment::FlatParameter& parameter);
AlignmentParameterBlock MakeParameterBlock(const Alignment::FocusParameter& parameter);
AlignmentParameterBlock MakeParameterBlock(const Alignment::TwoChRotationParameter& parameter);
AlignmentParameterBlock MakeParameterBlock(const Alignment::MMFRotationParameter& parameter);
AlignmentParameterBlock MakeParameterBlock(const Alignment::LoopBackParameter& parameter);

// Copies the centre into the block and marks it enabled.
void ApplyRotationCenter(AlignmentParameterBlock& block, const Alignment::RotationCenter& center);

}  // namespace Orvane::Motion
