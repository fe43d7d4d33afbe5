#pragma once

// One poll of one socket: the operating-system call behind WaitSocket (poll / WSAPoll).

#include "ads/SocketWait.h"

namespace Orvane::Motion::Ads {

// Interrupted: a signal ended the wait early; the caller polls again.
enum class PollOutcome { Ready, Quiet, Interrupted, Error };

PollOutcome PollSocket(std::uintptr_t socket, SocketWaitFor what, int timeoutMs);

}  // namespace Orvane::Motion::Ads
