#include "link/ErrorLog.h"

#include <ctime>
#include <fstream>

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
}

void ErrorLog::Flush() {
    std::ofstream file(fileName_, std::ios::out | std::ios::app);
    if (file) file << pending_;
    // A file that cannot be written loses this flush's entries; the link works on.
    pending_.clear();
}
