#pragma once

// The one way a command fails: a message for standard error, the name of the error code's
// enumerator (the library's, the ADS code's or the tool's own) and the exit status.

#include <stdexcept>
#include <string>

namespace OrvTool {

// Exit statuses of the tool.
enum ExitStatus : int {
    kExitSuccess = 0,
    kExitRefused = 1,        // the library or the controller refused, or a run ended in error
    kExitUsage = 2,          // bad options, numbers or parameter files
    kExitConnection = 3,     // no connection, an ADS error, or a failed doctor check
    kExitTimeout = 4,        // a --wait ran out of time
    kExitInterrupted = 130,  // Ctrl-C during a wait
};

class ToolError : public std::runtime_error {
  public:
    ToolError(ExitStatus status, std::string name, const std::string& message)
        : std::runtime_error(message), status_(status), name_(std::move(name)) {}

    ExitStatus Status() const { return status_; }
    const std::string& Name() const { return name_; }

    // Members added to the JSON error document, as one serialised JSON object.
    ToolError& WithDetails(std::string detailsJson) {
        detailsJson_ = std::move(detailsJson);
        return *this;
    }
    const std::string& DetailsJson() const { return detailsJson_; }

    // The command already printed its JSON document for this failure.
    ToolError& Documented() {
        documented_ = true;
        return *this;
    }
    bool IsDocumented() const { return documented_; }

    // The message is safe for a terminal as it stands: what input it quotes is escaped
    // already, and its line ends are the tool's own.
    ToolError& EscapedItself() {
        escapedItself_ = true;
        return *this;
    }
    bool IsEscapedItself() const { return escapedItself_; }

  private:
    ExitStatus status_;
    std::string name_;
    bool documented_ = false;
    bool escapedItself_ = false;
    std::string detailsJson_;
};

inline ToolError UsageError(const std::string& message) {
    return ToolError(kExitUsage, "UsageError", message);
}

}  // namespace OrvTool
