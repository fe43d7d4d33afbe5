#include "UnitRun.h"

#include <CLI/CLI.hpp>

namespace OrvTool {

void AddUnitRunOptions(CLI::App& command, UnitRunOptions& options, const UnitRunHelp& help) {
    command.add_option("--unit", options.unit, help.unit)->capture_default_str();
    command.add_option("--params", options.paramsFile, help.paramsKeys);
    command.add_option("--rotation-center", options.centerFile,
                       "JSON file with the RotationCenter members");
    command.add_flag("--print-defaults", options.printDefaults, help.defaults);
    command.add_flag("--wait", options.wait, help.wait);
    command.add_option("--wait-timeout", options.waitTimeoutMs, "Longest wait in ms")
        ->capture_default_str();
}

}  // namespace OrvTool
