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

// What a positional or an option's value completes to: the values its help lists in braces
// (a fixed set, such as {on,off}), and, for an axis number, the axes of the controller.
struct ValueWords {
    std::vector<std::string> values;
    // Axis numbers cannot be listed when the script is written; the script asks the controller for
    // them at completion time.
    bool axis = false;
};

// What the script offers at one command path. Paths are keys with a space before each word, such
// as " align", and the root is the empty string.
struct CommandWords {
    std::vector<std::string> words;  // subcommands and options offered after this path
    // In command-line order: the index here is matched against the script's count of positionals
    // already given.
    std::vector<ValueWords> positionals;
    std::vector<std::pair<std::string, std::vector<std::string>>> optionValues;
    bool forwardsToSimulator = false;
};

// An option whose help speaks of a file (or whose name ends in -file) completes file names.
// A plain word search: std::regex would add seconds to every build of this file.
bool TakesFileName(const CLI::Option& option) {
    // Name and help are searched as one lower-case text. "file" must stand as a whole word:
    // "--params-file" matches because a hyphen is no letter, while "profile" and "files" do not.
    std::string text = option.get_name() + " " + option.get_description();
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto isLetter = [](char c) { return c >= 'a' && c <= 'z'; };
    // The search goes on after a rejected hit, so "profile file" is still found at its second
    // word.
    for (std::size_t at = text.find("file"); at != std::string::npos;
         at = text.find("file", at + 1)) {
        const bool startsWord = at == 0 || !isLetter(text[at - 1]);
        const bool endsWord = at + 4 == text.size() || !isLetter(text[at + 4]);
        if (startsWord && endsWord) return true;
    }
    return false;
}

// The set in braces of an option's type as the help shows it ("TEXT:{on,off}"), if any.
std::vector<std::string> ListedValues(const CLI::Option& option) {
    const std::string type = option.get_type_name();
    const std::size_t open = type.find('{');
    const std::size_t close = type.find('}', open);
    std::vector<std::string> values;
    if (open == std::string::npos || close == std::string::npos) return values;
    std::string value;
    // For "TEXT:{on,off}" the braces are at 5 and 12, so the six characters from 6 on are split
    // into "on" and "off".
    for (char c : type.substr(open + 1, close - open - 1)) {
        if (c == ',') {
            values.push_back(value);
            value.clear();
        } else {
            value += c;
        }
    }
    // The last value has no comma after it, so it is added here; empty braces therefore give one
    // empty value.
    values.push_back(value);
    return values;
}

// The tool names every positional that takes an axis number axis, main or sub.
bool TakesAxisNumber(const CLI::Option& option) {
    const std::string& name = option.get_name();
    return name == "axis" || name == "main" || name == "sub";
}

