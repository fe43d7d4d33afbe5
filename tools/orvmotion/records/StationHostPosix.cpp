/*
 * Reads the host name into a zeroed buffer whose last byte stays zero.
 */
#include <unistd.h>

#include "StationHost.h"

namespace OrvTool {

std::string HostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "station";
    return name;
}

}  // namespace OrvTool
