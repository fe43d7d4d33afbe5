// The direct target-position reads of the three classes: one checked read of the whole
// array (name with its NUL, element size times the controller's axis count), ADS failures
// raised as AdsException, and numbers the connected controller has no element for refused
// before any traffic.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "link/AdsException.h"
#include "motion/MotionFixture.h"
#include "orvmotion/Axis2D.h"
#include "orvmotion/Axis3D.h"
#include "orvmotion/AxisComponents.h"

namespace {

using Orvane::Motion::Axis2D;
using Orvane::Motion::Axis3D;
using Orvane::Motion::AxisComponents;
using Orvane::Sim::JournalEntry;

constexpr std::uint32_t kSymbolNotFound = 0x710;

struct TargetRead {
    const char* symbol;
    std::uint32_t elementBytes;
    std::function<void()> read;
};

class TargetPositionTest : public OrvTest::StaticController {
  protected:
    // Length of each journal entry of `kind` for `symbol`.
    std::vector<std::uint32_t> Lengths(JournalEntry::Kind kind, const std::string& symbol) {
        std::vector<std::uint32_t> lengths;
        for (const auto& entry : Controller().Journal()) {
            if (entry.kind == kind && entry.symbol == symbol) lengths.push_back(entry.length);
        }
        return lengths;
    }
};

TEST_F(TargetPositionTest, EachReadTakesTheWholeArrayAndRaisesAdsErrors) {
    AxisComponents axis(3);
    Axis2D group(1, 2);
    Axis3D stage(4, 5, 6);
    const std::vector<TargetRead> reads = {
        {"Main.machine.axisComponentsTargetPosition", 8, [&] { axis.GetTargetPosition(); }},
        {"Main.machine.axis2DTargetPosition", 16, [&] { group.GetTargetPosition(); }},
        {"Main.machine.mAxis3DTargetPosition", 24, [&] { stage.GetTargetPosition(); }},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.symbol);
        Controller().ClearJournal();
        r.read();
        const auto nameBytes = static_cast<std::uint32_t>(std::strlen(r.symbol) + 1);
        EXPECT_EQ(Lengths(JournalEntry::Kind::HandleRequest, r.symbol),
                  std::vector<std::uint32_t>{nameBytes});
        EXPECT_EQ(Lengths(JournalEntry::Kind::Read, r.symbol),
                  std::vector<std::uint32_t>{12 * r.elementBytes});

        Controller().FailSymbol(r.symbol, kSymbolNotFound);
        try {
            r.read();
            ADD_FAILURE() << "no exception";
        } catch (const AdsException& e) {
            EXPECT_STREQ(e.what(), "AdsError : ");
            EXPECT_EQ(e.GetAdsErrorCode(), static_cast<std::int32_t>(kSymbolNotFound));
        }
        Controller().ClearSymbolFailures();
    }
    // The link's lock was released on the failure path: the next read goes through.
    EXPECT_EQ(axis.GetTargetPosition(), 0.0);
}

// Groups and stages numbered before the first connection (against the default count of 12)
// beyond the axis count of the controller that then connects: no element is read outside
// the snapshot or the target arrays.
class GroupsBeyondTheControllerTest : public OrvTest::StaticController {
  protected:
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        StaticController::Configure(config);
        config.axes = 4;
    }
    bool ConnectOnSetUp() const override { return false; }
};

TEST_F(GroupsBeyondTheControllerTest, TheirTargetsRaiseAndTheirStatesReadServoOff) {
    std::vector<Axis2D> groups;
    std::vector<Axis3D> stages;
    for (int i = 0; i < 5; ++i) {
        groups.emplace_back(1, 2);
        stages.emplace_back(1, 2, 3);
    }
    Orvane::Motion::System::GetInstance().SetAddress(NetId());
    ASSERT_TRUE(
        OrvTest::WaitUntil([] { return Orvane::Motion::System::GetInstance().IsConnected(); }));
    Change([](Orvane::Sim::ControllerState& s) {
        s.axis2DTargets[3] = {4.5, -4.5};
        s.axis3DTargets[3] = {1.0, 2.0, 3.0};
        s.axes[3].axis2DCodeOverride = 3;
    });

    EXPECT_EQ(groups[3].GetTargetPosition().x, 4.5);
    EXPECT_EQ(stages[3].GetTargetPosition().z, 3.0);
    EXPECT_EQ(groups[3].GetStatus(), Axis2D::StoppedMarked);

    Controller().ClearJournal();
    const std::vector<std::pair<const char*, std::function<void()>>> targets = {
        {"group target", [&] { groups[4].GetTargetPosition(); }},
        {"stage target", [&] { stages[4].GetTargetPosition(); }},
    };
    for (const auto& [name, call] : targets) {
        SCOPED_TRACE(name);
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Exception : argument out of range");
        }
    }
    EXPECT_EQ(Controller().ReadCount("Main.machine.axis2DTargetPosition"), 0u);
    EXPECT_EQ(Controller().ReadCount("Main.machine.mAxis3DTargetPosition"), 0u);
    // The snapshot has no code for group or stage 5: documented as servo off, not ready.
    EXPECT_EQ(groups[4].GetStatus(), Axis2D::ServoOff);
    EXPECT_EQ(groups[4].GetErrorCode(), Axis2D::NotReadyError);
    EXPECT_EQ(stages[4].GetStatus(), Axis3D::ServoOff);
    EXPECT_EQ(stages[4].GetErrorCode(), Axis3D::NotReadyError);
}

}  // namespace
