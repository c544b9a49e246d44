// tavlon-cli: Tavlon's engines from a terminal.
//   tavlon-cli COMMAND [ARGS] [--home DIR]
// Exit codes: 0 done, 1 bad arguments (usage printed), 2 missing or inconsistent corpus.

#include "command.h"

#include "base/program_dir.h"
#include "corpus/program_files.h"

#include <cstdlib>
#include <iostream>

using namespace tavlon;
using namespace tavlon::cli;

namespace {

const OptionSpec kHomeOption{"--home", true};

void PrintUsage(std::ostream& out, const std::vector<std::unique_ptr<Command>>& commands) {
    out << "usage: tavlon-cli COMMAND [ARGS] [--home DIR]\n\n"
           "The program folder (corpus and settings) is --home DIR, else $TAVLON_HOME, else\n"
           "the folder of this program.\n\nCommands:\n";
    for (const auto& c : commands) {
        std::string line = "  " + c->Name() + " " + c->Synopsis();
        if (line.size() < 40)
            line.resize(40, ' ');
        else
            line += "  ";
        out << line << c->Summary() << "\n";
    }
}

void PrintCommandUsage(std::ostream& out, const Command& c) {
    out << "usage: tavlon-cli " << c.Name() << " " << c.Synopsis() << " [--home DIR]\n  "
        << c.Summary() << "\n";
}

} // namespace

int main(int argc, char** argv) {
    const auto commands = AllCommands();
    if (argc < 2) {
        PrintUsage(std::cerr, commands);
        return kExitUsage;
    }
    const std::string name = argv[1];
    if (name == "help" || name == "--help" || name == "-h") {
        PrintUsage(std::cout, commands);
        return kExitOk;
    }
    Command* command = nullptr;
    for (const auto& c : commands)
        if (c->Name() == name)
            command = c.get();
    if (!command) {
        std::cerr << "tavlon-cli: unknown command '" << name << "'\n\n";
        PrintUsage(std::cerr, commands);
        return kExitUsage;
    }

    std::vector<OptionSpec> specs = command->Options();
    specs.push_back(kHomeOption);
    ParsedArgs parsed;
    std::string error;
    if (!ParseArgs(std::vector<std::string>(argv + 2, argv + argc), specs, parsed, error)) {
        std::cerr << "tavlon-cli " << name << ": " << error << "\n";
        PrintCommandUsage(std::cerr, *command);
        return kExitUsage;
    }

    ProgramFiles files(ResolveProgramDir(parsed.Value("--home"),
                                         std::getenv(kHomeEnvironmentVariable),
                                         ExecutableDir(argv[0])));
    Context context{files, files.Home(), std::cout, std::cerr};
    if (command->NeedsCorpus()) {
        std::string detail;
        if (const auto problem = files.OpenCorpus(&detail)) {
            std::cerr << *problem << "\n(" << detail << ")\n";
            return kExitCorpus;
        }
    }
    const int code = command->Run(parsed, context);
    if (code == kExitUsage)
        PrintCommandUsage(std::cerr, *command);
    return code;
}
