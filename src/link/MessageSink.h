#pragma once

// The one place the library's messages leave through: the handler of Messages.h when one is
// set, else standard output for printed lines (log lines then go only to the error log).

#include <string_view>

#include "orvmotion/Messages.h"

// Printed lines: to the handler, else to standard output as a line, flushed.
void PrintMessage(std::string_view line);
// Error-log lines: to the handler when one is set.
void ForwardLogLine(std::string_view line);
