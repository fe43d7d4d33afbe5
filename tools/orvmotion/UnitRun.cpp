/*
 * Declares the options that unit commands share, bound to the caller's UnitRunOptions, which must
 * outlive parsing. Help texts that differ between commands come from UnitRunHelp; the action field
 * is left to the command.
 */
#include "UnitRun.h"

namespace OrvTool {

void AddUnitRunOptions(Command& command, UnitRunOptions& options, const UnitRunHelp& help) {
    command.Option("--unit", options.unit, help.unit).ShowDefault();
    command.Option("--params", options.paramsFile, help.paramsKeys);
    command.Option("--rotation-center", options.centerFile,
                   "JSON file with the RotationCenter members");
    command.Flag("--print-defaults", options.printDefaults, help.defaults);
    command.Flag("--wait", options.wait, help.wait);
    command.Option("--wait-timeout", options.waitTimeoutMs, "Longest wait in ms").ShowDefault();
    AddRecordOptions(command, options.record);
}

}  // namespace OrvTool
