/*
 * Passes the commands' option and subcommand calls on to CLI11, so that they need not include its
 * header. Command and OptionSpec hold plain pointers to objects the parser owns, so they can be
 * copied freely but must not outlive it. Variables given to Option and Flag are bound by reference
 * and written during parsing, so they must live until then.
 */
#include "CommandBuilder.h"

#include <CLI/CLI.hpp>
#include <utility>

namespace OrvTool {

OptionSpec& OptionSpec::Required() {
    option_->required();
    return *this;
}

OptionSpec& OptionSpec::OneOf(const std::vector<std::string>& values) {
    option_->check(CLI::IsMember(values));
    return *this;
}

OptionSpec& OptionSpec::Suggests(const std::vector<std::string>& values) {
    std::string listed;
    for (const std::string& value : values) listed += (listed.empty() ? "" : ",") + value;
    // The check returns an empty string, which CLI11 takes as success, so any value passes. Only
    // its description matters: "a" and "b" become "{a,b}", which the help shows and the completion
    // script reads back.
    option_->check(CLI::Validator([](std::string&) { return std::string(); }, "{" + listed + "}"));
    return *this;
}

OptionSpec& OptionSpec::ShowDefault() {
    // Captures the variable's current value, so the variable must hold its default before this
    // call.
    option_->capture_default_str();
    return *this;
}

Command Command::Subcommand(const std::string& name, const std::string& description) {
    return Command(*parser_->add_subcommand(name, description));
}

void Command::RequireSubcommand() {
    parser_->require_subcommand(1);
}

OptionSpec Command::Option(const std::string& name, std::string& value, const std::string& help) {
    return OptionSpec(*parser_->add_option(name, value, help));
}

OptionSpec Command::Option(const std::string& name, std::int64_t& value, const std::string& help) {
    return OptionSpec(*parser_->add_option(name, value, help));
}

OptionSpec Command::Option(const std::string& name, int& value, const std::string& help) {
    return OptionSpec(*parser_->add_option(name, value, help));
}

OptionSpec Command::Option(const std::string& name, double& value, const std::string& help) {
    return OptionSpec(*parser_->add_option(name, value, help));
}

OptionSpec Command::Option(const std::string& name, std::optional<double>& value,
                           const std::string& help) {
    return OptionSpec(*parser_->add_option(name, value, help));
}

OptionSpec Command::Option(const std::string& name, std::vector<std::string>& values,
                           const std::string& help) {
    // Without take_all, CLI11 may apply another policy to an option that is repeated.
    return OptionSpec(*parser_->add_option(name, values, help)->take_all());
}

void Command::Flag(const std::string& name, bool& value, const std::string& help) {
    parser_->add_flag(name, value, help);
}

void Command::OnChosen(std::function<void()> chosen) {
    parser_->callback(std::move(chosen));
}

void Command::ForwardArguments(std::function<void(std::vector<std::string>)> chosen) {
    CLI::App* parser = parser_;
    // Called without a name this removes the help flag, so --help stays among the words to
    // forward.
    parser->set_help_flag();
    parser->allow_extras();
    // Parsing stops at the first unknown word and leaves the rest untouched; with fallthrough off,
    // the parent's options are not matched against those words either.
    parser->prefix_command();
    parser->fallthrough(false);
    // The leftover words exist only after parsing, so they are fetched inside the callback. The
    // raw pointer is good there because the parser itself owns the callback.
    parser->callback([parser, chosen = std::move(chosen)] { chosen(parser->remaining()); });
}

void Command::AcceptAnyArguments() {
    parser_->allow_extras();
}

}  // namespace OrvTool
