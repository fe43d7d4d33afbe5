#pragma once

// Appends text to a log file without ever writing through a link: a process whose working
// directory others can write to must not be made to append to a file of their choosing.

#include <string>
#include <string_view>

// Opens `path` for appending (created with mode 0644 when missing) and writes `text`.
// Refused, and nothing written, when the path is a symbolic link, a hard link to a file
// with other names, or not a regular file (a FIFO never blocks the caller). Returns whether
// the whole text was written.
bool AppendWithoutFollowingLinks(const std::string& path, std::string_view text);
