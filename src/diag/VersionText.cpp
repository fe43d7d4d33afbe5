#include "link/ControllerVersion.h"
#include "orvmotion/Diagnostics.h"
#include "orvmotion/Version.h"

namespace Orvane::Motion::Diagnostics {

std::vector<unsigned short> ParseVersion(const std::string& versionText) {
    return ParseControllerVersion(versionText);
}

std::string LibraryVersion() {
    return ORVMOTION_VERSION_STRING;
}

}  // namespace Orvane::Motion::Diagnostics
