#pragma once

// The two ways the link keeps its status snapshot: a test that must hold in both runs once
// polling and once by push (INSTANTIATE_TEST_SUITE_P(..., kStatusModes, StatusModeName)).

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "orvmotion/StatusPush.h"
#include "support/ControllerFixture.h"

namespace Orvane::Motion {

// How gtest shows a case's mode.
inline void PrintTo(StatusMode mode, std::ostream* out) {
    *out << ToString(mode);
}

}  // namespace Orvane::Motion

namespace OrvTest {

inline const auto kStatusModes =
    ::testing::Values(Orvane::Motion::StatusMode::Polling, Orvane::Motion::StatusMode::Push);

inline std::string StatusModeName(
    const ::testing::TestParamInfo<Orvane::Motion::StatusMode>& info) {
    return Orvane::Motion::ToString(info.param);
}

// Puts the connected link into `mode`; for push, true once the first sample arrived.
inline bool UseStatusMode(Orvane::Motion::StatusMode mode) {
    using Orvane::Motion::StatusMode;
    if (mode == StatusMode::Polling) return true;
    Orvane::Motion::EnableStatusPush();
    return WaitUntil([] { return Orvane::Motion::GetStatusPushState().mode == StatusMode::Push; });
}

}  // namespace OrvTest
