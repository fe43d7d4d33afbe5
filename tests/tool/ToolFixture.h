#pragma once

// A virtual controller on a free loopback port and the tool run against it as a child
// process. The test process's own link stays unconnected unless a test connects it (to
// compare what the tool wrote with what the library reads).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ControllerFixture.h"
#include "tool/ToolRunner.h"

namespace OrvTest {

class ToolFixture : public ControllerFixture {
  protected:
    bool ConnectOnSetUp() const override { return false; }

    // --net-id and --route of the test's controller.
    std::vector<std::string> Address() {
        return {"--net-id", "127.0.0.1.1.1", "--route",
                "127.0.0.1:" + std::to_string(Controller().Port())};
    }

    ToolResult Tool(std::vector<std::string> arguments) {
        std::vector<std::string> all = Address();
        all.insert(all.end(), arguments.begin(), arguments.end());
        return RunProgram(ORVMOTION_TOOL_PATH, all);
    }

    // Connects this process's link too.
    void ConnectHere() {
        Orvane::Motion::System::GetInstance().SetAddress(NetId());
        ASSERT_TRUE(WaitUntil([] { return Orvane::Motion::System::GetInstance().IsConnected(); }));
    }
};

inline bool HasControlCharacters(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 0x20 && c != '\n' && c != '\t') return true;
    }
    return false;
}

}  // namespace OrvTest
