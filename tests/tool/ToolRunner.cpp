/*
 * Runs a program as a child process and hands back its output, errors and exit code, or keeps it
 * in the background until it is interrupted. A run to the end turns its limit into one deadline,
 * which reading the output, reading the errors and waiting for the exit share in that order.
 */
#include "tool/ToolRunner.h"

#include <algorithm>

#include "support/ChildProcess.h"

namespace OrvTest {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative: once the deadline has passed, the remaining steps get zero.
std::chrono::milliseconds Left(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

// Text written on Windows ends its lines with CR LF; the tests compare LF lines.
std::string WithLineFeeds(std::string text) {
    // The search resumes at the line feed that moved up; a lone CR stays.
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
        text.erase(at, 1);
    }
    return text;
}

// No exit and an abnormal one both give -1.
int ExitCodeOf(const std::optional<ChildExit>& exit) {
    return exit && exit->normal ? exit->code : -1;
}

}  // namespace

ToolResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    ChildProcess child(program, arguments);
    ToolResult result;
    result.out = WithLineFeeds(child.Output(Left(deadline)));
    result.err = WithLineFeeds(child.Errors(Left(deadline)));
    result.exitCode = ExitCodeOf(child.Wait(Left(deadline)));
    return result;
}

BackgroundProgram::BackgroundProgram(const std::string& program,
                                     const std::vector<std::string>& arguments)
    : child_(std::make_unique<ChildProcess>(program, arguments)) {}

// Defined here because unique_ptr needs the complete ChildProcess to delete it.
BackgroundProgram::~BackgroundProgram() = default;

std::string BackgroundProgram::FirstLine(std::chrono::milliseconds limit) {
    return child_->ReadLine(limit);
}

int BackgroundProgram::Stop(std::chrono::milliseconds limit) {
    child_->Interrupt();
    return ExitCodeOf(child_->Wait(limit));
}

}  // namespace OrvTest
