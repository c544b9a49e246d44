// tavlon-cli gematria-search VALUE: every word (or verse) of the Hebrew text whose value by a
// gematria method is VALUE, as the gematria window finds them, one "location<TAB>text" line
// per find in text order.

#include "command.h"

#include "corpus/hebrew_letters.h"
#include "corpus/text_index.h"
#include "gematria/gematria_find.h"
#include "gematria/gematria_methods.h"
#include "gematria/gematria_report.h"
#include "gematria/gematria_search.h"
#include "report/report_about.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <ostream>
#include <sstream>

namespace tavlon::cli {

namespace {

// Collects the finds on the engine's thread; the main thread waits for the end.
class Collector : public GematriaSearchClient {
public:
    // Called on the engine's thread. The lock keeps the pushes apart from WaitDone, and finds is
    // read only after the done code is set.
    void OnFound(std::uint32_t position, const std::string& text, GematriaUnit unit) override {
        std::lock_guard lock(mutex_);
        finds.push_back(MakeGematriaFind(position, text, unit));
    }
    void OnDone(int doneCode) override {
        std::lock_guard lock(mutex_);
        // code_ starts at -1, and any done code of 0 or more releases WaitDone.
        code_ = doneCode;
        done_.notify_all();
    }
    int WaitDone() {
        std::unique_lock lock(mutex_);
        // The predicate guards against spurious wakeups, and it returns at once if OnDone came
        // first.
        done_.wait(lock, [&] { return code_ >= 0; });
        return code_;
    }

    std::vector<GematriaFind> finds;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    int code_ = -1;
};

// A method by its report or button name, ignoring case, blanks, '-' and '_'; -1 if none.
// Digits, with a minus sign or not: what a user means as a number, in range or not.
bool LooksLikeNumber(const std::string& text) {
    // An optional leading '-' is skipped, then at least one digit must follow and nothing else.
    // "-12" and "007" count as numbers; "-" and "" do not.
    const std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > first && std::all_of(text.begin() + static_cast<long>(first), text.end(),
                                              [](char c) { return c >= '0' && c <= '9'; });
}

// Both sides are lower-cased with blanks, '-' and '_' removed before comparing, so
// "integral-reduced" and "Integral Reduced" give the same key. The result is a display index from
// 0 to kGematriaMethodCount - 1.
int ParseMethodDisplayIndex(const std::string& text) {
    auto key = [](std::string_view s) {
        std::string out;
        for (char c : s)
            if (c != ' ' && c != '-' && c != '_')
                out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        return out;
    };
    for (int i = 0; i < kGematriaMethodCount; ++i)
        if (key(text) == key(GematriaReportName(i)))
            return i;
    return -1;
}

class GematriaSearchCommand : public Command {
public:
    std::string Name() const override { return "gematria-search"; }
    std::string Synopsis() const override { return "VALUE"; }
    bool ReadsEnglishText() const override { return false; }
    std::string Summary() const override {
        return "the words (or verses) worth VALUE; one find per line:\n"
               "location<TAB>text (UTF-8, reading order; a verse begins with a blank);\n"
               "VALUE is a number from 1 to 2147483647, or a Hebrew word whose value is searched";
    }
    std::vector<OptionSpec> Options() const override {
        return {
            ValueOption("--method", "NAME",
                        "Absolute (default), Reduced, IntegralReduced, Ordinal,\n"
                        "Squared, Atbash, Atbach"),
            FlagOption("--verses", "search verses instead of words"),
            FlagOption("--keys", "a word VALUE typed with the Latin keys of the Hebrew layout"),
            ValueOption("--report", "FILE", "write the RTF report"),
            FormatOption(),
        };
    }

