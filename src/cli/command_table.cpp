#include "command.h"

#include "commands/commands.h"

namespace tavlon::cli {

// Every command of tavlon-cli, in the order the usage lists them.
std::vector<std::unique_ptr<Command>> AllCommands() {
    std::vector<std::unique_ptr<Command>> all;
    all.push_back(MakeInfoCommand());
    all.push_back(MakeLocateCommand());
    all.push_back(MakeVerseCommand());
    all.push_back(MakeElsCommand());
    return all;
}

} // namespace tavlon::cli
