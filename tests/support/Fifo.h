#pragma once

// A named pipe in the file system (FifoPosix.cpp, FifoWindows.cpp): where a program expects a
// regular file, one that would block its reader or writer for ever.

#include <string>

namespace OrvTest {

// Creates a FIFO at `path`; false where the platform has none in its file system (Windows).
bool MakeFifo(const std::string& path);

}  // namespace OrvTest