    // Runs in this order: check the arguments, work out the value, open the verse index, run the
    // search on the engine's thread, print the table, then optionally write the RTF report.
    int Run(const ParsedArgs& args, Context& context) override {
        if (args.positional.size() != 1)
            return kExitUsage;
        TableFormat format;
        if (!ReadTableFormat(args, context, format))
            return kExitUsage;
        // Without --method, display index 0 is used.
        int display = 0;
        if (const auto name = args.Value("--method")) {
            display = ParseMethodDisplayIndex(*name);
            if (display < 0) {
                context.err << "Unknown method '" << *name << "'.\n";
                return kExitUsage;
            }
        }
        const int method = GematriaMethodOfDisplay(display);
        const GematriaUnit unit =
            args.Has("--verses") ? GematriaUnit::kVerses : GematriaUnit::kWords;

        // The value, typed or taken from a word as the window's Hebrew field gives it.
        // Blanks around a number (" 5" from a script) are not part of it.
        std::string typed = args.positional[0];
        // Only blanks and tabs at the ends are cut, so " 5\t" becomes "5". A value of nothing but
        // blanks becomes empty and takes the word path.
        const std::size_t first = typed.find_first_not_of(" \t");
        typed = first == std::string::npos
                    ? std::string()
                    : typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
        long long number = 0;
        std::string word;
        if (LooksLikeNumber(typed)) {
            // The window's value field holds a positive int; a number outside it must not turn
            // into the value of a "word" of digits, which is 0.
            if (!ParseNumber(typed, 0, INT_MAX, number)) {
                context.err << "The value " << typed << " is out of range: give a number from 1 to "
                            << INT_MAX << ".\n";
                return kExitUsage;
            }
        } else {
            if (args.Has("--keys")) {
                word = KeyboardToHebrew(typed);
            } else if (!Utf8ToHebrew(typed, word) ||
                       std::any_of(word.begin(), word.end(), [](char c) {
                           return std::isalpha(static_cast<unsigned char>(c));
                       })) {
                context.err
                    << "VALUE must be a number or a Hebrew word (use --keys for Latin keys).\n";
                return kExitUsage;
            }
            // word stays empty when VALUE was a number; the report and the about lines below
            // receive that empty word.
            number = GematriaValue(word, method);
        }
        // A typed 0, or a word worth 0 by the chosen method, is refused before the corpus is
        // opened.
        if (number == 0) {
            context.err << "There is nothing to search for: the value is 0.\n";
            return kExitUsage;
        }
        // The cast cannot overflow: a typed number was limited to INT_MAX, and a word's value
        // comes from GematriaValue.
        const int value = static_cast<int>(number);

        const ProgramFiles& files = context.files;
        VerseIndex index;
        // The verse index is opened before the search so each find's location can be built for the
        // rows.
        if (!OpenCorpusFile(context, index, files.TanachIdx()))
            return kExitCorpus;
        CGematriaSearch search(files.TanachDat());
        Collector client;
        // The client must be set before Run, because the engine reports to it from its own thread.
        search.SetClient(&client);
        if (!search.Run(value, method, unit)) {
            context.err << "Problem starting search\n";
            return kExitFailed;
        }
        // The finds are read only after both the done signal and search.Wait, so the engine thread
        // no longer touches them.
        const int code = client.WaitDone();
        search.Wait();
        if (code == kGematriaFailed) {
            context.err << "The text could not be read: " << files.TanachDat().string() << "\n";
            return kExitFailed;
        }

        const std::vector<std::string> about =
            GematriaSearchAbout(value, HebrewToUtf8(word), display, unit);
        // The stamp lines, which include the find count, go into both the table heading and the
        // RTF report.
        const std::vector<std::string> stamp =
            StampLines(MakeReportStamp(std::time(nullptr)), client.finds.size());
        ResultTable head;
        head.title = "Gematria Search Results";
        head.about = about;
        head.about.insert(head.about.end(), stamp.begin(), stamp.end());
        head.columns.assign(kGematriaColumns.begin(), kGematriaColumns.end());
        TableWriter table(context.out, format, head);
        std::vector<GematriaRow> rows;
        // Rows are kept as well as printed, because the report needs the same locations.
        for (const GematriaFind& find : client.finds) {
            rows.push_back(MakeGematriaRow(index, find));
            table.Row({rows.back().location, HebrewToUtf8(find.text)});
        }
        table.Finish();
        // An empty result still prints the table heading and returns kExitOk; only the note goes
        // to the error stream.
        if (client.finds.empty())
            context.err << "No results.\n";

        if (const auto report = args.Value("--report")) {
            std::ostringstream rtf(std::ios::binary);
            // The report takes the word reversed, or an empty string when a number was typed.
            WriteGematriaReport(rtf, value, ReverseString(word), display, stamp, rows);
            if (!WriteReportFile(context, *report, rtf.str()))
                return kExitFailed;
        }
        return kExitOk;
    }
};

} // namespace

const CommandRegistration kRegistration(54, [] {
    return std::unique_ptr<Command>(new GematriaSearchCommand);
});

} // namespace tavlon::cli
