/*
 * Asks isatty about each stream's descriptor; 1 means a terminal.
 */
#include <unistd.h>

#include "Terminal.h"

namespace OrvTool {

bool IsStdoutTerminal() {
    return isatty(STDOUT_FILENO) == 1;
}
bool IsStderrTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

}  // namespace OrvTool
