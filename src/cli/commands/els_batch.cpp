/*
 * Runs one search per line of a batch file or of standard input. Each line that is not blank and
 * not a # comment is trimmed and echoed after kBatchHeaderMarker on the output. It is then split
 * into words, parsed against the option specs, and laid over the command line's defaults before
 * the caller's search runs on it. What each search writes to standard error is caught and passed
 * on with "NAME:LINE: " before every line. Failed line numbers are gathered and summed up at the
 * end, but an interrupted search ends the whole batch at once.
 */
#include "commands/els_batch.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

namespace tavlon::cli {

namespace {

constexpr const char* kBlanks = " \t\r\f\v";

// Both ends lose any of kBlanks; with \r among them, CRLF lines read in binary lose their \r too.
// An all-blank line gives an empty string.
std::string Trimmed(const std::string& line) {
    const auto first = line.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

// Writes what a search said, each line of it after the place of its batch line.
void PassOn(std::ostream& err, const std::string& place, const std::string& said) {
    std::istringstream lines(said);
    std::string line;
    while (std::getline(lines, line))
        err << place << line << "\n";
}

// "lines 3, 7 and 12", at most the first ten of them.
std::string LineList(const std::vector<std::size_t>& lines) {
    // With twelve lines the separators are all commas and the list ends "10 and 2 more"; " and "
    // joins only the real last item, when there are ten or fewer.
    constexpr std::size_t kNamed = 10;
    std::string text = lines.size() == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < lines.size() && i < kNamed; ++i) {
        if (i > 0)
            text += i + 1 == lines.size() ? " and " : ", ";
        text += std::to_string(lines[i]);
    }
    if (lines.size() > kNamed)
        text += " and " + std::to_string(lines.size() - kNamed) + " more";
    return text;
}

} // namespace

bool SplitBatchLine(const std::string& line, std::vector<std::string>& args, std::string& error) {
    args.clear();
    std::string arg;
    bool inArg = false;
    char quote = 0;
    // A quote starts an argument even when nothing is inside it, so '' gives an empty argument,
    // and quoted parts join their neighbours: a"b c"d gives "ab cd". There is no escape character.
    for (const char c : line) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                arg += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            inArg = true;
        } else if (std::strchr(kBlanks, c)) {
            if (inArg)
                args.push_back(std::move(arg));
            arg.clear();
            inArg = false;
        } else {
            arg += c;
            inArg = true;
        }
    }
    if (quote) {
        error = std::string("a quote (") + quote + ") is not closed";
        return false;
    }
    if (inArg)
        args.push_back(std::move(arg));
    return true;
}

bool ParseBatchLine(const std::vector<std::string>& lineArgs, const ParsedArgs& defaults,
                    const std::vector<OptionSpec>& specs, ParsedArgs& parsed, std::string& error) {
    ParsedArgs own;
    if (!ParseArgs(lineArgs, specs, own, error))
        return false;
    // A line's option replaces the default of that name whole, values and all; positional words
    // come only from the line.
    parsed.options = defaults.options;
    for (auto& [name, values] : own.options)
        parsed.options[name] = std::move(values);
    parsed.positional = std::move(own.positional);
    return true;
}

int RunBatch(const std::string& file, const ParsedArgs& defaults,
             const std::vector<OptionSpec>& specs, Context& context, const BatchSearch& search) {
    const bool standardInput = file == "-";
    const std::string name = standardInput ? "(standard input)" : file;
    std::ifstream opened;
    if (!standardInput) {
        std::error_code ec;
        // A folder is refused with its own message rather than with whatever open's errno would
        // say.
        if (std::filesystem::is_directory(file, ec)) {
            context.err << "The batch file cannot be read: " << file << " is a folder.\n";
            return kExitFailed;
        }
        opened.open(file, std::ios::binary);
        if (!opened) {
            context.err << "The batch file cannot be read: " << file << ": " << std::strerror(errno)
                        << "\n";
            return kExitFailed;
        }
    }
    std::istream& in = standardInput ? std::cin : opened;

    std::vector<std::size_t> failed;
    std::size_t searches = 0;
    std::size_t number = 0;
    std::string line;
    // number counts every physical line, skipped ones included, so each place names the file's own
    // line.
    while (std::getline(in, line)) {
        ++number;
        const std::string text = Trimmed(line);
        if (text.empty() || text[0] == '#')
            continue;
        ++searches;
        // The header comes before splitting and parsing, so a line that fails still has its header
        // on the output.
        context.out << kBatchHeaderMarker << text << "\n";
        const std::string place = name + ":" + std::to_string(number) + ": ";
        std::vector<std::string> args;
        ParsedArgs parsed;
        std::string error;
        if (!SplitBatchLine(text, args, error) ||
            !ParseBatchLine(args, defaults, specs, parsed, error)) {
            context.err << place << error << "\n";
            failed.push_back(number);
            continue;
        }
        std::ostringstream said;
        // Only standard error is redirected; rows still go straight to the shared output.
        Context lineContext{context.files, context.home, context.out, said};
        const int code = search(parsed, lineContext);
        PassOn(context.err, place, said.str());
        // Codes above kExitInterrupted are kExitInterrupted plus the signal; the lines after it
        // are not read and no summary is written.
        if (code > kExitInterrupted)
            return code; // Ctrl-C or SIGTERM stops the whole batch
        if (code != kExitOk)
            failed.push_back(number);
    }
    // bad() tells a read error apart from the normal end of the file.
    if (in.bad()) {
        context.err << "The batch file could not be read to its end: " << name << "\n";
        return kExitFailed;
    }
    if (failed.empty())
        return kExitOk;
    // searches counts only lines that were not skipped, so the summary reads e.g. "2 of 5 searches
    // failed".
    context.err << failed.size() << " of " << searches << " searches failed: " << LineList(failed)
                << " of " << name << ".\n";
    return kExitFailed;
}

} // namespace tavlon::cli
