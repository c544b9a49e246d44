/*
 * Formats the help text, each command's line and a man page from the Command and OptionSpec
 * tables. CommandLine, WriteOption and WriteLines build the plain help that CommandUsage and
 * ProgramUsage return; ManPage writes the same content as roff through Roff and WriteManOption.
 * CommonOptions is a static table that argument parsing and completion also read.
 */
#include "usage.h"

#include <sstream>

namespace tavlon::cli {

namespace {

// The column where an option's help starts, and the indents of the listing.
constexpr std::size_t kHelpColumn = 26;
// Both indents are six spaces, so in ProgramUsage the option lines start under the summary text.
constexpr const char* kSummaryIndent = "      ";
constexpr const char* kOptionIndent = "      ";

// A command with more options than this shows "[options]" in its line instead of each one.
constexpr std::size_t kOptionsShownInLine = 2;

std::string OptionWithValue(const OptionSpec& spec) {
    if (!spec.takesValue)
        return spec.name;
    // An option without a value name is shown with the placeholder VALUE.
    return spec.name + " " + (spec.valueName.empty() ? std::string("VALUE") : spec.valueName);
}

// Writes text whose lines after the first start at the given indent.
void WriteLines(std::ostream& out, const std::string& text, const std::string& indent) {
    // The indent is written after each newline, not before the first line, so the caller places
    // the first line; a closing newline is always added.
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
    // Example: "--home DIR" after the six-space indent is 16 characters, or 18 with a two-space
    // gap, so it is padded to column 26 and the help follows on the same line; a left part of 25
    // or more characters gets a line of its own, and the help starts on the next line at column
    // 26.
    if (left.size() + 2 > kHelpColumn) {
        out << left << '\n';
        left.clear();
    }
    left.resize(kHelpColumn, ' ');
    out << left;
    // Later help lines, marked by newlines in the help text, are indented to the same column.
    WriteLines(out, spec.help, std::string(kHelpColumn, ' '));
}

} // namespace

const std::vector<OptionSpec>& CommonOptions() {
    // A function-local static, built once on first use, so the returned reference stays valid for
    // the whole program.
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
    // With three or more options the line shows "[options]"; with up to two, each is shown in
    // brackets, with "..." after a repeatable one.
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
    // The summary starts after the two spaces written here, and WriteLines indents its later lines
    // the same way; only this command's own options are listed below, and --home appears in the
    // usage line alone.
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
    // The exit codes are printed from their constants, so the text follows any change to their
    // values.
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

namespace {

// Text for a man page: a backslash is written as \e, a hyphen as \- (so that options copied from
// the page are typed with real hyphens), and a line that would start with a control character
// is guarded. Continuation lines of the usage are joined: man fills its own lines.
std::string Roff(const std::string& text) {
    std::string out;
    bool lineStart = true;
    // lineStart is never set back to true: newlines become spaces, so only the text's first
    // character can begin a roff line and may need the \& guard.
    for (char c : text) {
        if (c == '\n') {
            out += ' ';
            continue;
        }
        if (lineStart && (c == '.' || c == '\''))
            out += "\\&";
        lineStart = false;
        // For example "--home" becomes "\-\-home", and a leading "." becomes "\&.".
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

void WriteManOption(std::ostream& out, const OptionSpec& spec) {
    out << ".TP\n\\fB" << Roff(spec.name) << "\\fR";
    if (spec.takesValue)
        out << " \\fI" << Roff(spec.valueName.empty() ? "VALUE" : spec.valueName) << "\\fR";
    if (spec.repeatable)
        out << " ...";
    // An option with no help still gets a body line, the zero-width \&, so each .TP entry has both
    // a tag and a body.
    out << '\n' << (spec.help.empty() ? std::string("\\&") : Roff(spec.help)) << '\n';
}

} // namespace

std::string ManPage(const std::vector<std::unique_ptr<Command>>& commands,
                    const std::string& version) {
    std::ostringstream out;
    // The date field of .TH is left empty; the version goes through Roff so that its hyphens are
    // escaped like the rest of the page.
    out << ".TH TAVLON\\-CLI 1 \"\" \"tavlon\\-cli " << Roff(version)
        << "\" \"User Commands\"\n"
           ".SH NAME\n"
           "tavlon\\-cli \\- ELS search, gematria, calendar and concordance of the Hebrew Bible "
           "from a terminal\n"
           ".SH SYNOPSIS\n"
           ".B tavlon\\-cli\n[\\fB\\-\\-home\\fR \\fIDIR\\fR] \\fICOMMAND\\fR [\\fIARGS\\fR]\n"
           ".br\n.B tavlon\\-cli \\-\\-version\n"
           ".br\n.B tavlon\\-cli help\n[\\fICOMMAND\\fR]\n"
           ".SH DESCRIPTION\n"
           "Tavlon's engines for scripts and batch work: each command below reads the corpus (the "
           "Hebrew text and its English translation) from the program folder and prints its "
           "answer on standard output.\n"
           ".SH OPTIONS\n"
           "These options are taken by every command, also before \\fICOMMAND\\fR.\n";
    for (const OptionSpec& spec : CommonOptions())
        WriteManOption(out, spec);
    out << ".SH COMMANDS\n";
    for (const auto& command : commands) {
        // Each command is a subsection titled by its CommandLine, quoted so that its spaces stay
        // in one title.
        out << ".SS \"" << Roff(CommandLine(*command)) << "\"\n"
            << Roff(command->Summary()) << '\n';
        for (const OptionSpec& spec : command->Options())
            WriteManOption(out, spec);
    }
    out << ".SH EXIT STATUS\n"
        << ".TP\n"
        << kExitOk << "\ndone\n"
        << ".TP\n"
        << kExitUsage << "\nbad arguments (the command's usage is printed)\n"
        << ".TP\n"
        << kExitCorpus << "\nthe corpus is missing or inconsistent\n"
        << ".TP\n"
        << kExitFailed << "\nthe work failed (a search, a report, a file, the output)\n"
        << ".TP\n128 + \\fIN\\fR\na search stopped by signal \\fIN\\fR (130 for Ctrl\\-C)\n"
           ".SH ENVIRONMENT\n"
           ".TP\n.B TAVLON_HOME\nthe program folder, when \\fB\\-\\-home\\fR is not given\n"
           ".TP\n.B XDG_DATA_HOME\nwhere the user's own files go (in \\fITavlon\\fR) when the "
           "program folder cannot be written\n"
           ".SH SEE ALSO\n"
           ".BR tavlon (1)\n";
    return out.str();
}

} // namespace tavlon::cli
