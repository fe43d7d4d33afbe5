#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "support/AppendFile.h"

bool AppendWithoutFollowingLinks(const std::string& path, std::string_view text) {
    // O_NONBLOCK: opening a FIFO for writing would otherwise wait for a reader.
    const int file =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
               S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    if (file < 0) return false;
    struct stat info {};
    bool written = ::fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
    while (written && !text.empty()) {
        const ssize_t done = ::write(file, text.data(), text.size());
        if (done < 0 && errno == EINTR) continue;
        written = done > 0;
        if (written) text.remove_prefix(static_cast<std::size_t>(done));
    }
    ::close(file);
    return written;
}
