/*
 * Reads an ELS search's arguments into an ElsRequest. ReadOptions runs first: it sets the search
 * options, skips, numeric limits and output format, and loads an imported text through
 * ReadImportedText when --imported is given. ReadWords runs after it, because it reads
 * request.firstSkip, lastSkip, imported and all, which ReadOptions fills. TextOf then picks the
 * text those words are searched in. Each reader writes its own message and returns the exit code
 * of a refusal, or nullopt when the request may go on.
 */
#include "commands/els_request.h"

#include "corpus/hebrew_letters.h"
#include "els/search_setup.h"
#include "els/word_search.h"
#include "files/text_sources.h"
#include "import/code_page.h"

#include <algorithm>
#include <cctype>
#include <ostream>

namespace tavlon::cli {

namespace {

// Splits at the first ':' and parses each side as 1 to 0x7FFFFFFF, so "3:100" gives first 3 and
// last 100. Text with no colon, or either side out of range, returns false and leaves first and
// last untouched. The order of the two numbers is not compared here.
bool ParseSkips(const std::string& text, int& first, int& last) {
    const auto colon = text.find(':');
    long long a, b;
    if (colon == std::string::npos || !ParseNumber(text.substr(0, colon), 1, 0x7FFFFFFF, a) ||
        !ParseNumber(text.substr(colon + 1), 1, 0x7FFFFFFF, b))
        return false;
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

} // namespace

// The options are rebuilt from the corpus ranges on each call, so a request that is filled again
// starts from the defaults. Checks run in order and stop at the first refusal, so a later bad
// option goes unreported until the earlier one is fixed.
std::optional<int> ReadOptions(const ParsedArgs& args, Context& context, ElsRequest& request) {
    const std::vector<CorpusRange>& ranges = context.files.Tables().corpusRanges;
    SearchOptions& options = request.options;
    options = SearchOptions(ranges);
    if (const auto range = args.Value("--range")) {
        // The name must resolve to an index and SelectRange must accept it. Either failure gives
        // the same unknown-range message.
        const auto index = RangeIndexOfName(*range, ranges);
        if (!index || !SelectRange(options, *index, ranges)) {
            context.err << "Unknown range '" << *range << "'.\n";
            return kExitUsage;
        }
    }
    if (const auto skips = args.Value("--skips");
        skips && !ParseSkips(*skips, request.firstSkip, request.lastSkip)) {
        context.err << "--skips takes FIRST:LAST, two positive numbers.\n";
        return kExitUsage;
    }
    long long value;
    // An option that is not given returns true and leaves its field at the default already there.
    // A given value outside min..max writes the allowed range and returns false. value is shared
    // scratch space for all four calls.
    auto number = [&](const char* name, long long min, long long max, int& out) {
        const auto text = args.Value(name);
        if (!text)
            return true;
        if (!ParseNumber(*text, min, max, value)) {
            context.err << name << " takes a number from " << min << " to " << max << ".\n";
            return false;
        }
        out = static_cast<int>(value);
        return true;
    };
    if (!number("--width", CWordSearch::kMinWindow, 1000000, options.maxWidth) ||
        !number("--height", CWordSearch::kMinWindow, 1000000, options.maxHeight) ||
        !number("--prescan", 0, 1000000, request.prescan) ||
        !number("--matrix", 1, 0x7FFFFFFF, request.matrix))
        return kExitUsage;
    // Negative skips are on unless --no-negative is given, and the minimum-skip choice is on
    // unless --full is given.
    options.negativeSkips = args.Has("--no-negative") ? 0 : 1;
    options.cyclic = args.Has("--cyclic") ? 1 : 0;
    options.minSkipChoice = args.Has("--full") ? 0 : 1;
    request.json = args.Has("--json");
    if (!ReadTableFormat(args, context, request.format))
        return kExitUsage;
    // --json forces the JSON table format. It is refused only when --format names a different
    // format, so "--json --format json" is accepted.
    if (request.json) {
        if (args.Has("--format") && request.format != TableFormat::kJson) {
            context.err << "--json and --format " << *args.Value("--format")
                        << " ask for two formats.\n";
            return kExitUsage;
        }
        request.format = TableFormat::kJson;
    }
    request.all = args.Has("--all");
    // --all is refused unless --full is given, whether or not a word count is known yet; ReadWords
    // then limits it to one word.
    if (request.all && !args.Has("--full")) {
        context.err << "--all goes with --full.\n";
        return kExitUsage;
    }

    // An imported text: its library entry, searched whole.
    if (const auto text = args.Value("--imported")) {
        if (const auto refused = ReadImportedText(*text, context, request.imported))
            return refused;
        // request.matrix is above 0 only when --matrix was given, since its parse range starts at
        // 1 and the field defaults to 0.
        if (args.Has("--keys") || args.Has("--range") || request.matrix > 0) {
            context.err << "--keys, --range and --matrix do not apply to an imported text.\n";
            return kExitUsage;
        }
    }
    return std::nullopt;
}

std::optional<int> ReadImportedText(const std::string& index, Context& context,
                                    std::optional<ImportedText>& text) {
    ImportIndex library;
    std::string libraryError;
    // A library that cannot be read is a failure (kExitFailed), while a bad index below is a usage
    // error (kExitUsage).
    if (!library.Load(context.files.ImportIndex(), &libraryError)) {
        context.err << "The library of imported texts could not be read: " << libraryError << "\n";
        return kExitFailed;
    }
    long long at;
    // The index is compared with Count, so with 3 texts, "3" is refused and "0" to "2" are
    // accepted.
    if (!ParseNumber(index, 0, 0x7FFFFFFF, at) || static_cast<std::size_t>(at) >= library.Count()) {
        context.err << "There is no imported text " << index << " (see tavlon-cli imports).\n";
        return kExitUsage;
    }
    // An entry whose files are gone is refused here rather than failing later, during the search.
    if (!library.FilesPresent(static_cast<std::size_t>(at))) {
        context.err << "The files of imported text " << at << " are missing from "
                    << library.Folder().string() << ".\n";
        return kExitFailed;
    }
    text = library.At(static_cast<std::size_t>(at));
    return std::nullopt;
}

ElsTextSource TextOf(const ElsRequest& request, const ProgramFiles& files) {
    if (request.imported)
        return ElsTextSource(files.ImportsFolder(), *request.imported);
    return HebrewTextSource(files);
}

// Each word gets the skip range that ReadOptions read. Any refusal stops the loop, and words
// already pushed stay in request.words.
std::optional<int> ReadWords(const ParsedArgs& args, Context& context, ElsRequest& request) {
    if (args.positional.empty()) {
        context.err << "No words entered for search\n";
        return kExitUsage;
    }
    const std::optional<ImportedText>& imported = request.imported;
    for (const std::string& typed : args.positional) {
        SearchWord w;
        w.firstSkip = request.firstSkip;
        w.lastSkip = request.lastSkip;
        if (imported) {
            // Typed in the text's own script: its code page, then the character each byte
            // is taken as (capitals and final forms fold as in the text).
            const auto bytes = Utf8ToCodePage(typed, imported->font.lfCharSet);
            if (bytes)
                for (const char c : *bytes)
                    if (const std::uint8_t t = imported->charMap[static_cast<std::uint8_t>(c)])
                        w.word.push_back(static_cast<char>(t));
            if (!bytes || w.word.size() != bytes->size()) {
                context.err << "'" << typed << "' is not a word of the imported text's letters.\n";
                return kExitUsage;
            }
        } else if (args.Has("--keys")) {
            w.word = KeyboardToHebrew(typed);
        } else if (!Utf8ToHebrew(typed, w.word) ||
                   std::any_of(w.word.begin(), w.word.end(), [](char c) {
                       return std::isalpha(static_cast<unsigned char>(c));
                   })) {
            context.err << "'" << typed << "' is not a Hebrew word (use --keys for Latin keys).\n";
            return kExitUsage;
        }
        // For Hebrew, the length is counted after final forms are folded; for an imported text, it
        // is counted on the mapped letters. Fewer than 2 letters is refused.
        if ((imported ? w.word : FoldFinals(w.word)).size() < 2) {
            context.err << "Word must consist of at least 2 characters\n";
            return kExitUsage;
        }
        request.words.push_back(w);
    }
    // The count limit and the one-word rule for --all are checked only after every word has been
    // read and accepted.
    if (request.words.size() > static_cast<std::size_t>(CWordSearch::kMaxWords)) {
        context.err << "At most " << CWordSearch::kMaxWords << " words can be searched at once.\n";
        return kExitUsage;
    }
    if (request.all && request.words.size() != 1) {
        context.err << "--all searches one word.\n";
        return kExitUsage;
    }
    return std::nullopt;
}

} // namespace tavlon::cli
