// tavlon-cli els [options] WORD...: an ELS search over the Hebrew text, as the search window
// runs it, with the result list printed one row per line.

#include "command.h"

#include "corpus/book_tables.h"
#include "corpus/corpus_files.h"
#include "corpus/hebrew_letters.h"
#include "corpus/letter_file.h"
#include "corpus/text_index.h"
#include "els/els_report.h"
#include "els/min_skip_cache.h"
#include "els/result_row.h"
#include "els/search_options.h"
#include "els/word_search.h"
#include "import/code_page.h"
#include "import/import_index.h"
#include "import/imported_els_report.h"
#include "import/imported_files.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <ostream>
#include <map>
#include <optional>
#include <sstream>

namespace tavlon::cli {

namespace {

constexpr int kExitSearchFailed = 3;

const char* const kRangeNames[] = {"torah",   "tanach",  "genesis",    "exodus",
                                   "leviticus", "numbers", "deuteronomy"};

// Collects the engine's reports on its thread; the main thread waits for the end.
class CliClient : public SearchClient {
public:
    explicit CliClient(std::ostream* liveRows) : liveRows_(liveRows) {}

    void OnResult(const ElsResult& result) override {
        std::lock_guard lock(mutex_);
        results.push_back(result);
        if (liveRows_) {
            const ElsResultRow row = FormatElsResultRow(result, static_cast<int>(results.size() - 1));
            *liveRows_ << row.location << '\t' << row.proximity << '\t' << row.line << '\t'
                       << row.skips << '\n';
        }
    }
    void OnWordsScanned() override { wordsScanned = true; }
    void OnSearchDone(int code) override {
        std::lock_guard lock(mutex_);
        code_ = code;
        done_.notify_all();
    }
    // Waits up to period for the end; returns the code, or -1 while the search runs.
    int WaitFor(std::chrono::milliseconds period) {
        std::unique_lock lock(mutex_);
        done_.wait_for(lock, period, [&] { return code_ >= 0; });
        return code_;
    }

    std::vector<ElsResult> results;
    std::atomic<bool> wordsScanned{false};

private:
    std::ostream* liveRows_;
    std::mutex mutex_;
    std::condition_variable done_;
    int code_ = -1;
};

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

std::string JsonEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

void PrintJson(std::ostream& out, const std::vector<ElsResult>& results) {
    out << "[";
    for (std::size_t i = 0; i < results.size(); ++i) {
        const ElsResult& r = results[i];
        const ElsResultRow row = FormatElsResultRow(r, static_cast<int>(i));
        out << (i ? ",\n " : "\n ") << "{\"location\": \"" << JsonEscape(row.location)
            << "\", \"proximity\": \"" << row.proximity << "\", \"line\": " << r.rowWidth
            << ", \"skips\": \"" << row.skips << "\", \"width\": " << r.width
            << ", \"height\": " << r.height << ", \"topLeft\": " << r.topLeft
            << ", \"occurrences\": [";
        for (std::size_t k = 0; k < r.occurrences.size(); ++k) {
            const Occurrence& o = r.occurrences[k];
            out << (k ? ", " : "") << "{\"start\": " << o.start << ", \"skip\": " << o.skip
                << ", \"reversed\": " << o.reversed << ", \"length\": " << o.length << "}";
        }
        out << "]}";
    }
    out << (results.empty() ? "]\n" : "\n]\n");
}

// The result's rectangle as rows of letters, each row drawn right to left as the code matrix
// draws Hebrew; the words' letters in their colours on a terminal, else in brackets.
void PrintMatrix(std::ostream& out, const ElsResult& r, LetterFile& text, bool colour) {
    std::map<std::uint64_t, std::uint32_t> marked;
    for (const Occurrence& o : r.occurrences)
        for (std::uint64_t k = 0; k < o.length; ++k)
            marked[o.start + k * std::uint64_t(o.skip)] = o.colour;
    for (int row = 0; row < r.height; ++row) {
        std::string line;
        for (int col = r.width - 1; col >= 0; --col) {
            const std::uint64_t p = r.topLeft + std::uint64_t(row) * r.rowWidth + col;
            const std::string letter =
                HebrewToUtf8(std::string(1, static_cast<char>(text.LetterAt(static_cast<std::uint32_t>(p)))));
            const auto it = marked.find(p);
            if (it == marked.end()) {
                line += colour ? " " + letter + " " : " " + letter + " ";
            } else if (colour) {
                const std::uint32_t c = it->second; // 0x00BBGGRR
                char escape[48];
                std::snprintf(escape, sizeof escape, "\x1b[1;38;2;%u;%u;%um", c & 0xFF,
                              (c >> 8) & 0xFF, (c >> 16) & 0xFF);
                line += std::string(" ") + escape + letter + "\x1b[0m ";
            } else {
                line += "[" + letter + "]";
            }
        }
        out << line << "\n";
    }
}

class ElsCommand : public Command {
public:
    std::string Name() const override { return "els"; }
    std::string Synopsis() const override { return "[options] WORD..."; }
    std::string Summary() const override {
        return "ELS search of the Hebrew text; one result per line:\n"
               "      Location, Proximity, Line, Skips (tab-separated)\n"
               "      --keys              words typed with the Latin keys of the Hebrew layout\n"
               "      --range NAME        torah (default), tanach, genesis ... deuteronomy\n"
               "      --skips FIRST:LAST  every word's skip range (default 1:20000)\n"
               "      --full              all occurrences of a one-word search (not minimum skip)\n"
               "      --no-negative       no backward sequences;  --cyclic\n"
               "      --width N --height N  largest result window (default 100 x 100)\n"
               "      --prescan N         minimum-skip prescan depth (default 3, 0 = none)\n"
               "      --json              results as JSON;  --matrix K  also draw result K\n"
               "      --report FILE       write the RTF report\n"
               "      --imported INDEX    search imported text INDEX (see imports); words in its\n"
               "                          own letters, locations line:letter";
    }
    std::vector<OptionSpec> Options() const override {
        return {{"--keys"},          {"--range", true},  {"--skips", true}, {"--full"},
                {"--no-negative"},   {"--cyclic"},       {"--width", true}, {"--height", true},
                {"--prescan", true}, {"--json"},         {"--matrix", true}, {"--report", true},
                {"--imported", true}};
    }

