// A process that ends while the link is busy: while the supervisor is in the middle of a
// connection attempt, and while a command is being written. It must neither crash nor hang.

#include <optional>

#include "faults/FaultSupport.h"
#include "support/ChildProcess.h"

namespace OrvFault {
namespace {

// The exit helper as a child process, run in a fresh directory, talked to over pipes.
class Helper {
  public:
    Helper(std::uint16_t port, const std::filesystem::path& directory)
        : child_(ORVMOTION_EXIT_HELPER, {std::to_string(port)}, {directory, true}) {}

    void Send(const std::string& line) { ASSERT_TRUE(child_.WriteInput(line + "\n")); }

    // The next line the helper writes, or "" when none comes within `limit`.
    std::string ReadLine(std::chrono::milliseconds limit = 10s) { return child_.ReadLine(limit); }

    // Waits for the helper to end; nullopt when it is still running after `limit`.
    std::optional<OrvTest::ChildExit> WaitForExit(std::chrono::milliseconds limit) {
        return child_.Wait(limit);
    }

  private:
    OrvTest::ChildProcess child_;
};

class ProcessExitTest : public FaultFixture {
  protected:
    bool ConnectOnSetUp() const override { return false; }

    bool JournalHas(const std::string& declared) {
        for (const auto& entry : Controller().Journal()) {
            if (entry.kind == Orvane::Sim::JournalEntry::Kind::HandleRequest &&
                entry.declared == declared) {
                return true;
            }
        }
        return false;
    }

    static void ExpectCleanExit(std::optional<OrvTest::ChildExit> status) {
        ASSERT_TRUE(status.has_value()) << "the process hangs at exit";
        EXPECT_TRUE(status->normal) << "crashed with " << status->code;
        if (status->normal) {
            EXPECT_EQ(status->code, 0);
        }
    }
};

TEST_F(ProcessExitTest, ExitWhileTheSupervisorIsMidAttemptNeitherCrashesNorHangs) {
    Controller().SetStalled(true);  // the attempt waits for its information read
    Helper helper(Controller().Port(), std::filesystem::current_path());
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return JournalHas("Main.machine.systemInfo"); }))
        << "the helper never started a connection attempt";
    const auto asked = Clock::now();
    helper.Send("exit");
    // The attempt's request may run out its 2 s timeout first.
    ExpectCleanExit(helper.WaitForExit(10s));
    Figure("exit_mid_attempt_ms",
           std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count());
}

TEST_F(ProcessExitTest, ExitWhileACommandIsBeingWrittenNeitherCrashesNorHangs) {
    Helper helper(Controller().Port(), std::filesystem::current_path());
    helper.Send("wait-connected");
    ASSERT_EQ(helper.ReadLine(), "connected");
    Controller().ClearJournal();
    Controller().SetAnswerDelay(300ms);  // each step of the write takes a while
    helper.Send("command");
    ASSERT_EQ(helper.ReadLine(), "ok");
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return JournalHas("Main.machine.axisCompCommand"); }))
        << "the command write never started";
    const auto asked = Clock::now();
    helper.Send("exit");
    ExpectCleanExit(helper.WaitForExit(10s));
    Figure("exit_mid_command_ms",
           std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count());
}

}  // namespace
}  // namespace OrvFault
