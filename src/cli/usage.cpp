#include "usage.h"

#include <sstream>

namespace tavlon::cli {

namespace {

// The column where an option's help starts, and the indents of the listing.
constexpr std::size_t kHelpColumn = 26;
constexpr const char* kSummaryIndent = "      ";
constexpr const char* kOptionIndent = "      ";

// A command with more options than this shows "[options]" in its line instead of each one.
constexpr std::size_t kOptionsShownInLine = 2;

std::string OptionWithValue(const OptionSpec& spec) {
    if (!spec.takesValue)
        return spec.name;
    return spec.name + " " + (spec.valueName.empty() ? std::string("VALUE") : spec.valueName);
}

// Writes text whose lines after the first start at the given indent.
void WriteLines(std::ostream& out, const std::string& text, const std::string& indent) {
    for (char c : text) {
        out << c;
        if (c == '\n')
            out << indent;
    }
    out << '\n';
}

void WriteOption(std::ostream& out, const OptionSpec& spec) {
    std::string left = kOptionIndent + OptionWithValue(spec);
    if (spec.repeatable)
        left += "...";
    if (spec.help.empty()) {
        out << left << '\n';
        return;
    }
    if (left.size() + 2 > kHelpColumn) {
        out << left << '\n';
        left.clear();
    }
    left.resize(kHelpColumn, ' ');
    out << left;
    WriteLines(out, spec.help, std::string(kHelpColumn, ' '));
}

} // namespace

const std::vector<OptionSpec>& CommonOptions() {
    static const std::vector<OptionSpec> options = {
        ValueOption("--home", "DIR",
                    "the program folder (corpus and files); else $TAVLON_HOME,\n"
                    "else the folder of this program"),
    };
    return options;
}

std::string CommandLine(const Command& command) {
    std::string line = command.Name();
    const std::vector<OptionSpec> options = command.Options();
    if (options.size() > kOptionsShownInLine) {
        line += " [options]";
    } else {
        for (const OptionSpec& spec : options)
            line += " [" + OptionWithValue(spec) + "]" + (spec.repeatable ? "..." : "");
    }
    // Appended in two steps: GCC 12 warns falsely (-Wrestrict) about " " + a temporary.
    if (const std::string synopsis = command.Synopsis(); !synopsis.empty()) {
        line += ' ';
        line += synopsis;
    }
    return line;
}

std::string CommandUsage(const Command& command) {
    std::ostringstream out;
    out << "usage: tavlon-cli " << CommandLine(command) << " [--home DIR]\n  ";
    WriteLines(out, command.Summary(), "  ");
    for (const OptionSpec& spec : command.Options())
        WriteOption(out, spec);
    return out.str();
}

std::string ProgramUsage(const std::vector<std::unique_ptr<Command>>& commands) {
    std::ostringstream out;
    out << "usage: tavlon-cli [--home DIR] COMMAND [ARGS]\n"
           "       tavlon-cli --version\n"
           "       tavlon-cli help\n\n"
           "Options of every command (also before COMMAND):\n";
    for (const OptionSpec& spec : CommonOptions())
        WriteOption(out, spec);
    out << "\nExit codes: " << kExitOk << " done, " << kExitUsage << " bad arguments, "
        << kExitCorpus << " corpus missing or inconsistent, " << kExitFailed
        << " the work failed.\n\nCommands:\n";
    for (const auto& command : commands) {
        out << "  " << CommandLine(*command) << "\n" << kSummaryIndent;
        WriteLines(out, command->Summary(), kSummaryIndent);
        for (const OptionSpec& spec : command->Options())
            WriteOption(out, spec);
    }
    return out.str();
}

} // namespace tavlon::cli
