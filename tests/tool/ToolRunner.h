#pragma once

// Runs the orvmotion tool as a child process with pipes on its standard output and error
// (so it sees no terminal), bounded: a child still running at the limit is killed.

#include <chrono>
#include <string>
#include <vector>

namespace OrvTest {

struct ToolResult {
    int exitCode = -1;  // -1 when killed at the limit
    std::string out;
    std::string err;
};

ToolResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      std::chrono::milliseconds limit = std::chrono::seconds(60));

// A child left running (the `sim` command): its first output line, then SIGINT on Stop.
class BackgroundProgram {
  public:
    BackgroundProgram(const std::string& program, const std::vector<std::string>& arguments);
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    // The first line of standard output, waited for up to `limit` ("" if none came).
    std::string FirstLine(std::chrono::milliseconds limit);
    // Sends SIGINT and returns the exit status (-1 when it had to be killed).
    int Stop(std::chrono::milliseconds limit);

  private:
    int pid_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;  // kept open so that the child never writes into a closed pipe
};

}  // namespace OrvTest
