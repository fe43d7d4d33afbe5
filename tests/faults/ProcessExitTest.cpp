// A process that ends while the link is busy: while the supervisor is in the middle of a
// connection attempt, and while a command is being written. It must neither crash nor hang.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "faults/FaultSupport.h"

namespace OrvFault {
namespace {

// The exit helper as a child process, run in a fresh directory, talked to over pipes.
class Helper {
  public:
    Helper(std::uint16_t port, const std::filesystem::path& directory) {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe");
        const std::string portText = std::to_string(port);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(toChild[0], STDIN_FILENO);
            dup2(fromChild[1], STDOUT_FILENO);
            close(toChild[1]);
            close(fromChild[0]);
            if (chdir(directory.c_str()) != 0) _exit(126);
            execl(ORVMOTION_EXIT_HELPER, ORVMOTION_EXIT_HELPER, portText.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        input_ = toChild[1];
        output_ = fromChild[0];
    }

    ~Helper() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(input_);
        close(output_);
    }

    void Send(const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // The next line the helper writes, or "" when none comes within `limit`.
    std::string ReadLine(std::chrono::milliseconds limit = 10s) {
        std::string line;
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            pollfd ready{output_, POLLIN, 0};
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (poll(&ready, 1, static_cast<int>(std::max<long long>(left.count(), 1))) <= 0) {
                continue;
            }
            char c = 0;
            if (read(output_, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return "";
    }

    // Waits for the helper to end; nullopt when it is still running after `limit`.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            int status = 0;
            const pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                status_ = status;
                return status;
            }
            std::this_thread::sleep_for(5ms);
        }
        return std::nullopt;
    }

  private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::optional<int> status_;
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

    static void ExpectCleanExit(std::optional<int> status) {
        ASSERT_TRUE(status.has_value()) << "the process hangs at exit";
        EXPECT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        if (WIFEXITED(*status)) {
            EXPECT_EQ(WEXITSTATUS(*status), 0);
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
