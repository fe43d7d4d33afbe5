#pragma once

// How the stage-motion classes refuse: constructors end the process, version-gated
// operations raise.

class AdsConnection;

// Writes `message` and a line end to standard output, flushes it and ends the process with
// exit status 1.
[[noreturn]] void EndProcessWithMessage(const char* message);

// Writes "System Ver." + the controller's version text + " does not support this method."
// to standard output without a line end, then raises it as std::runtime_error.
[[noreturn]] void RaiseUnsupportedVersion(AdsConnection& link);
