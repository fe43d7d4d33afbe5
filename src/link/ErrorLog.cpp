#include "link/ErrorLog.h"

#include <ctime>

#include "link/MessageSink.h"
#include "support/AppendFile.h"

void ErrorLog::Append(const std::string& message) {
    const std::time_t now = std::time(nullptr);
    char stamp[128] = {};
    // Callers serialise every use (RaiseSystemError), which covers localtime's shared buffer.
    if (const std::tm* local = std::localtime(&now)) {
        std::strftime(stamp, sizeof stamp, "%Y/%m/%d %X: ", local);
    }
    pending_ += stamp;
    pending_ += message;
    pending_ += '\n';
    ForwardLogLine(message);
}

void ErrorLog::Flush() {
    // A file that cannot be written, or that is a link, loses this flush's entries (never
    // redirected elsewhere); an empty file name writes nothing; the link works on.
    if (!pending_.empty() && !fileName_.empty()) AppendWithoutFollowingLinks(fileName_, pending_);
    pending_.clear();
}
