#pragma once

// Which system the tests run on (PlatformPosix.cpp, PlatformWindows.cpp), for the few texts
// that differ by design, such as where the TwinCAT router can exist.

namespace OrvTest {

bool OnWindows();

}  // namespace OrvTest
