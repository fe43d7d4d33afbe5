#pragma once

// A program run as a child process for a test, the same way on every platform: its standard
// output and error on pipes that threads of this object drain (so a child never blocks on a
// full pipe), its standard input a pipe or nothing, bounded waits only. A child still running
// when the object goes is killed.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace OrvTest {

struct ChildOptions {
    std::filesystem::path workingDirectory;  // empty: the test's own
    bool inputPipe = false;                  // otherwise the child reads the null device
};

struct ChildExit {
    bool normal = false;  // ended by returning or exiting, not by a signal, a crash or a kill
    int code = -1;
};

// The platform's half: starting, pipes, ending (ChildProcessPosix.cpp, ChildProcessWindows.cpp).
class NativeChild;

class ChildProcess {
  public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const ChildOptions& options = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False when the input is closed or was never a pipe.
    bool WriteInput(const std::string& text);

    // The next line of standard output without its line end; "" when none comes in `limit`.
    std::string ReadLine(std::chrono::milliseconds limit);
    // All of standard output (or error) once it ended, or what came within `limit`.
    std::string Output(std::chrono::milliseconds limit);
    std::string Errors(std::chrono::milliseconds limit);

    // How the child ended; nullopt while it still runs after `limit`.
    std::optional<ChildExit> Wait(std::chrono::milliseconds limit);

    // Whether Interrupt and Terminate reach a child here: wine gives a child without a console
    // no console events, so on Windows they do not.
    static bool CanInterrupt();

    // Asks the child to stop as Ctrl+C would (SIGINT; a console break on Windows), or as a
    // service manager would (SIGTERM; the same break on Windows).
    void Interrupt();
    void Terminate();
    // Ends the child at once; Wait then reports it as not normal.
    void Kill();

  private:
    struct Stream {
        std::string text;
        std::size_t taken = 0;  // bytes handed out by ReadLine
        bool ended = false;
    };

    void Drain(int which);
    std::string All(Stream& stream, std::chrono::milliseconds limit);

    std::unique_ptr<NativeChild> native_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Stream streams_[2];
    std::thread readers_[2];
    std::optional<ChildExit> exit_;
    bool killed_ = false;
};

}  // namespace OrvTest
