#pragma once

// The parser calls the commands make, behind a small interface. CLI11's header costs
// seconds of compile time in every file that includes it (its inline code is compiled
// anew each time), so only the files that parse and inspect the command line include it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace OrvTool {

// An option just added, to be marked further.
class OptionSpec {
  public:
    explicit OptionSpec(CLI::Option& option) : option_(&option) {}

    OptionSpec& Required();
    OptionSpec& OneOf(const std::vector<std::string>& values);
    // Values shown in the help and offered by the completion, without refusing others (the
    // command checks the value itself).
    OptionSpec& Suggests(const std::vector<std::string>& values);
    OptionSpec& ShowDefault();

  private:
    CLI::Option* option_;
};

// A command (or the tool itself) that options and subcommands are added to.
class Command {
  public:
    explicit Command(CLI::App& parser) : parser_(&parser) {}

    Command Subcommand(const std::string& name, const std::string& description);
    // Exactly one of the subcommands must follow.
    void RequireSubcommand();

    OptionSpec Option(const std::string& name, std::string& value, const std::string& help);
    OptionSpec Option(const std::string& name, std::int64_t& value, const std::string& help);
    OptionSpec Option(const std::string& name, int& value, const std::string& help);
    OptionSpec Option(const std::string& name, double& value, const std::string& help);
    OptionSpec Option(const std::string& name, std::optional<double>& value,
                      const std::string& help);
    // Every occurrence adds one value.
    OptionSpec Option(const std::string& name, std::vector<std::string>& values,
                      const std::string& help);
    void Flag(const std::string& name, bool& value, const std::string& help);

    // Runs when the command line names this command (after its options are parsed).
    void OnChosen(std::function<void()> chosen);
    // Every word after this command, --help included, is handed unparsed to `chosen`.
    void ForwardArguments(std::function<void(std::vector<std::string>)> chosen);
    // Words this command does not know are accepted (and ignored).
    void AcceptAnyArguments();

  private:
    CLI::App* parser_;
};

}  // namespace OrvTool
