#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "ToolError.h"
#include "sim/SimulatorMain.h"

namespace OrvTool {

namespace {

// Hands every argument after "sim" to the virtual controller's own parser.
void RunSim(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"orvmotion sim"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int status = Orvane::Sim::RunSimulatorMain(static_cast<int>(words.size()), argv.data());
    if (status != 0) {
        throw ToolError(status == 2 ? kExitUsage : kExitRefused, "SimulatorFailed",
                        "the virtual controller ended with status " + std::to_string(status));
    }
}

}  // namespace

void AddSimCommand(CLI::App& app, Tool&, Action& action) {
    CLI::App* sim = app.add_subcommand(
        "sim", "Run the built-in virtual controller in the foreground (orvmotion-sim's flags)");
    // Its --help is the virtual controller's, with every flag and default.
    sim->set_help_flag();
    sim->allow_extras();
    sim->set_help_flag();  // --help goes to the virtual controller, which lists its flags
    sim->prefix_command();
    sim->fallthrough(false);
    sim->callback(
        [sim, &action] { action = [arguments = sim->remaining()] { RunSim(arguments); }; });
}

}  // namespace OrvTool
