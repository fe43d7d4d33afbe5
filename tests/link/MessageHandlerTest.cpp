// The message handler takes the printed refusals and the error-log lines, standard output
// then stays quiet, and clearing it prints again.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "orvmotion/IO.h"
#include "orvmotion/Messages.h"
#include "orvmotion/System.h"
#include "support/ControllerFixture.h"

namespace {

using Orvane::Motion::IO;
using Orvane::Motion::MessageKind;
using Orvane::Motion::SetMessageHandler;

// Gathers what the message handler receives. The lock lets the handler add from another thread
// while the test polls Get, which returns a copy so that the caller can walk the list without
// holding the lock.
class Collected {
  public:
    void Add(MessageKind kind, std::string_view text) {
        std::lock_guard lock(mutex_);
        // The text is copied because a string_view need not stay valid after the handler returns.
        messages_.emplace_back(kind, std::string(text));
    }
    std::vector<std::pair<MessageKind, std::string>> Get() {
        std::lock_guard lock(mutex_);
        return messages_;
    }

  private:
    std::mutex mutex_;
    std::vector<std::pair<MessageKind, std::string>> messages_;
};

class MessageHandlerTest : public OrvTest::ControllerFixture {
  protected:
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        ControllerFixture::Configure(config);
        config.versionText = "1.2.9";  // below the I/O's version: every I/O call refuses
    }
    void TearDown() override {
        // Cleared before the controller is torn down: the handler refers to a Collected that was
        // local to the test body and no longer exists at this point.
        SetMessageHandler({});
        ControllerFixture::TearDown();
    }
};

TEST_F(MessageHandlerTest, TakesPrintedRefusalsInsteadOfStandardOutput) {
    Collected collected;
    SetMessageHandler([&](MessageKind kind, std::string_view text) { collected.Add(kind, text); });
    testing::internal::CaptureStdout();
    // The handler replaces the printing, not the exception: the refusal still throws.
    EXPECT_THROW(IO().SetPortState(1, true), std::runtime_error);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const auto messages = collected.Get();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, MessageKind::Printed);
    EXPECT_EQ(messages[0].second, "System Ver.1.2.9 does not support this method.");

    SetMessageHandler({});
    testing::internal::CaptureStdout();
    EXPECT_THROW(IO().SetPortState(1, true), std::runtime_error);
    const std::string printed = testing::internal::GetCapturedStdout();
    // Compares the first line only. Without a newline, find gives npos and substr takes the whole
    // text.
    EXPECT_EQ(printed.substr(0, printed.find('\n')),
              "System Ver.1.2.9 does not support this method.");
    // Still one message, so the second refusal did not reach the cleared handler.
    EXPECT_EQ(collected.Get().size(), 1u);
}

TEST_F(MessageHandlerTest, TakesTheErrorLogLines) {
    Collected collected;
    SetMessageHandler([&](MessageKind kind, std::string_view text) { collected.Add(kind, text); });
    Controller().GoOffline();
    // The handler gets the log text without the time stamp that the file's lines carry, so a plain
    // comparison is enough. The search goes through the whole list because other messages may come
    // first.
    EXPECT_TRUE(OrvTest::WaitUntil(
        [&] {
            for (const auto& [kind, text] : collected.Get()) {
                if (kind == MessageKind::Logged && text == "Connection lost.") return true;
            }
            return false;
        },
        std::chrono::seconds(20)));
}

}  // namespace
