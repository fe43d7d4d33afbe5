/*
 * Makes a FIFO only its owner may open; an existing path gives false.
 */
#include <sys/stat.h>

#include "support/Fifo.h"

namespace OrvTest {

bool MakeFifo(const std::string& path) {
    return ::mkfifo(path.c_str(), 0600) == 0;
}

}  // namespace OrvTest
