#pragma once

// Reading a password: from the terminal without echo, or from the first line of a file.
// Neither keeps a copy beyond the string it returns; callers wipe that with WipeSecret.

#include <optional>
#include <string>

namespace OrvTool {

// Prompts on standard error and reads one line from the controlling terminal with echo off
// (restored afterwards, also on Ctrl-C). Nullopt when there is no terminal to read from.
std::optional<std::string> ReadSecretFromTerminal(const std::string& prompt);

// The first line of `path` without its line end; raises a usage error when the file is not a
// private regular file of at most 64 KiB, cannot be read or its first line is empty.
std::string ReadSecretFromFile(const std::string& path);

// Overwrites the string's characters before it is released.
void WipeSecret(std::string& secret);

}  // namespace OrvTool
