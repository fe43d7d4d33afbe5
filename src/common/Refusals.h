#pragma once

// How the exported classes refuse. Constructors end the process; version gates and range
// failures raise after printing their message.

#include <string>
#include <string_view>

class AdsConnection;

// Writes `message` and a line end to standard output, flushes it and ends the process with
// exit status 1. Static destructors do not run: the refusal may come from any thread while
// others still use the library, and a forked child has no supervisor to join.
[[noreturn]] void EndProcessWithMessage(std::string_view message);

// Writes `message` as a line to standard output (or hands it to the message handler without
// the line end), then raises `message` as std::runtime_error.
[[noreturn]] void RaiseAfterPrinting(const std::string& message);

// "System Ver." + the controller's version text + `ending`, printed and raised as above.
[[noreturn]] void RaiseUnsupportedVersion(
    AdsConnection& link, std::string_view ending = " does not support this method.");
