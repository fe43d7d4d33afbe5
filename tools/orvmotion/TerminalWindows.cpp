/*
 * Uses _isatty, whose nonzero answer need not be 1.
 */
#include <io.h>
#include <stdio.h>

#include "Terminal.h"

namespace OrvTool {

bool IsStdoutTerminal() {
    return _isatty(_fileno(stdout)) != 0;
}
bool IsStderrTerminal() {
    return _isatty(_fileno(stderr)) != 0;
}

}  // namespace OrvTool
