#include "link/ControllerVersion.h"
#include "orvmotion/Diagnostics.h"

namespace Orvane::Motion::Diagnostics {

std::vector<unsigned short> ParseVersion(const std::string& versionText) {
    return ParseControllerVersion(versionText);
}

}  // namespace Orvane::Motion::Diagnostics
