// Choosing the transport: without the router's DLL the native transport carries the link, and
// the choice is taken for good when the first port opens.

#include <gtest/gtest.h>

#include "ads/AdsApi.h"
#include "orvmotion/AdsRouter.h"
#include "support/ControllerFixture.h"

#ifndef ORVMOTION_STAND_IN_ROUTER
#error "ORVMOTION_STAND_IN_ROUTER names a router DLL (the stand-in where one is built)"
#endif

namespace {

using namespace Orvane::Motion;

class RouterChoiceTest : public OrvTest::ControllerFixture {
  protected:
    bool ConnectOnSetUp() const override { return false; }
};

TEST_F(RouterChoiceTest, WithoutTheRouterLibraryTheNativeTransportCarriesTheLink) {
    EXPECT_FALSE(Ads::UseRouter("orvmotion-no-such-router.dll"));
    EXPECT_FALSE(Ads::UseRouter(""));
    EXPECT_FALSE(Ads::RouterInUse());
    System::GetInstance().SetAddress(NetId());
    ASSERT_TRUE(OrvTest::WaitUntil([] { return System::GetInstance().IsConnected(); }));
    EXPECT_GT(Controller().ReadCount("Main.machine.systemInfo"), 0u);
    EXPECT_FALSE(Ads::RouterInUse());
}

TEST_F(RouterChoiceTest, TheChoiceIsTakenWhenTheFirstPortOpens) {
    const long port = AdsPortOpenEx();
    ASSERT_NE(port, 0);
    EXPECT_FALSE(Ads::UseRouter(ORVMOTION_STAND_IN_ROUTER));
    EXPECT_FALSE(Ads::RouterInUse());
    EXPECT_EQ(AdsPortCloseEx(port), 0);
}

}  // namespace
