/*
 * Reports every thread as still running, without looking at it.
 */
#include "support/ThreadGone.h"

namespace Orvane::Motion {

bool ThreadGone(std::thread&) {
    return false;
}

}  // namespace Orvane::Motion
