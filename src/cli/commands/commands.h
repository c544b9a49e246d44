#pragma once
// Factories of the subcommands, one file each in this folder.

#include "command.h"

namespace tavlon::cli {

std::unique_ptr<Command> MakeInfoCommand();
std::unique_ptr<Command> MakeLocateCommand();
std::unique_ptr<Command> MakeVerseCommand();
std::unique_ptr<Command> MakeElsCommand();

} // namespace tavlon::cli
