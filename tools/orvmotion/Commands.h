#pragma once

// Each command adds its subcommand to the parser (through CommandBuilder.h); when it is
// chosen, its callback stores the work in `action`, which main runs after parsing.

#include <functional>

#include "CommandBuilder.h"
#include "Tool.h"

namespace OrvTool {

using Action = std::function<void()>;

void AddInfoCommand(CLI::App& app, Tool& tool, Action& action);
void AddStatusCommands(CLI::App& app, Tool& tool, Action& action);  // status, watch
void AddMotionCommands(CLI::App& app, Tool& tool,
                       Action& action);  // servo, home, move, stop, reset
void AddGroupStageCommands(CLI::App& app, Tool& tool, Action& action);  // group, stage
void AddAlignCommand(CLI::App& app, Tool& tool, Action& action);
void AddAngleAdjustCommand(CLI::App& app, Tool& tool, Action& action);
void AddProfileCommands(CLI::App& app, Tool& tool, Action& action);  // profile, profile-scan
void AddIoCommand(CLI::App& app, Tool& tool, Action& action);
void AddPowerCommand(CLI::App& app, Tool& tool, Action& action);
void AddDoctorCommand(CLI::App& app, Tool& tool, Action& action);
void AddSimCommand(CLI::App& app, Tool& tool, Action& action);
void AddCompletionCommand(CLI::App& app, Tool& tool, Action& action);  // hidden
void AddDiscoveryCommands(CLI::App& app, Tool& tool, Action& action);  // discover, identify, route
void AddServeCommand(CLI::App& app, Tool& tool, Action& action);       // the live web page
void AddRunsCommand(CLI::App& app, Tool& tool, Action& action);        // the run log
void AddSubscribeCommand(CLI::App& app, Tool& tool, Action& action);   // pushed values
void AddPublishCommand(CLI::App& app, Tool& tool, Action& action);     // telemetry to MQTT
void AddCertCommand(CLI::App& app, Tool& tool, Action& action);        // a station certificate

// `orvmotion --version`: the tool, the library and, with --net-id, the controller.
void RunVersion(Tool& tool);

}  // namespace OrvTool
