// The link over Secure ADS against the moving virtual controller: it connects, reads the
// status, moves an axis, and after a loss reconnects within the usual time with one
// "Connection lost." in its log.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "orvmotion/AdsRoute.h"
#include "orvmotion/AdsSecure.h"
#include "orvmotion/AxisComponents.h"
#include "orvmotion/ErrorLogPath.h"
#include "orvmotion/System.h"
#include "secure/SecureFixture.h"
#include "sim/StandardModels.h"
#include "support/ControllerFixture.h"

namespace OrvTest {
namespace {

namespace Ads = Orvane::Motion::Ads;
using Orvane::Motion::AxisComponents;
using Orvane::Motion::System;

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    // The search resumes one character after each hit, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

TEST(SecureLink, ConnectsMovesAndReconnectsAfterALoss) {
    Pki pki;
    Orvane::Sim::ControllerConfig config;
    config.secureEnabled = true;
    config.pskIdentity = "station";
    config.pskPassword = "Secret-1";
    Orvane::Sim::VirtualController controller(config);
    for (auto& model : Orvane::Sim::MakeStandardModels()) controller.AddModel(std::move(model));
    controller.Start();
    Ads::SecureRoute route;
    route.host = "127.0.0.1";
    route.tcpPort = controller.SecurePort();
    route.pskIdentity = "station";
    // The route reads the password from a file, and it must equal the one in the controller's
    // configuration above.
    route.pskPasswordFile = pki.Secret("password", "Secret-1");
    // Registered under the same net ID that SetAddress gets below, so the route is in place before
    // the link first connects.
    Ads::AddSecureRoute(config.netId.data(), route);
    const fs::path log = pki.Folder() / "error.log";
    // The log lies in the Pki's folder and is deleted with it, which is why the path is cleared
    // again at the end.
    Orvane::Motion::SetErrorLogPath(log.string());

    System& system = System::GetInstance();
    system.SetAddress(config.netId.data());
    ASSERT_TRUE(WaitUntil([&] { return system.IsConnected(); }));
    EXPECT_EQ(system.GetCurrentErrorCode(), System::NoError);

    AxisComponents axis(1);
    ASSERT_EQ(axis.TurnOnServo(), AxisComponents::NoError);
    ASSERT_TRUE(WaitUntil([&] { return axis.IsServoOn(); }));
    ASSERT_EQ(axis.MoveAbsolute(5.0), AxisComponents::NoError);
    // The axis may not have started yet when this first looks, so standing still counts only
    // together with the target position.
    EXPECT_TRUE(WaitUntil([&] { return !axis.IsMoving() && axis.GetActualPosition() == 5.0; }));
    EXPECT_FALSE(controller.WritesTo("Main.machine.axisCompCommand").empty());

    controller.GoOffline();
    // The loss must be noticed before the controller returns; otherwise the next wait could pass
    // on the old connection.
    ASSERT_TRUE(WaitUntil([&] { return !system.IsConnected(); }));
    controller.GoOnline();
    EXPECT_TRUE(WaitUntil([&] { return system.IsConnected(); }, 1500ms));
    EXPECT_TRUE(WaitUntil([&] { return system.GetCurrentErrorCode() == System::NoError; }));
    EXPECT_EQ(axis.GetActualPosition(), 5.0);

    std::ifstream file(log);
    std::stringstream text;
    text << file.rdbuf();
    // Exactly one: failed attempts while the controller was away must not repeat the message.
    EXPECT_EQ(Count(text.str(), "Connection lost."), 1u) << text.str();
    Orvane::Motion::SetErrorLogPath("");
    controller.Stop();
}

}  // namespace
}  // namespace OrvTest
