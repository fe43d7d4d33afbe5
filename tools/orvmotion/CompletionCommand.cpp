// `orvmotion completion bash`: the bash completion script, written from the parser itself so
// that it names exactly the commands and options the tool accepts. The build installs its
// output; the command is hidden from the help.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Commands.h"

namespace OrvTool {

namespace {

// Completion data for one command path, filled by Collect and read by PrintBashCompletion.
struct CommandWords {
    std::vector<std::string> words;  // subcommands and options offered after this path
    bool forwardsToSimulator = false;
};

// An option whose help speaks of a file (or whose name ends in -file) completes file names.
// A plain word search: std::regex would add seconds to every build of this file.
bool TakesFileName(const CLI::Option& option) {
    std::string text = option.get_name() + " " + option.get_description();
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto isLetter = [](char c) { return c >= 'a' && c <= 'z'; };
    // Tries each occurrence in turn, since an early one may sit inside a longer word: in "profile
    // file" the first hit follows an 'o' and is rejected, the second stands alone and counts.
    // Hyphens, digits and punctuation count as word limits, so "params-file" matches too.
    for (std::size_t at = text.find("file"); at != std::string::npos;
         at = text.find("file", at + 1)) {
        const bool startsWord = at == 0 || !isLetter(text[at - 1]);
        const bool endsWord = at + 4 == text.size() || !isLetter(text[at + 4]);
        if (startsWord && endsWord) return true;
    }
    return false;
}

// Walks the command tree depth first and records, for each path, the words that can follow it. The
// root has the empty path and each level adds a space and a name, as in " route add"; the
// generated script builds its own path the same way, so the leading space must stay.
void Collect(const CLI::App& command, const std::string& path,
             std::map<std::string, CommandWords>& paths, std::vector<std::string>& valueOptions,
             std::vector<std::string>& fileOptions) {
    // This reference stays valid while the recursion below inserts more paths, because std::map
    // does not move its elements.
    CommandWords& entry = paths[path];
    entry.forwardsToSimulator = command.get_prefix_command() && command.get_name() == "sim";
    for (const CLI::App* sub : command.get_subcommands([](const CLI::App* app) {
             // An empty group is how CLI11 hides a command, so hidden commands are neither offered
             // nor descended into.
             return !app->get_group().empty() && !app->get_name().empty();
         })) {
        entry.words.push_back(sub->get_name());
        Collect(*sub, path + " " + sub->get_name(), paths, valueOptions, fileOptions);
    }
    for (const CLI::Option* option : command.get_options()) {
        if (option->get_group().empty()) continue;
        for (const std::string& name : option->get_lnames()) {
            const std::string flag = "--" + name;
            entry.words.push_back(flag);
            if (option->get_expected_max() == 0) continue;  // a flag takes no value
            // These two lists are shared by all commands and hold each flag once, since the script
            // decides by the previous word alone and not by the command it belongs to.
            std::vector<std::string>& list = TakesFileName(*option) ? fileOptions : valueOptions;
            if (std::find(list.begin(), list.end(), flag) == list.end()) list.push_back(flag);
        }
    }
}

std::string Joined(const std::vector<std::string>& words, const char* separator) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += separator;
        text += word;
    }
    return text;
}

// Writes a script that works in three steps: it rebuilds the command path from the words before
// the cursor, handles a preceding option that takes a value, and otherwise offers the words stored
// for that path.
void PrintBashCompletion(const CLI::App& root, std::ostream& out) {
    std::map<std::string, CommandWords> paths;
    std::vector<std::string> valueOptions;
    std::vector<std::string> fileOptions;
    Collect(root, "", paths, valueOptions, fileOptions);

    std::vector<std::string> commandPaths;
    for (const auto& [path, entry] : paths) {
        // The quotes keep the spaces inside a path literal in the bash case pattern. The root is
        // left out because it is the starting value and is never reached by adding a word.
        if (!path.empty()) commandPaths.push_back('"' + path + '"');
    }
    // The loop extends path only when the path plus the next word is a known command, so options
    // and their values are skipped: for "route --name x add" it goes from " route" to " route
    // add".
    out << "# bash completion for orvmotion and orvmotion-sim, written by "
           "'orvmotion completion bash'.\n"
           "_orvmotion_simulator_flags() {\n"
           "    \"$@\" --help 2>&1 | grep -o -- '--[a-z][a-z-]*' | sort -u\n"
           "}\n\n"
           "_orvmotion() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    local path= word i words\n"
           "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
           "        word=${COMP_WORDS[i]}\n"
           "        case \"$path $word\" in\n"
           "            "
        << Joined(commandPaths, "|")
        << ") path=\"$path $word\" ;;\n"
           "        esac\n"
           "    done\n";
    // The simulator's flags are not known to this parser, so the script runs its --help at
    // completion time and picks the flags out of the output. The substr call drops the leading
    // space of the path.
    for (const auto& [path, entry] : paths) {
        if (!entry.forwardsToSimulator) continue;
        out << "    if [ \"$path\" = \"" << path << "\" ]; then\n"
            << "        COMPREPLY=($(compgen -W \"$(_orvmotion_simulator_flags "
               "\"${COMP_WORDS[0]}\" "
            << path.substr(1) << ")\" -- \"$cur\"))\n"
            << "        return\n"
            << "    fi\n";
    }
    out << "    case \"$prev\" in\n";
    // The guards matter because an empty list would leave a case clause with no pattern, which
    // bash rejects. File options come first, so a flag present in both lists completes file names;
    // other value options offer nothing.
    if (!fileOptions.empty()) {
        out << "        " << Joined(fileOptions, "|")
            << ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
    }
    if (!valueOptions.empty()) {
        out << "        " << Joined(valueOptions, "|") << ") COMPREPLY=(); return ;;\n";
    }
    out << "    esac\n"
           "    case \"$path\" in\n";
    for (const auto& [path, entry] : paths) {
        out << "        \"" << path << "\") words=\"" << Joined(entry.words, " ") << "\" ;;\n";
    }
    out << "    esac\n"
           "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
           "}\n"
           "complete -F _orvmotion orvmotion\n\n"
           "_orvmotion_sim() {\n"
           "    COMPREPLY=($(compgen -W \"$(_orvmotion_simulator_flags \"${COMP_WORDS[0]}\")\" "
           "-- \"${COMP_WORDS[COMP_CWORD]}\"))\n"
           "}\n"
           "complete -F _orvmotion_sim orvmotion-sim\n";
}

}  // namespace

void AddCompletionCommand(CLI::App& app, Tool&, Action& action) {
    CLI::App* completion =
        app.add_subcommand("completion", "Print the shell completion script (bash)");
    // The empty group hides the command from the help and also from Collect, so the script does
    // not offer it.
    completion->group("");
    auto shell = std::make_shared<std::string>("bash");
    completion->add_option("shell", *shell, "Shell to complete for")
        ->check(CLI::IsMember({"bash"}));
    // The tree is walked when the action runs, so commands registered after this one are included.
    // The callback keeps shell alive because the option writes into that string during parsing.
    completion->callback(
        [&app, &action, shell] { action = [&app] { PrintBashCompletion(app, std::cout); }; });
}

}  // namespace OrvTool
