#pragma once

// Windows only: Winsock started once per process before the first socket of the test helpers.

namespace OrvTest {

// Throws when Winsock cannot be started.
void StartWinsock();

}  // namespace OrvTest
