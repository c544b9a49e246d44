#pragma once
// The usage texts of tavlon-cli, built from each command's Synopsis, Summary and option table,
// so that `tavlon-cli help` and the usage printed after a bad argument never disagree.

#include "command.h"

#include <memory>
#include <string>
#include <vector>

namespace tavlon::cli {

// The options every command takes; they may also stand before the command's name.
const std::vector<OptionSpec>& CommonOptions();

// "els [options] WORD...": the command's name, its options and its other arguments.
std::string CommandLine(const Command& command);

// The usage of one command: its line, what it does, and each of its options.
std::string CommandUsage(const Command& command);

// The usage of the program: the common options and every command with its options.
std::string ProgramUsage(const std::vector<std::unique_ptr<Command>>& commands);

// The manual page of tavlon-cli (man(7) markup) from the same lines, summaries and option tables
// as the usage, so that `man tavlon-cli` says what `tavlon-cli help` says.
std::string ManPage(const std::vector<std::unique_ptr<Command>>& commands,
                    const std::string& version);

} // namespace tavlon::cli
