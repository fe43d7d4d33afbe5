/*
 * Answers OnWindows with false; a program can link only one definition.
 */
#include "support/Platform.h"

namespace OrvTest {

bool OnWindows() {
    return false;
}

}  // namespace OrvTest
