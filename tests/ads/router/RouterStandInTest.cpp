// The link through the router's DLL, end to end: the stand-in DLL is loaded and its calls found
// by GetProcAddress, and it forwards them to a native transport of its own that reaches the
// virtual controller.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "orvmotion/AdsRouter.h"
#include "orvmotion/AxisComponents.h"
#include "support/ControllerFixture.h"

namespace {

using namespace Orvane::Motion;

template <class Call>
Call Find(HMODULE module, const char* name) {
    const FARPROC found = ::GetProcAddress(module, name);
    Call call = nullptr;
    if (found != nullptr) std::memcpy(&call, &found, sizeof call);
    return call;
}

class RouterStandInTest : public OrvTest::ControllerFixture {
  protected:
    bool ConnectOnSetUp() const override { return false; }
};

TEST_F(RouterStandInTest, TheLinkRunsThroughTheRouterLibrary) {
    const HMODULE standIn = ::LoadLibraryA(ORVMOTION_STAND_IN_ROUTER);
    ASSERT_NE(standIn, nullptr);
    const auto addRoute = Find<void (*)(const unsigned char*, const char*, unsigned short)>(
        standIn, "StandInAddRoute");
    const auto callCount = Find<unsigned long (*)()>(standIn, "StandInCallCount");
    ASSERT_NE(addRoute, nullptr);
    ASSERT_NE(callCount, nullptr);
    addRoute(NetId(), "127.0.0.1", Controller().Port());

    ASSERT_TRUE(Ads::UseRouter(ORVMOTION_STAND_IN_ROUTER));
    EXPECT_TRUE(Ads::RouterInUse());
    System::GetInstance().SetAddress(NetId());
    ASSERT_TRUE(OrvTest::WaitUntil([] { return System::GetInstance().IsConnected(); }));
    EXPECT_GT(Controller().ReadCount("Main.machine.systemInfo"), 0u);
    const unsigned long connected = callCount();
    EXPECT_GE(connected, 3u);  // port, handle, read at least

    AxisComponents axis(1);
    axis.Stop();
    const auto writes = Controller().WritesTo("Main.machine.axisCompCommand");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].bytes.size(), 16u);
    EXPECT_EQ(writes[0].bytes[2], 1);  // axis 1
    EXPECT_GT(callCount(), connected);
    EXPECT_TRUE(Ads::UseRouter(ORVMOTION_STAND_IN_ROUTER));  // chosen already
}

}  // namespace