    int Run(const ParsedArgs& args, Context& context) override {
        // Options.
        BookTables tables;
        std::string error;
        if (!tables.Load(context.home / kTanachIdx, &error)) {
            context.err << error << "\n";
            return kExitCorpus;
        }
        SearchOptions options(tables.corpusRanges);
        if (const auto range = args.Value("--range")) {
            int index = -1;
            for (int i = 0; i < 7; ++i)
                if (*range == kRangeNames[i])
                    index = i;
            if (index < 0 || index >= static_cast<int>(tables.corpusRanges.size())) {
                context.err << "Unknown range '" << *range << "'.\n";
                return kExitUsage;
            }
            options.rangeIndex = index;
            options.rangeStart = tables.corpusRanges[index].first;
            options.rangeEnd = tables.corpusRanges[index].last;
        }
        int firstSkip = SearchWord::kDefaultFirstSkip, lastSkip = SearchWord::kDefaultLastSkip;
        if (const auto skips = args.Value("--skips"); skips && !ParseSkips(*skips, firstSkip, lastSkip)) {
            context.err << "--skips takes FIRST:LAST, two positive numbers.\n";
            return kExitUsage;
        }
        long long value;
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
        int prescan = 3, matrix = 0;
        if (!number("--width", 0, 1000000, options.maxWidth) ||
            !number("--height", 0, 1000000, options.maxHeight) ||
            !number("--prescan", 0, 1000000, prescan) || !number("--matrix", 1, 0x7FFFFFFF, matrix))
            return kExitUsage;
        options.negativeSkips = args.Has("--no-negative") ? 0 : 1;
        options.cyclic = args.Has("--cyclic") ? 1 : 0;
        options.minSkipChoice = args.Has("--full") ? 0 : 1;

        // An imported text: its library entry, searched whole.
        std::optional<ImportedText> imported;
        std::filesystem::path importsFolder = ImportsFolder(context.home);
        if (const auto text = args.Value("--imported")) {
            ImportIndex library;
            library.Load(ImportIndexPath(context.home));
            long long index;
            if (!ParseNumber(*text, 0, 0x7FFFFFFF, index) ||
                static_cast<std::size_t>(index) >= library.Count()) {
                context.err << "There is no imported text " << *text << " (see tavlon-cli imports).\n";
                return kExitUsage;
            }
            imported = library.At(static_cast<std::size_t>(index));
            if (args.Has("--keys") || args.Has("--range") || matrix > 0) {
                context.err << "--keys, --range and --matrix do not apply to an imported text.\n";
                return kExitUsage;
            }
            options.rangeStart = options.rangeEnd = 0;
        }

        // Words.
        if (args.positional.empty()) {
            context.err << "No words entered for search\n";
            return kExitUsage;
        }
        std::vector<SearchWord> words;
        for (const std::string& typed : args.positional) {
            SearchWord w;
            w.firstSkip = firstSkip;
            w.lastSkip = lastSkip;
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
                       std::any_of(w.word.begin(), w.word.end(),
                                   [](char c) { return std::isalpha(static_cast<unsigned char>(c)); })) {
                context.err << "'" << typed << "' is not a Hebrew word (use --keys for Latin keys).\n";
                return kExitUsage;
            }
            if ((imported ? w.word : FoldFinals(w.word)).size() < 2) {
                context.err << "Word must consist of at least 2 characters\n";
                return kExitUsage;
            }
            words.push_back(w);
        }
        if (words.size() > static_cast<std::size_t>(CWordSearch::kMaxWords)) {
            context.err << "At most " << CWordSearch::kMaxWords << " words can be searched at once.\n";
            return kExitUsage;
        }

