#pragma once

// Status by push: instead of reading the controller's status record every poll period, the
// link has the controller send it when it changes (a device notification, on change, looked
// at every `cycle`). Every sample becomes the status snapshot that the queries and the waits
// (orvmotion/Wait.h) answer from, decoded and stamped as a read is; while push is healthy no
// query reads the status. Nothing else changes for the application.
//
// A pushed snapshot counts as the controller's state one cycle plus kStatusPushMargin before
// it arrived (what changed earlier has arrived by then), and while nothing changes the
// snapshot counts as that old; so a wait judges no snapshot older than its start, as with
// polling.
//
// Fallback: the link polls exactly as without push while the controller refuses the
// notification (GetStatusPushState().refusal holds its code; the registration is tried again
// at each new connection), and after a loss of the connection until the notification is
// registered again and its first sample arrived. The link's own look at the controller once
// a second (which finds a silent loss) stays a read in both modes.

#include <chrono>
#include <cstdint>

#include "orvmotion/Export.h"

namespace Orvane::Motion {

// What the status snapshot comes from now.
enum class StatusMode {
    Polling,  // a read once the snapshot is older than the poll period
    Push,     // the controller's notifications
};

// "Polling" or "Push".
ORVMOTION_API const char* ToString(StatusMode mode);

// How late a pushed snapshot may arrive after its cycle: the transport and the library's
// dispatcher thread.
inline constexpr std::chrono::milliseconds kStatusPushMargin{20};

struct StatusPushState {
    bool enabled = false;                   // EnableStatusPush was called
    StatusMode mode = StatusMode::Polling;  // what the snapshot comes from now
    std::chrono::milliseconds cycle{0};     // the cycle asked for (0 until enabled)
    // The ADS code with which the controller refused the notification at the last try, 0
    // when it did not (0x701 with the TwinCAT router chosen, which has no notifications).
    std::int32_t refusal = 0;
};

// Turns status by push on for the rest of the process: registers the notification at once
// when the link is connected, else at its connection (and again at each connection to
// another controller). Calling it again changes nothing but a different cycle, which
// registers anew. Raises std::invalid_argument for a negative cycle; sends nothing when the
// link is not connected, and never raises a refusal (see StatusPushState::refusal).
ORVMOTION_API void EnableStatusPush(
    std::chrono::milliseconds cycle = std::chrono::milliseconds(10));

// No traffic.
ORVMOTION_API StatusPushState GetStatusPushState();

}  // namespace Orvane::Motion
