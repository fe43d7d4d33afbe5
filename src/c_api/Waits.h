#pragma once

// The waits of the C interface: the caller's progress callback, the results as codes, and the
// refusal of a wait that cannot end well because the link is not connected.

#include <chrono>
#include <cstdint>

#include "orvmotion/Wait.h"
#include "orvmotion/orvmotion_c.h"

namespace OrvC {

// Whether orv_set_address was called in this process.
bool AddressSet();
void NoteAddressSet();

// The C++ progress function that calls `progress`; it raises the cancellation when the
// callback returns non-zero.
Orvane::Motion::WaitProgress ProgressOf(orv_wait_progress progress, void* user);

std::int32_t CodeOf(Orvane::Motion::WaitResult result);

// Refuses with ORV_E_NOT_CONNECTED unless the link is connected; a negative timeout too.
void RequireConnectedWait(std::int32_t timeoutMs);

// Runs `wait` (called with the timeout and the progress function) once the link is connected;
// ORV_E_NOT_CONNECTED at once otherwise.
template <class Wait>
std::int32_t ConnectedWait(std::int32_t timeoutMs, orv_wait_progress progress, void* user,
                           Wait wait) {
    RequireConnectedWait(timeoutMs);
    return CodeOf(wait(std::chrono::milliseconds(timeoutMs), ProgressOf(progress, user)));
}

}  // namespace OrvC
