/*
 * Offers the library's wait for a connection under the diagnostics namespace too.
 */
#include "orvmotion/Diagnostics.h"
#include "orvmotion/Wait.h"

namespace Orvane::Motion::Diagnostics {

bool WaitUntilReady(std::chrono::milliseconds limit) {
    return WaitUntilConnected(limit);
}

}  // namespace Orvane::Motion::Diagnostics
