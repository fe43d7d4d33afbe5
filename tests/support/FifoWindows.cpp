#include "support/Fifo.h"

namespace OrvTest {

// Windows' named pipes live in \\.\pipe\, never in a directory.
bool MakeFifo(const std::string&) {
    return false;
}

}  // namespace OrvTest
