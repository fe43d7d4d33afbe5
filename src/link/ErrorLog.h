#pragma once

// Pending log lines and their flush to "error.log" in the current directory. Takes no lock:
// AdsConnection::RaiseSystemError serialises every use.

#include <string>

class ErrorLog {
  public:
    explicit ErrorLog(std::string fileName = "error.log") : fileName_(std::move(fileName)) {}

    // Prefixes "%Y/%m/%d %X: " (local time) and appends the line to the pending text.
    void Append(const std::string& message);
    // Appends the pending text to the file; a file that cannot be written is ignored.
    void Flush();

  private:
    std::string pending_;
    std::string fileName_;
};
