/*
 * Converts a CLI11 parse error into the tool's own usage error. It finds the deepest command
 * reached, gathers the words left unparsed there and above, and compares them with the known
 * options and subcommands. The first word that yields a useful hint decides the error; otherwise
 * the parser's own message is used. A separate raw scan of the arguments finds --json when parsing
 * failed too early to tell.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "NearestName.h"

namespace OrvTool {
namespace {

// The deepest subcommand the parser had reached, and the words (not options) it left over.
const CLI::App* DeepestCommand(const CLI::App& app) {
    const CLI::App* level = &app;
    for (;;) {
        // Without a filter, CLI11 returns the subcommands that were actually parsed, so an empty
        // list means the descent is over.
        const std::vector<CLI::App*>& chosen = level->get_subcommands();
        if (chosen.empty()) return level;
        level = chosen.front();
    }
}

std::string CommandPath(const CLI::App& level) {
    std::string path;
    for (const CLI::App* at = &level; at; at = at->get_parent()) {
        // Walks upward and prepends, so starting at "add" the path grows to "route add" and then
        // gains the root's name in front.
        path = path.empty() ? at->get_name() : at->get_name() + " " + path;
    }
    return path;
}

// Words the parser left over at `level` and above (a parent keeps the extras of a
// subcommand that falls through).
std::vector<std::string> LeftOver(const CLI::App& level) {
    std::vector<std::string> words;
    for (const CLI::App* at = &level; at; at = at->get_parent()) {
        for (const std::string& word : at->remaining()) words.push_back(word);
    }
    return words;
}

// "--name" of every option of `level` and of the commands above it.
std::vector<std::string> OptionNames(const CLI::App& level) {
    std::vector<std::string> names;
    for (const CLI::App* at = &level; at; at = at->get_parent()) {
        for (const CLI::Option* option : at->get_options()) {
            for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
        }
    }
    return names;
}

// The parser's name for its error; an extra argument's carries the program name instead.
std::string ErrorName(const CLI::ParseError& error) {
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) return "ExtrasError";
    const std::string name = error.get_name();
    const bool identifier =
        !name.empty() &&
        std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
    return identifier ? name : "UsageError";
}

}  // namespace

ToolError CommandLineError(const CLI::App& app, const CLI::ParseError& error) {
    const CLI::App& level = *DeepestCommand(app);
    const std::string path = CommandPath(level);
    const std::string help = " (see '" + path + " --help')";
    std::vector<std::string> commands;
    // Passing a filter makes CLI11 search all defined subcommands, not just the parsed ones; this
    // one accepts each, hidden ones included.
    for (const CLI::App* sub : level.get_subcommands([](const CLI::App*) { return true; })) {
        commands.push_back(sub->get_name());
    }
    const std::vector<std::string> options = OptionNames(level);
    for (const std::string& word : LeftOver(level)) {
        if (word.rfind("--", 0) == 0) {
            // Only the part before '=' is compared, so "--timeot=5" is looked up as "--timeot".
            const std::string nearest = DidYouMean(word.substr(0, word.find('=')), options);
            if (!nearest.empty()) {
                return ToolError(kExitUsage, "UnknownOption",
                                 "'" + word + "' is not an option of '" + path + "'" + nearest);
            }
            // An unknown option with no near match does not decide the error; a later word may
            // still do so.
            continue;
        }
        // At a command without subcommands a plain word cannot be a mistyped command, and a word
        // with a single dash is an option, so both are passed over.
        if (commands.empty() || word.rfind('-', 0) == 0) continue;
        // A leftover word that is a valid command means the mistake lies elsewhere, so the search
        // stops and the parser's own error is reported.
        if (std::find(commands.begin(), commands.end(), word) != commands.end()) break;
        const std::string nearest = DidYouMean(word, commands);
        return ToolError(kExitUsage, "UnknownCommand",
                         "'" + word + "' is not a command of '" + path + "'" +
                             (nearest.empty() ? help : nearest));
    }
    std::string message = error.what();
    if (message.empty()) message = "bad command line";
    return ToolError(kExitUsage, ErrorName(error), message + help);
}

// Matches the exact word at any position after the program name.
bool AsksForJson(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--json") return true;
    }
    return false;
}

}  // namespace OrvTool
