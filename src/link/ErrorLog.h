#pragma once

// Pending log lines and their flush to "error.log" in the current directory. Takes no lock:
// SystemErrors serialises every use.

#include <string>

class ErrorLog {
  public:
    explicit ErrorLog(std::string fileName = "error.log") : fileName_(std::move(fileName)) {}

    // Prefixes "%Y/%m/%d %X: " (local time) and appends the line to the pending text.
    void Append(const std::string& message);
    // Appends the pending text to the file, never through a link; a file that cannot be
    // written (or is a link) is ignored and the text lost; an empty file name writes nothing.
    void Flush();

    void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }
    const std::string& FileName() const { return fileName_; }

  private:
    std::string pending_;
    std::string fileName_;
};
