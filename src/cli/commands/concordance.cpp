// tavlon-cli concordance: the text search of both lists from a terminal, one row per verse as
// the window lists it. The English list is searched first, then the Hebrew one, so the rows
// come in the order the window's two workers report them when they run one after the other.

#include "command.h"

#include "corpus/hebrew_letters.h"
#include "corpus/letter_file.h"
#include "corpus/text_index.h"
#include "report/report_about.h"
#include "text_search/concordance_row.h"
#include "text_search/concordance_search.h"
#include "text_search/text_search_report.h"
#include "text_search/verse_rows.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <ostream>
#include <sstream>

namespace tavlon::cli {

namespace {

// The four-iterator std::equal also compares lengths, so "Ab" and "abc" differ; case is folded
// byte by byte with std::tolower of the current locale.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// A list takes an entry once: as the window's lists do, an English entry that differs from an
// earlier one only in case is not added again.
void AddTerm(std::vector<std::string>& list, const std::string& term, bool ignoreCase) {
    // ignoreCase is true for the English list only; Hebrew entries must match byte for byte.
    const bool present = std::any_of(list.begin(), list.end(), [&](const std::string& entry) {
        return ignoreCase ? SameIgnoringCase(entry, term) : entry == term;
    });
    // Empty terms are dropped too, so "--en=" adds nothing.
    if (!term.empty() && !present)
        list.push_back(term);
}

// Runs both language searches in one pass and writes the rows through a TableWriter in the chosen
// format, then an RTF report if one is asked for.
class ConcordanceCommand : public Command {
public:
    std::string Name() const override { return "concordance"; }
    std::string Synopsis() const override { return ""; }
    std::string Summary() const override {
        return "verses where all terms of a language stand close together; one row per verse:\n"
               "Location, English or Hebrew, hits, the verse (tab-separated; Hebrew in\n"
               "reading order), English rows first";
    }
    std::vector<OptionSpec> Options() const override {
        return {
            RepeatedOption("--en", "TERM", "an English word or phrase"),
            RepeatedOption("--he", "TERM", "a Hebrew word or phrase, UTF-8"),
            FlagOption("--keys", "Hebrew terms typed with the Latin keys of the Hebrew layout"),
            ValueOption("--distance", "N",
                        "largest distance in characters, both languages\n(default " +
                            std::to_string(kDefaultTermDistance) + ", 0 = no limit)"),
            ValueOption("--en-distance", "N", "the same for the English terms alone"),
            ValueOption("--he-distance", "N", "the same for the Hebrew terms alone"),
            FlagOption("--match-case", "English terms match case"),
            FlagOption("--whole-word", "terms of both languages match whole words only\n"
                                       "(Hebrew terms do unless --substring is given)"),
            FlagOption("--substring", "terms of both languages may match inside words"),
            ValueOption("--report", "FILE", "write the RTF report"),
            FormatOption(),
        };
    }

