#pragma once

// How a constructor of an exported class refuses: the message and a line end on standard
// output, then the process ends with exit status 1. The process ends without running static
// destructors, so a link whose supervisor thread is gone (a forked child) cannot hang it.

#include <string_view>

[[noreturn]] void RefuseConstruction(std::string_view message);
