#pragma once

// Parse errors of the command line as the tool reports every failure: named, with the
// nearest command for a mistyped one and the help to read next.

#include <CLI/CLI.hpp>

#include "ToolError.h"

namespace OrvTool {

// The usage error for `error`, raised while parsing with `app`: UnknownCommand with the
// nearest valid command when a word is no command at its place, else the parser's own
// name for the error (RequiredError, ConversionError, ExtrasError, ...).
ToolError CommandLineError(const CLI::App& app, const CLI::ParseError& error);

// Whether `arguments` ask for JSON output, for errors raised before --json was parsed.
bool AsksForJson(int argc, char** argv);

}  // namespace OrvTool
