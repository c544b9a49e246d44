#pragma once
// One subcommand of tavlon-cli. Each lives in its own file under commands/ and registers
// itself there with a CommandRegistration; the common options (--home) and the corpus check
// are handled once, in main.cpp.

#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlon::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitCorpus = 2;

// A command's options: which take a value ("--home DIR") and which are plain flags.
struct OptionSpec {
    std::string name; // with the leading dashes
    bool takesValue = false;
    bool repeatable = false;
};

struct ParsedArgs {
    std::vector<std::string> positional;
    std::map<std::string, std::vector<std::string>> options; // flags map to one empty value

    bool Has(const std::string& name) const { return options.count(name) != 0; }
    std::optional<std::string> Value(const std::string& name) const;
};

// Parses args against the specs ("--name VALUE" or "--name=VALUE"; "--" ends the options).
// Returns false with a message for an unknown option, a missing value or a repeated option.
bool ParseArgs(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
               ParsedArgs& parsed, std::string& error);

// Parses a whole decimal number in [min, max].
bool ParseNumber(const std::string& text, long long min, long long max, long long& value);

struct Context {
    std::filesystem::path home; // the program folder
    std::ostream& out;
    std::ostream& err;
};

// Writes a report the user asked for (through a temporary file, so a failure leaves any old
// file whole); on failure says so on the error stream and returns false.
bool WriteReportFile(Context& context, const std::string& path, const std::string& bytes);

class Command {
public:
    virtual ~Command() = default;
    virtual std::string Name() const = 0;
    // Arguments after the name, e.g. "BOOK CHAPTER VERSE".
    virtual std::string Synopsis() const = 0;
    virtual std::string Summary() const = 0;
    // Options besides --home, which every command takes.
    virtual std::vector<OptionSpec> Options() const { return {}; }
    // Whether the command reads the corpus (then it is checked before Run).
    virtual bool NeedsCorpus() const { return true; }
    // Returns the exit code; kExitUsage makes the caller print this command's usage.
    virtual int Run(const ParsedArgs& args, Context& context) = 0;
};

using CommandFactory = std::unique_ptr<Command> (*)();

// A command file registers its command with one of these at namespace scope:
//     const CommandRegistration kRegistration(30, [] { ... });
// The usage lists the commands by order.
struct CommandRegistration {
    CommandRegistration(int order, CommandFactory factory);
};

// Every registered command, in order.
std::vector<std::unique_ptr<Command>> AllCommands();

} // namespace tavlon::cli
