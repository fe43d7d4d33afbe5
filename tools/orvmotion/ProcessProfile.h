#pragma once

// The process's one Profile object: the library lets a process construct only one.

#include "orvmotion/Profile.h"

namespace OrvTool {

Orvane::Motion::Profile& ProcessProfile();

}  // namespace OrvTool
