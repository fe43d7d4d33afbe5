#pragma once

// Whether the tool's output goes to a terminal: progress lines and in-place redraws only
// then; files and pipes get plain lines without control characters.

namespace OrvTool {

bool IsStdoutTerminal();
bool IsStderrTerminal();

}  // namespace OrvTool
