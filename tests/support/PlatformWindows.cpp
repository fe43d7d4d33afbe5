/*
 * Answers OnWindows with true; it cannot be linked beside the POSIX definition.
 */
#include "support/Platform.h"

namespace OrvTest {

bool OnWindows() {
    return true;
}

}  // namespace OrvTest
