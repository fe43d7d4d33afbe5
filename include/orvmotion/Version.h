#pragma once

// The one place of the version: CMake, the packages and every program read it from here.
// Bump the minor version for additions and record every release in CHANGELOG.md.

// Major version: changes with an incompatible change of the interface.
#define ORVMOTION_VERSION_MAJOR 0
// Minor version: changes with additions to the interface.
#define ORVMOTION_VERSION_MINOR 2
// Patch version: changes with fixes only.
#define ORVMOTION_VERSION_PATCH 0
// The three numbers as text, "MAJOR.MINOR.PATCH".
#define ORVMOTION_VERSION_STRING "0.2.0"
