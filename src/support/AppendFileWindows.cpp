#include <windows.h>

#include "support/AppendFile.h"

bool AppendWithoutFollowingLinks(const std::string& path, std::string_view text) {
    // The reparse-point flag opens a link itself instead of its target; it is then refused.
    const HANDLE file = ::CreateFileA(
        path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    bool written =
        ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 && info.nNumberOfLinks == 1;
    while (written && !text.empty()) {
        DWORD done = 0;
        written = ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
        text.remove_prefix(done);
    }
    ::CloseHandle(file);
    return written;
}
