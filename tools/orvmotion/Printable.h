#pragma once

// Text that came from outside (file contents, keys, arguments, file names) made safe for a
// terminal: control characters could otherwise retitle it, move the cursor or clear it.

#include <string>
#include <string_view>

namespace OrvTool {

// `text` with every control character (C0, DEL, C1), and every byte that is not part of
// valid UTF-8, written as \xNN; printable UTF-8 is kept. Line ends are kept only when
// `keepLineEnds` (for multi-line messages that are the tool's own).
std::string Printable(std::string_view text, bool keepLineEnds = false);

}  // namespace OrvTool
