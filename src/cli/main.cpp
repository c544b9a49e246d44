// tavlon-cli: Tavlon's engines from a terminal.
//   tavlon-cli [--home DIR] COMMAND [ARGS] [--home DIR]
//   tavlon-cli --version | help [COMMAND]
//   tavlon-cli help --man | --bash-completion  (the build writes the manual and the completion)
// The exit codes are the table in command.h.

#include "command.h"
#include "completion.h"
#include "usage.h"

#include "base/program_dir.h"
#include "corpus/corpus_files.h"
#include "files/program_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

using namespace tavlon;
using namespace tavlon::cli;

namespace {

Command* FindCommand(const std::vector<std::unique_ptr<Command>>& commands,
                     const std::string& name) {
    for (const auto& c : commands)
        if (c->Name() == name)
            return c.get();
    return nullptr;
}

bool IsCommonOption(const std::string& arg) {
    for (const OptionSpec& spec : CommonOptions())
        if (arg == spec.name || arg.rfind(spec.name + "=", 0) == 0)
            return true;
    return false;
}

// The corpus message, then the folder that was checked, so that a script's log shows where the
// program looked.
void ReportCorpusProblem(const std::string& problem, const std::filesystem::path& home,
                         const std::string& detail) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(home, ec);
    std::cerr << problem << "\nThe program folder checked: " << (ec ? home : folder).string()
              << "\n";
    if (!detail.empty())
        std::cerr << "(" << detail << ")\n";
}

// What a command prints is its answer: a script reading it must not take an output that was
// cut short (a full disk, a closed file) for a whole one. Flushes standard output; when anything
// written there was lost, says so on standard error and a success becomes kExitFailed.
int CheckOutput(int code) {
    errno = 0;
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    const int lost = errno;
    if (std::cout && flushed && !std::ferror(stdout))
        return code;
    std::cerr << "tavlon-cli: the output could not be written";
    if (lost)
        std::cerr << ": " << std::strerror(lost);
    std::cerr << "\n";
    return code == kExitOk ? kExitFailed : code;
}

int Run(int argc, char** argv) {
    const auto commands = AllCommands();
    const std::vector<std::string> args(argv + 1, argv + argc);

    // The common options may stand before the command, as "git -C DIR status" does; they are
    // handed to the command's own parsing, which also takes them after the name.
    std::vector<std::string> leading;
    std::size_t at = 0;
    while (at < args.size() && IsCommonOption(args[at])) {
        leading.push_back(args[at]);
        if (args[at].find('=') == std::string::npos && at + 1 < args.size())
            leading.push_back(args[++at]);
        ++at;
    }
    if (at >= args.size()) {
        std::cerr << ProgramUsage(commands);
        return kExitUsage;
    }
    const std::string& name = args[at];
    if (name == "--version") {
        std::cout << "tavlon-cli " << TAVLON_VERSION << "\n";
        return kExitOk;
    }
    if (name == "help" || name == "--help" || name == "-h") {
        // The manual page and the bash completion, written from the same tables as this help
        // when the program is built, so the installed copies cannot drift from it.
        if (at + 1 < args.size() && args[at + 1] == "--man") {
            std::cout << ManPage(commands, TAVLON_VERSION);
            return kExitOk;
        }
        if (at + 1 < args.size() && args[at + 1] == "--bash-completion") {
            std::cout << BashCompletion(commands);
            return kExitOk;
        }
        if (at + 1 < args.size()) {
            const Command* command = FindCommand(commands, args[at + 1]);
            if (!command) {
                std::cerr << "tavlon-cli: unknown command '" << args[at + 1] << "'\n\n"
                          << ProgramUsage(commands);
                return kExitUsage;
            }
            std::cout << CommandUsage(*command);
            return kExitOk;
        }
        std::cout << ProgramUsage(commands);
        return kExitOk;
    }
    Command* found = FindCommand(commands, name);
    if (!found) {
        std::cerr << "tavlon-cli: unknown command '" << name << "'\n\n" << ProgramUsage(commands);
        return kExitUsage;
    }
    Command& command = *found;

    std::vector<OptionSpec> specs = command.Options();
    specs.insert(specs.end(), CommonOptions().begin(), CommonOptions().end());
    std::vector<std::string> commandArgs = leading;
    commandArgs.insert(commandArgs.end(), args.begin() + static_cast<long>(at) + 1, args.end());
    ParsedArgs parsed;
    std::string error;
    if (!ParseArgs(commandArgs, specs, parsed, error)) {
        std::cerr << "tavlon-cli " << name << ": " << error << "\n" << CommandUsage(command);
        return kExitUsage;
    }

    ProgramFiles files = LocateProgramFiles(
        {parsed.Value("--home"), std::getenv(kHomeEnvironmentVariable),
         std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), ExecutableDir(argv[0])});
    Context context{files, files.Home(), std::cout, std::cerr};
    if (command.NeedsCorpus()) {
        SetCorpusTextsRead(command.ReadsEnglishText() ? CorpusTexts::kBoth : CorpusTexts::kHebrew);
        std::string detail;
        if (const auto problem = files.OpenCorpus(&detail)) {
            ReportCorpusProblem(*problem, files.Home(), detail);
            return kExitCorpus;
        }
    }
    const int code = command.Run(parsed, context);
    if (code == kExitUsage)
        std::cerr << CommandUsage(command);
    return code;
}

} // namespace

int main(int argc, char** argv) {
    return CheckOutput(Run(argc, argv));
}
