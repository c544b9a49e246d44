#pragma once
// The bash completion of tavlon-cli, written from the command table: the commands, each
// command's options, the range names of --range, and the user's languages for --language (asked
// of tavlon-cli itself when completing, since the user adds and removes them).

#include "command.h"

#include <memory>
#include <string>
#include <vector>

namespace tavlon::cli {

// A bash script that defines the completion function and registers it for tavlon-cli.
std::string BashCompletion(const std::vector<std::unique_ptr<Command>>& commands);

} // namespace tavlon::cli