    int Run(const ParsedArgs& args, Context& context) override {
        // Every input comes from options; any positional argument is a usage error.
        if (!args.positional.empty())
            return kExitUsage;
        TableFormat format;
        if (!ReadTableFormat(args, context, format))
            return kExitUsage;
        ConcordanceQuery query;
        query.englishText = context.files.BibleDat();
        query.hebrewText = context.files.TanachDat();
        query.matchCase = args.Has("--match-case");
        if (args.Has("--whole-word") && args.Has("--substring")) {
            context.err << "--whole-word and --substring exclude each other.\n";
            return kExitUsage;
        }
        // Whole-word matching for each language follows its default constant unless --whole-word
        // or --substring overrides it.
        query.englishWholeWord =
            args.Has("--whole-word") || (kEnglishWholeWordsAtFirst && !args.Has("--substring"));
        query.hebrewWholeWord =
            args.Has("--whole-word") || (kHebrewWholeWordsAtFirst && !args.Has("--substring"));
        // An absent option leaves out unchanged and succeeds; the bound 0xFFFFFFFF keeps the cast
        // to uint32 exact.
        auto distance = [&](const char* name, std::uint32_t& out) {
            const auto text = args.Value(name);
            long long value;
            if (!text)
                return true;
            if (!ParseNumber(*text, 0, 0xFFFFFFFFLL, value)) {
                context.err << name << " takes a number of characters (0 = no limit).\n";
                return false;
            }
            out = static_cast<std::uint32_t>(value);
            return true;
        };
        std::uint32_t both = kDefaultTermDistance;
        if (!distance("--distance", both))
            return kExitUsage;
        // --distance sets both languages first, then each per-language option overrides one of
        // them: "--distance 5 --he-distance 9" gives English 5 and Hebrew 9.
        query.englishDistance = query.hebrewDistance = both;
        if (!distance("--en-distance", query.englishDistance) ||
            !distance("--he-distance", query.hebrewDistance))
            return kExitUsage;

        // options.at cannot throw here, because Has has just found the key.
        if (args.Has("--en"))
            for (const std::string& term : args.options.at("--en"))
                AddTerm(query.englishTerms, term, true);
        if (args.Has("--he"))
            for (const std::string& typed : args.options.at("--he")) {
                std::string term;
                // Terms typed with --keys go through KeyboardToHebrew without the Latin-letter
                // check below.
                if (args.Has("--keys")) {
                    term = KeyboardToHebrew(typed);
                } else if (!Utf8ToHebrew(typed, term) ||
                           std::any_of(term.begin(), term.end(), [](char c) {
                               return std::isalpha(static_cast<unsigned char>(c));
                           })) {
                    context.err << "'" << typed
                                << "' is not a Hebrew term (use --keys for Latin keys).\n";
                    return kExitUsage;
                }
                AddTerm(query.hebrewTerms, term, false);
            }
        // Checked after the duplicates and empty terms are dropped, so "--en=" alone still fails
        // here.
        if (query.englishTerms.empty() && query.hebrewTerms.empty()) {
            context.err << kNoSearchTextMessage << "\n";
            return kExitUsage;
        }

        VerseIndex english, hebrew;
        LetterFile bible, tanach;
        // The corpus files are opened only after every argument has been checked, so a usage error
        // never reads the corpus.
        if (!OpenCorpusFile(context, english, context.files.BibleIdx()) ||
            !OpenCorpusFile(context, hebrew, context.files.TanachIdx()) ||
            !OpenCorpusFile(context, bible, context.files.BibleDat()) ||
            !OpenCorpusFile(context, tanach, context.files.TanachDat()))
            return kExitCorpus;
        ResultTable head;
        head.title = "Text Search Results";
        head.about = TextSearchAbout(query);
        head.columns.assign(kConcordanceColumns.begin(), kConcordanceColumns.end());
        // The head (title, about text, columns) is given before any row, because the writer starts
        // the output from it.
        TableWriter table(context.out, format, head);
        const std::vector<ConcordanceRow> rows = SearchVerseRows(query, english, hebrew);
        // Indexed by row.language, in the order English then Hebrew, so each row is marked up with
        // the terms of its own language.
        const std::vector<SearchTerm> terms[2] = {
            SearchTermsOf(LanguageSearchOf(query, kEnglishText)),
            SearchTermsOf(LanguageSearchOf(query, kHebrewText))};
        for (const ConcordanceRow& row : rows) {
            const bool inHebrew = row.language == kHebrewText;
            const VerseInContext verse = VerseContextOf(
                row, inHebrew ? hebrew : english, inHebrew ? tanach : bible, terms[row.language]);
            // Hebrew verse text is converted to UTF-8 for the output; English text is written as
            // it is.
            table.Row({row.location, std::string(row.Text()), std::to_string(row.hits),
                       inHebrew ? HebrewToUtf8(verse.text) : verse.text});
        }
        // One stamp, made from the current time and the row count, goes to both the table's end
        // and the RTF report.
        const std::vector<std::string> stamp =
            StampLines(MakeReportStamp(std::time(nullptr)), rows.size());
        table.Finish(stamp);
        // Finding nothing is reported on the error stream and still ends with kExitOk.
        if (rows.empty())
            context.err << "No verses found.\n";

        if (const auto report = args.Value("--report")) {
            // A binary stream, so the RTF bytes are written exactly as given, with no newline
            // translation.
            std::ostringstream rtf(std::ios::binary);
            WriteTextSearchReport(rtf, query.hebrewTerms, query.englishTerms, stamp, rows);
            // The report is written after the table has been printed; a failure there returns
            // kExitFailed even though the rows are already out.
            if (!WriteReportFile(context, *report, rtf.str()))
                return kExitFailed;
        }
        return kExitOk;
    }
};

} // namespace

const CommandRegistration kRegistration(70, [] {
    return std::unique_ptr<Command>(new ConcordanceCommand);
});

} // namespace tavlon::cli
