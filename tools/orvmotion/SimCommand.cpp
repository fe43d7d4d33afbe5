#include <memory>
#include <string>
#include <utility>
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
    Command sim = Command(app).Subcommand(
        "sim", "Run the built-in virtual controller in the foreground (orvmotion-sim's flags)");
    // --help too goes to the virtual controller, which lists its flags with their defaults.
    sim.ForwardArguments([&action](std::vector<std::string> arguments) {
        action = [arguments = std::move(arguments)] { RunSim(arguments); };
    });
}

}  // namespace OrvTool
