/*
 * Holds one flag per error code and logs when a flag goes from clear to raised. Raise works under
 * the mutex and sets the flag last; Clear and the queries touch only the atomic flags and never
 * wait for the log.
 */
#include "link/SystemErrors.h"

namespace {

const char* MessageOf(int code) {
    switch (code) {
        case 1:
            return "Connection lost.";
        case 2:
            return "Version check error.";
        default:
            return nullptr;
    }
}

}  // namespace

void SystemErrors::Raise(int code) {
    if (code < 0 || code >= static_cast<int>(flags_.size())) return;
    if (silenced_.load()) return;
    std::lock_guard lock(mutex_);
    // Tested under the mutex, so two threads raising the same code at once give one line.
    if (flags_[code].load()) return;
    // The line is in the log before the error can be seen.
    if (const char* message = MessageOf(code)) log_.Append(message);
    log_.Flush();
    flags_[code].store(true);
}

void SystemErrors::Clear(int code) {
    if (code < 0 || code >= static_cast<int>(flags_.size())) return;
    flags_[code].store(false);
}

int SystemErrors::CurrentCode() const {
    for (int code = 0; code < static_cast<int>(flags_.size()); ++code) {
        if (flags_[code].load()) return code;
    }
    return 0;
}

bool SystemErrors::Any() const {
    for (const auto& flag : flags_) {
        if (flag.load()) return true;
    }
    return false;
}

void SystemErrors::SetLogPath(std::string path) {
    std::lock_guard lock(mutex_);
    log_.SetFileName(std::move(path));
}

std::string SystemErrors::LogPath() {
    std::lock_guard lock(mutex_);
    return log_.FileName();
}

void SystemErrors::NoteRefusal(const std::string& reason) {
    std::lock_guard lock(mutex_);
    // loggedRefusal_ starts empty, so a first accepted read logs nothing; the sequence A, A,
    // empty, A logs A twice.
    if (reason == loggedRefusal_) return;
    loggedRefusal_ = reason;
    if (reason.empty()) return;
    log_.Append("Controller information refused: " + reason + ".");
    log_.Flush();
}
