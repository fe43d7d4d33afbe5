#pragma once

// Whether this system can have the TwinCAT router at all: it is a Windows program, so
// elsewhere the tool speaks of the built-in transport only and never of the router's DLL.

namespace OrvTool {

bool RouterCanExistHere();

}  // namespace OrvTool