// Walks the command tree depth first, filling one entry per path. The two option lists are shared
// by the whole tree, because the script recognises options that take a value by name alone,
// whatever the command.
void Collect(const CLI::App& command, const std::string& path,
             std::map<std::string, CommandWords>& paths, std::vector<std::string>& valueOptions,
             std::vector<std::string>& fileOptions) {
    // This reference stays valid while the recursion below adds entries, since a std::map does not
    // move its elements; a vector or hash map with stored values could not be swapped in without
    // checking that.
    CommandWords& entry = paths[path];
    entry.forwardsToSimulator = command.get_prefix_command() && command.get_name() == "sim";
    // Leaves out hidden commands, whose group is empty, and nameless ones, which CLI11 uses for
    // option groups.
    for (const CLI::App* sub : command.get_subcommands([](const CLI::App* app) {
             return !app->get_group().empty() && !app->get_name().empty();
         })) {
        entry.words.push_back(sub->get_name());
        Collect(*sub, path + " " + sub->get_name(), paths, valueOptions, fileOptions);
    }
    for (const CLI::Option* option : command.get_options()) {
        // Only options with no dashed name at all count as positionals; one that has both forms is
        // handled as an option below.
        if (option->get_positional() && !option->nonpositional()) {
            entry.positionals.push_back({ListedValues(*option), TakesAxisNumber(*option)});
            continue;
        }
        if (option->get_group().empty()) continue;
        if (std::vector<std::string> values = ListedValues(*option); !values.empty()) {
            for (const std::string& name : option->get_lnames())
                entry.optionValues.emplace_back("--" + name, values);
        }
        for (const std::string& name : option->get_lnames()) {
            const std::string flag = "--" + name;
            // Added before the test for a value, so plain flags are offered too.
            entry.words.push_back(flag);
            if (option->get_expected_max() == 0) continue;  // a flag takes no value
            std::vector<std::string>& list = TakesFileName(*option) ? fileOptions : valueOptions;
            // The same option can occur on several commands; it is listed once, to keep the shell
            // patterns free of repeats.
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

// The words a value completes to: its listed values, and the controller's axes before them.
std::string ValueCompletion(const ValueWords& value) {
    std::string words = Joined(value.values, " ");
    // The axes are a shell call placed inside the word list, so it runs at each completion. With
    // no listed values the list is just "$(_orvmotion_axes)".
    if (value.axis) words = "$(_orvmotion_axes)" + std::string(words.empty() ? "" : " ") + words;
    return "COMPREPLY=($(compgen -W \"" + words + "\" -- \"$cur\")); return ;;\n";
}

// Writes the script in the order bash will try things: find the command path, then simulator
// flags, values of the previous option, positionals, and last the command's own words. Each
// earlier answer returns, so moving a block changes which one wins.
void PrintBashCompletion(const CLI::App& root, std::ostream& out) {
    std::map<std::string, CommandWords> paths;
    std::vector<std::string> valueOptions;
    std::vector<std::string> fileOptions;
    Collect(root, "", paths, valueOptions, fileOptions);

    std::vector<std::string> commandPaths;
    for (const auto& [path, entry] : paths) {
        // Quoted because a path contains spaces, which would break a shell case pattern. The root
        // is left out: the text compared always holds at least a space.
        if (!path.empty()) commandPaths.push_back('"' + path + '"');
    }
    std::vector<std::string> optionsWithValues = fileOptions;
    // Both kinds take the next word, so the script must skip that word when it looks for commands.
    optionsWithValues.insert(optionsWithValues.end(), valueOptions.begin(), valueOptions.end());
    // The walk over the typed words keeps `path` and `given`. For "align flat " the first word
    // makes the path " align" and resets the count; " align flat" is no path, so `given` becomes
    // 1. An option that takes a value sets `value`, and the next word is skipped. The axis helper
    // repeats the line's connection options in an `info` call; without an answer it prints
    // nothing.
    out << "# bash completion for orvmotion and orvmotion-sim, written by "
           "'orvmotion completion bash'.\n"
           "_orvmotion_simulator_flags() {\n"
           "    \"$@\" --help 2>&1 | grep -o -- '--[a-z][a-z-]*' | sort -u\n"
           "}\n\n"
           "# The axis numbers of the controller the line names, when it answers within a "
           "second.\n"
           "_orvmotion_axes() {\n"
           "    local i word connection=() count\n"
           "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
           "        word=${COMP_WORDS[i]}\n"
           "        case \"$word\" in\n"
           "            --net-id|--route|--local-net-id) "
           "connection+=(\"$word\" \"${COMP_WORDS[i+1]}\") ;;\n"
           "            --net-id=*|--route=*|--local-net-id=*|--router) connection+=(\"$word\") "
           ";;\n"
           "        esac\n"
           "    done\n"
           "    count=$(timeout 1 \"${COMP_WORDS[0]}\" \"${connection[@]}\" --timeout 300 --json "
           "info 2>/dev/null |\n"
           "        sed -n 's/^ *\"axes\": *\\([0-9]*\\).*/\\1/p')\n"
           "    [ -n \"$count\" ] && seq 1 \"$count\"\n"
           "}\n\n"
           "_orvmotion() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    local path= word i words given=0 value=\n"
           "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
           "        word=${COMP_WORDS[i]}\n"
           "        if [ -n \"$value\" ]; then value=; continue; fi\n"
           "        case \"$word\" in\n"
           "            "
        << Joined(optionsWithValues, "|")
        << ") value=1; continue ;;\n"
           "            -*) continue ;;\n"
           "        esac\n"
           "        case \"$path $word\" in\n"
           "            "
        << Joined(commandPaths, "|")
        << ") path=\"$path $word\"; given=0 ;;\n"
           "            *) given=$((given + 1)) ;;\n"
           "        esac\n"
           "    done\n";
    // Comes before the option cases because a forwarding command's flags are unknown to this
    // parser. They are read from its own help instead; substr(1) drops the leading space, turning
    // the path " sim" into the word "sim".
    for (const auto& [path, entry] : paths) {
        if (!entry.forwardsToSimulator) continue;
        out << "    if [ \"$path\" = \"" << path << "\" ]; then\n"
            << "        COMPREPLY=($(compgen -W \"$(_orvmotion_simulator_flags "
               "\"${COMP_WORDS[0]}\" "
            << path.substr(1) << ")\" -- \"$cur\"))\n"
            << "        return\n"
            << "    fi\n";
    }
    // Must precede the case on `$prev` alone: an option with listed values is also in one of the
    // general lists, and matching there first would hide its values.
    out << "    case \"$path $prev\" in\n";
    for (const auto& [path, entry] : paths) {
        for (const auto& [flag, values] : entry.optionValues)
            out << "        \"" << path << " " << flag << "\") " << ValueCompletion({values});
    }
    out << "    esac\n"
           "    case \"$prev\" in\n";
    // Guarded, as is the next list, because a case branch with no pattern is a shell syntax error.
    if (!fileOptions.empty()) {
        out << "        " << Joined(fileOptions, "|")
            << ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
    }
    if (!valueOptions.empty()) {
        // A free value completes to nothing, which keeps command words from being offered in its
        // place.
        out << "        " << Joined(valueOptions, "|") << ") COMPREPLY=(); return ;;\n";
    }
    out << "    esac\n"
           "    if [[ $cur != -* ]]; then\n"
           "        case \"$path:$given\" in\n";
    for (const auto& [path, entry] : paths) {
        for (std::size_t index = 0; index < entry.positionals.size(); ++index) {
            const ValueWords& positional = entry.positionals[index];
            // Nothing to offer, so no branch is written and the script goes on to the command's
            // words. The index still advances, so later positionals keep their right number.
            if (positional.values.empty() && !positional.axis) continue;
            out << "            \"" << path << ":" << index << "\") "
                << ValueCompletion(positional);
        }
    }
    out << "        esac\n"
           "    fi\n"
           "    case \"$path\" in\n";
    // Includes the root, whose empty pattern matches while no command has been typed yet.
    for (const auto& [path, entry] : paths) {
        out << "        \"" << path << "\") words=\"" << Joined(entry.words, " ") << "\" ;;\n";
    }
    // What is left after the cases above is filtered by the word being typed. The separate
    // simulator program gets its own small function, which reads the flags from that program's
    // help.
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
    // An empty group hides the command from the help and, through the filter in Collect, from the
    // script it writes.
    completion->group("");
    auto shell = std::make_shared<std::string>("bash");
    completion->add_option("shell", *shell, "Shell to complete for")
        ->check(CLI::IsMember({"bash"}));
    // The callback captures `shell` without reading it: the option writes into that string during
    // parsing, so something must keep it alive. Printing waits for the action and walks the whole
    // parser, so commands registered after this one are covered too.
    completion->callback(
        [&app, &action, shell] { action = [&app] { PrintBashCompletion(app, std::cout); }; });
}

}  // namespace OrvTool
