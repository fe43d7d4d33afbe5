#pragma once

// The tool's use of status by push (orvmotion/StatusPush.h): `watch --push`, `serve --push`
// and doctor's look at whether the controller would push.

#include <string>

#include "orvmotion/StatusPush.h"

namespace OrvTool {

// Turns status by push on for this process once the link is connected, and waits (at most
// 2 s) until its first sample arrived or the controller refused it; the state then.
Orvane::Motion::StatusPushState StartStatusPush();

// "push" or "polling", as the documents name the mode in use.
std::string StatusModeText(Orvane::Motion::StatusMode mode);

}  // namespace OrvTool
