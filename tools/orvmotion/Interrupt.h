#pragma once

// Ctrl-C ends waits and the live view cleanly instead of killing the process mid-exchange.

namespace OrvTool {

void InstallInterruptHandler();
bool Interrupted();

}  // namespace OrvTool
