/*
 * Fixes the answer to yes; whether a router is installed goes unchecked.
 */
#include "RouterPlatform.h"

namespace OrvTool {

bool RouterCanExistHere() {
    return true;
}

}  // namespace OrvTool
