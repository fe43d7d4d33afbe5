/*
 * Fixes the answer to no for builds not aimed at Windows.
 */
#include "RouterPlatform.h"

namespace OrvTool {

bool RouterCanExistHere() {
    return false;
}

}  // namespace OrvTool
