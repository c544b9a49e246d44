#pragma once
// One subcommand of tavlon-cli. Each lives in its own file under commands/ and registers
// itself there with a CommandRegistration; the common options (--home, --version, --help), the
// corpus check and the usage text are handled once, in main.cpp and usage.cpp.

#include "base/json_text.h"
#include "files/program_files.h"
#include "report/table_text.h"

#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavlon {
class LetterFile;
class TextIndex;
} // namespace tavlon

namespace tavlon::cli {

// The exit codes of every command; scripts rely on them, and the README lists them.
inline constexpr int kExitOk = 0;     // done
inline constexpr int kExitUsage = 1;  // bad arguments (the command's usage is printed)
inline constexpr int kExitCorpus = 2; // the corpus is missing or inconsistent
inline constexpr int kExitFailed = 3; // the work failed (a search, a report, a file, the output)
// A search stopped by a signal ends with 128 + the signal's number, as a shell reports a
// program the signal killed: 130 for Ctrl-C (SIGINT), 143 for SIGTERM.
inline constexpr int kExitInterrupted = 128;

// A command's options: which take a value ("--width N") and which are plain flags. The usage
// text is generated from these, so an option is described in this one place.
struct OptionSpec {
    // A constructor rather than an aggregate, so short tables such as {"--width", true} still
    // compile without a warning for the fields they leave out.
    OptionSpec(std::string name_, bool takesValue_ = false, bool repeatable_ = false,
               std::string valueName_ = {}, std::string help_ = {})
        : name(std::move(name_)), takesValue(takesValue_), repeatable(repeatable_),
          valueName(std::move(valueName_)), help(std::move(help_)) {}

    std::string name; // with the leading dashes
    bool takesValue = false;
    bool repeatable = false;
    std::string valueName; // shown after the name in the usage: "N", "FILE"
    std::string help;      // one line for the usage; "\n" starts a continuation line
};

// The three kinds of option, for readable option tables.
inline OptionSpec FlagOption(std::string name, std::string help) {
    return {std::move(name), false, false, {}, std::move(help)};
}
inline OptionSpec ValueOption(std::string name, std::string valueName, std::string help) {
    return {std::move(name), true, false, std::move(valueName), std::move(help)};
}
inline OptionSpec RepeatedOption(std::string name, std::string valueName, std::string help) {
    return {std::move(name), true, true, std::move(valueName), std::move(help)};
}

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

// A Gregorian date given as the three arguments YEAR MONTH DAY (whole numbers of any sign: the
// calendar itself says which dates exist). False unless there are exactly three such.
bool ParseDateArguments(const std::vector<std::string>& positional, int& year, int& month,
                        int& day);

struct Context {
    ProgramFiles& files;        // every file of the program; the corpus opened once
    std::filesystem::path home; // the program folder (files.Home())
    std::ostream& out;
    std::ostream& err;
};

// Open a file of the corpus. The check before Run accepted it, so a failure means it changed or
// went since; the command says so in the words of that check, naming the file, and returns
// kExitCorpus.
// Says that a corpus file could not be opened (the corpus problem and the file); false.
bool SayCorpusFileUnreadable(Context& context, const std::filesystem::path& path);
bool OpenCorpusFile(Context& context, LetterFile& file, const std::filesystem::path& path);
bool OpenCorpusFile(Context& context, TextIndex& index, const std::filesystem::path& path);

// Writes a report the user asked for as WriteUserFile writes it (a file replaced whole or not at
// all, a link followed, /dev/stdout or a FIFO written into, a folder refused); on failure says
// so on the error stream and returns false.
bool WriteReportFile(Context& context, const std::string& path, const std::string& bytes);

// --format of the commands that print result rows: text (the rows, tab-separated), csv, json
// or html, through the same writers as the windows' "Save Results As...".
OptionSpec FormatOption();
// Reads --format into format (text when absent); false after saying what is wrong.
bool ReadTableFormat(const ParsedArgs& args, Context& context, TableFormat& format);

// --format of the commands that print one answer: text (default, as they always have) or json
// (one JSON document, with the fields the README lists for the command).
OptionSpec JsonFormatOption();
// Reads --format into json (false when absent or text); false after saying what is wrong.
bool ReadJsonFormat(const ParsedArgs& args, Context& context, bool& json);
// Prints the document on a line of its own; kExitOk.
int PrintJson(Context& context, const JsonObject& document);

class Command {
public:
    virtual ~Command() = default;
    virtual std::string Name() const = 0;
    // The arguments that are not options, e.g. "BOOK CHAPTER VERSE"; the usage adds the
    // options from Options().
    virtual std::string Synopsis() const = 0;
    // What the command does and prints; "\n" starts a continuation line.
    virtual std::string Summary() const = 0;
    // Options besides --home, which every command takes.
    virtual std::vector<OptionSpec> Options() const { return {}; }
    // Whether the command reads the corpus (then it is checked before Run).
    virtual bool NeedsCorpus() const { return true; }
    // Whether it reads the English text (Bible.dat, Bible.idx); when it does not, the check
    // only measures those files, which the command then never opens.
    virtual bool ReadsEnglishText() const { return true; }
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
