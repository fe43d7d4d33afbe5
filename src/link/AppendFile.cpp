/*
 * Holds a Windows and a POSIX version of one append function, of which the platform selects one.
 * Both open the path without following a link at its end, then examine the opened file. Only if it
 * passes do they write, repeating until the text is used up or a write fails.
 */
#include "link/AppendFile.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#if defined(_WIN32)

bool AppendWithoutFollowingLinks(const std::string& path, std::string_view text) {
    // The reparse-point flag opens a link itself instead of its target; it is then refused.
    const HANDLE file = ::CreateFileA(
        path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    // The open handle is queried, not the path, so a rename in between cannot change what is
    // checked.
    bool written = ::GetFileType(file) == FILE_TYPE_DISK &&
                   ::GetFileInformationByHandle(file, &info) &&
                   (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
                   info.nNumberOfLinks == 1;
    while (written && !text.empty()) {
        DWORD done = 0;
        // A write may take only part of the text; the next round continues with the rest.
        written = ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
        text.remove_prefix(done);
    }
    ::CloseHandle(file);
    return written;
}

#else

bool AppendWithoutFollowingLinks(const std::string& path, std::string_view text) {
    // O_NONBLOCK: opening a FIFO for writing would otherwise wait for a reader.
    const int file = ::open(path.c_str(),
                            O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                            S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    if (file < 0) return false;
    struct stat info {};
    bool written = ::fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
    while (written && !text.empty()) {
        const ssize_t done = ::write(file, text.data(), text.size());
        // A signal that interrupts before any byte is written is no failure, so the same text is
        // tried again.
        if (done < 0 && errno == EINTR) continue;
        written = done > 0;
        if (written) text.remove_prefix(static_cast<std::size_t>(done));
    }
    ::close(file);
    return written;
}

#endif
