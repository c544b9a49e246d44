/*
 * Parses a command's arguments and numbers, and turns failures into messages on the error stream
 * for the callers to return with. ParseArgs fills a ParsedArgs that Value, Has, ReadTableFormat
 * and ReadJsonFormat then read. The corpus openers and WriteReportFile return false after
 * printing, so a command can test their results in one expression. ParseNumber is the one number
 * parser, used by ParseDateArguments and by the commands.
 */
#include "command.h"

#include "base/atomic_file.h"
#include "corpus/corpus_files.h"
#include "corpus/letter_file.h"
#include "corpus/text_index.h"

#include <charconv>
#include <climits>
#include <ostream>

namespace tavlon::cli {

// Flags store one empty string, so Value returns "" for a flag that was given. A repeatable option
// yields its last value: "--en a --en b" gives "b".
std::optional<std::string> ParsedArgs::Value(const std::string& name) const {
    const auto it = options.find(name);
    if (it == options.end() || it->second.empty())
        return std::nullopt;
    return it->second.back();
}

bool ParseArgs(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
               ParsedArgs& parsed, std::string& error) {
    // Set by a bare "--"; every argument after it is positional, even one that starts with "--".
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only words of two or more characters starting with "--" are options, so "-x", "-" and ""
        // all go to positional.
        if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            parsed.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // With no '=' the find gives npos, and substr then takes the whole argument as the name.
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const OptionSpec* spec = nullptr;
        // The loop does not stop at a match, so if two specs share a name the last one is used.
        for (const OptionSpec& s : specs)
            if (s.name == name)
                spec = &s;
        if (!spec) {
            error = "unknown option " + name;
            return false;
        }
        // Checked against what parsed already holds, so a ParsedArgs that is filled twice counts
        // the options of both calls.
        if (parsed.Has(name) && !spec->repeatable) {
            error = "option " + name + " given twice";
            return false;
        }
        std::string value;
        if (spec->takesValue) {
            // "--width=" is accepted with an empty value, which a later ParseNumber then rejects.
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size() && args[i + 1].compare(0, 2, "--") != 0) {
                value = args[++i];
            } else {
                error = "option " + name + " needs a value";
                return false;
            }
        } else if (equals != std::string::npos) {
            error = "option " + name + " takes no value";
            return false;
        }
        parsed.options[name].push_back(value);
    }
    return true;
}

bool ParseNumber(const std::string& text, long long min, long long max, long long& value) {
    long long v = 0;
    const char* end = text.data() + text.size();
    // from_chars accepts a leading '-' but no '+' or spaces; a value beyond long long gives
    // result_out_of_range and fails here.
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // ptr != end rejects trailing characters such as "12x"; "007" passes as 7.
    if (ec != std::errc() || ptr != end || text.empty() || v < min || v > max)
        return false;
    value = v;
    return true;
}

bool SayCorpusFileUnreadable(Context& context, const std::filesystem::path& path) {
    context.err << kCorpusProblemMessage << "\n(" << path.string() << " could not be opened)\n";
    // Always false, so that OpenCorpusFile can put this call after a failed Open with ||.
    return false;
}

bool OpenCorpusFile(Context& context, LetterFile& file, const std::filesystem::path& path) {
    return file.Open(path) || SayCorpusFileUnreadable(context, path);
}

bool OpenCorpusFile(Context& context, TextIndex& index, const std::filesystem::path& path) {
    return index.Open(path) || SayCorpusFileUnreadable(context, path);
}

bool ParseDateArguments(const std::vector<std::string>& positional, int& year, int& month,
                        int& day) {
    long long y, m, d;
    // The INT_MIN..INT_MAX bounds make the casts below exact; whether the date exists is left to
    // the calendar code.
    if (positional.size() != 3 || !ParseNumber(positional[0], INT_MIN, INT_MAX, y) ||
        !ParseNumber(positional[1], INT_MIN, INT_MAX, m) ||
        !ParseNumber(positional[2], INT_MIN, INT_MAX, d))
        return false;
    year = static_cast<int>(y);
    month = static_cast<int>(m);
    day = static_cast<int>(d);
    return true;
}

bool WriteReportFile(Context& context, const std::string& path, const std::string& bytes) {
    std::string error;
    if (WriteUserFile(path, bytes, &error))
        return true;
    context.err << "The report was not written: " << error << "\n";
    return false;
}

OptionSpec FormatOption() {
    return ValueOption("--format", "FORMAT",
                       "text (default: the rows, tab-separated), csv, json or html");
}

bool ReadTableFormat(const ParsedArgs& args, Context& context, TableFormat& format) {
    // Set first, so a missing --format leaves text; an unknown name also leaves text but returns
    // false.
    format = TableFormat::kText;
    const auto name = args.Value("--format");
    if (!name)
        return true;
    if (const auto named = TableFormatNamed(*name)) {
        format = *named;
        return true;
    }
    context.err << "Unknown format '" << *name << "': use text, csv, json or html.\n";
    return false;
}

OptionSpec JsonFormatOption() {
    return ValueOption("--format", "FORMAT", "text (default) or json");
}

bool ReadJsonFormat(const ParsedArgs& args, Context& context, bool& json) {
    const auto name = args.Value("--format");
    // json is set before the check, so "--format csv" leaves it false and the call returns false
    // after printing.
    json = name && *name == "json";
    if (!name || json || *name == "text")
        return true;
    context.err << "Unknown format '" << *name << "': use text or json.\n";
    return false;
}

int PrintJson(Context& context, const JsonObject& document) {
    context.out << document.Str() << "\n";
    return kExitOk;
}

} // namespace tavlon::cli