        // The search, as the search window runs it.
        MinSkipCache cache;
        cache.Load(context.home / kMinSkipCacheFile);
        VerseIndex verses;
        LineIndex lines;
        TextIndex* locator = &verses;
        std::filesystem::path dataFile = context.home / kTanachDat;
        if (imported) {
            lines.Open(ImportedFilePath(importsFolder, imported->baseName, kLineIndexExtension));
            locator = &lines;
            dataFile = ImportedFilePath(importsFolder, imported->baseName, kLetterStreamExtension);
        } else {
            verses.Open(context.home / kTanachIdx);
        }
        const bool json = args.Has("--json");
        CliClient client(json ? nullptr : &context.out);
        CWordSearch search;
        search.SetClient(&client);
        search.SetCache(&cache);
        search.SetPrescanDepth(prescan);
        SearchParams params;
        params.rangeStart = options.rangeStart;
        params.rangeEnd = options.rangeEnd;
        params.cyclic = options.cyclic;
        params.negativeSkips = options.negativeSkips;
        params.minSkipOnly = options.MinSkipForSearch(words.size());
        params.maxWidth = options.maxWidth;
        params.maxHeight = options.maxHeight;
        params.locator = locator;
        params.fileId = "_";
        if (imported) {
            const auto id = ImportedFileId(importsFolder, *imported);
            if (!id) {
                context.err << "Problem setting search parameters\n";
                return kExitSearchFailed;
            }
            params.fileId = *id;
            params.translate = 1;
            params.translationTable = imported->codeChars.data();
        }
        if (!search.SetSearchParam(dataFile, params)) {
            context.err << "Problem setting search parameters\n";
            return kExitSearchFailed;
        }
        for (SearchWord& w : words)
            search.AddWord(w);
        if (!search.Run()) {
            context.err << "Problem starting search\n";
            return kExitSearchFailed;
        }
        const bool showProgress = isatty(STDERR_FILENO);
        int code;
        int shown = -1;
        while ((code = client.WaitFor(std::chrono::milliseconds(200))) < 0) {
            if (!showProgress)
                continue;
            int percent;
            if (!client.wordsScanned) {
                const auto total = search.wordTotal.load(std::memory_order_relaxed);
                percent = search.prescanSkip.load() || total == 0
                              ? 0
                              : static_cast<int>(std::uint64_t(search.wordDone.load()) * 100 / total);
            } else {
                const auto total = search.comboTotal.load(std::memory_order_relaxed);
                percent = total ? static_cast<int>(search.comboDone.load() / (total / 100 ? total / 100 : 1)) : 0;
                percent = std::min(percent, 100);
            }
            const int phase = client.wordsScanned ? 1000 + percent : search.currentWord * 1000 + percent;
            if (phase != shown) {
                shown = phase;
                if (client.wordsScanned)
                    context.err << "\rScanning Proximity " << percent << "%   " << std::flush;
                else
                    context.err << "\rScanning Word " << search.currentWord.load() + 1 << " "
                                << percent << "%   " << std::flush;
            }
        }
        if (showProgress && shown >= 0)
            context.err << "\r                                \r" << std::flush;
        std::string cacheError;
        if (!cache.Save(&cacheError))
            context.err << "The minimum-skip cache was not saved: " << cacheError << "\n";

        if (code == kSearchFailed) {
            context.err << "Insufficient memory to complete search.\n";
            return kExitSearchFailed;
        }
        if (code == kSearchLimitExceeded) {
            context.err << "Result limit exceeded. Try to narrow the search space.\n";
            return kExitSearchFailed;
        }
        if (json)
            PrintJson(context.out, client.results);
        if (client.results.empty())
            context.err << "No results.\n";

        if (matrix > 0) {
            if (static_cast<std::size_t>(matrix) > client.results.size()) {
                context.err << "There is no result " << matrix << ".\n";
                return kExitUsage;
            }
            LetterFile text;
            text.Open(context.home / kTanachDat);
            context.out << "\n";
            PrintMatrix(context.out, client.results[matrix - 1], text, isatty(STDOUT_FILENO));
        }
        if (const auto report = args.Value("--report")) {
            std::vector<ElsResultRow> rows;
            for (std::size_t i = 0; i < client.results.size(); ++i)
                rows.push_back(FormatElsResultRow(client.results[i], static_cast<int>(i)));
            std::ostringstream rtf(std::ios::binary);
            if (imported)
                WriteImportedElsReport(rtf, imported->font, imported->RightToLeft(), imported->title,
                                       search.Words(), rows);
            else
                WriteElsReport(rtf, search.Words(), rows);
            if (!WriteReportFile(context, *report, rtf.str()))
                return kExitSearchFailed;
        }
        return kExitOk;
    }
};

} // namespace

const CommandRegistration kRegistration(40, [] { return std::unique_ptr<Command>(new ElsCommand); });

} // namespace tavlon::cli
