/*
 * Keeps one Profile, constructed on the first call.
 */
#include "ProcessProfile.h"

namespace OrvTool {

Orvane::Motion::Profile& ProcessProfile() {
    static Orvane::Motion::Profile profile;
    return profile;
}

}  // namespace OrvTool
