#pragma once

// Runs the orvmotion tool as a child process with pipes on its standard output and error
// (so it sees no terminal), bounded: a child still running at the limit is killed.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace OrvTest {

class ChildProcess;

struct ToolResult {
    int exitCode = -1;  // -1 when killed at the limit
    std::string out;
    std::string err;
};

ToolResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      std::chrono::milliseconds limit = std::chrono::seconds(60));

// A child left running (the `sim` command): its first output line, then an interrupt (SIGINT,
// a console break on Windows) on Stop.
class BackgroundProgram {
  public:
    BackgroundProgram(const std::string& program, const std::vector<std::string>& arguments);
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    // The first line of standard output, waited for up to `limit` ("" if none came).
    std::string FirstLine(std::chrono::milliseconds limit);
    // Interrupts it and returns the exit status (-1 when it had to be killed).
    int Stop(std::chrono::milliseconds limit);

  private:
    std::unique_ptr<ChildProcess> child_;
};

}  // namespace OrvTest
