#pragma once

// The link's system errors (indexed by System::ErrorCode: 1 "Connection lost.", 2 "Version
// check error.") and the error log they are written to. Raising logs and flushes once until
// cleared; once silenced (the process exits) nothing is raised any more.
//
// mutex_ serialises Raise from the flag test through the flush and guards the log and the
// refusal logged last; the flags are atomics read without it.

#include <array>
#include <atomic>
#include <mutex>
#include <string>

#include "link/ErrorLog.h"

class SystemErrors {
  public:
    void Raise(int code);
    void Clear(int code);
    // The lowest raised code, 0 when none is.
    int CurrentCode() const;
    bool Any() const;
    // Failures from now on are the exit's own: nothing is raised.
    void Silence() { silenced_.store(true); }

    // Where Raise writes; under the same lock, so a line goes wholly to one file.
    void SetLogPath(std::string path);
    std::string LogPath();
    // Logs a refusal of the controller information unless it is the one logged last; an
    // empty reason (information accepted) forgets it.
    void NoteRefusal(const std::string& reason);

  private:
    std::array<std::atomic<bool>, 3> flags_{};
    std::atomic<bool> silenced_{false};
    std::mutex mutex_;
    ErrorLog log_;
    std::string loggedRefusal_;
};
