/*
 * Offers the link's own version parsing and comparison to callers, along with the library's
 * version text.
 */
#include "orvmotion/Diagnostics.h"
#include "orvmotion/Version.h"
#include "wire/ControllerVersion.h"

namespace Orvane::Motion::Diagnostics {

std::vector<unsigned short> ParseVersion(const std::string& versionText) {
    return ParseControllerVersion(versionText);
}

bool VersionAtLeast(const std::vector<unsigned short>& version, unsigned short major,
                    unsigned short minor, unsigned short patch) {
    return ::IsVersionAtLeast(version, {major, minor, patch});
}

// The macro is expanded here, so the text is fixed when this source is compiled.
std::string LibraryVersion() {
    return ORVMOTION_VERSION_STRING;
}

}  // namespace Orvane::Motion::Diagnostics
