// tavlon-cli year-verse YEAR MONTH DAY: the verse whose global number is the Hebrew year of a
// Gregorian date.

#include "command.h"
#include "verse_text.h"

#include "corpus/text_index.h"
#include "gematria/year_verse.h"

#include <ostream>

namespace tavlon::cli {

namespace {

class YearVerseCommand : public Command {
public:
    std::string Name() const override { return "year-verse"; }
    std::string Synopsis() const override { return "YEAR MONTH DAY"; }
    std::string Summary() const override {
        return "the Hebrew year of a date, then the verse of that global number (0 is\n"
               "Genesis 1:1): \"location<TAB>Hebrew<TAB>English\", or \"no such verse\"";
    }
    std::vector<OptionSpec> Options() const override { return {JsonFormatOption()}; }

    // The corpus is opened before the date is turned into a verse because YearToVerse needs the
    // number of verse records to tell whether the year's verse exists.
    int Run(const ParsedArgs& args, Context& context) override {
        int year, month, day;
        bool json = false;
        if (!ReadJsonFormat(args, context, json) ||
            !ParseDateArguments(args.positional, year, month, day))
            return kExitUsage;
        VerseTexts texts;
        if (!texts.Open(context))
            return kExitCorpus;
        const YearVerse answer = YearToVerse(year, month, day, texts.Index().Count());
        // Only a date that YearToVerse rejects is an error; a year past the last verse is a normal
        // answer with exit code 0.
        if (answer.outcome == YearVerse::kBadDate) {
            context.err << kBadDateMessage << "\n";
            return kExitUsage;
        }
        // The year goes into the JSON object before the branch, so both the no-verse answer
        // (location null) and the full answer carry it.
        JsonObject document;
        document.Number("year", answer.date.year);
        if (answer.outcome == YearVerse::kNoSuchVerse) {
            if (json)
                return PrintJson(context, document.Null("location"));
            context.out << answer.date.year << '\n' << kNoSuchVerseMessage << '\n';
            return kExitOk;
        }
        const std::uint32_t k = answer.verse;
        // The location is formatted from the verse's start offset in the Hebrew index, then passed
        // through CutLetterFromLocation before it is printed.
        std::string location;
        texts.Index().FormatLocation(static_cast<std::uint32_t>(texts.Index().VerseStartOffset(k)),
                                     location);
        location = CutLetterFromLocation(location);
        if (json)
            return PrintJson(context, document.Text("location", location)
                                          .Text("hebrew", texts.Hebrew(k))
                                          .Text("english", texts.English(k)));
        // Text output is two lines: the year, then the location, Hebrew and English separated by
        // tabs, as Summary promises.
        context.out << answer.date.year << '\n'
                    << location << '\t' << texts.Hebrew(k) << '\t' << texts.English(k) << '\n';
        return kExitOk;
    }
};

} // namespace

const CommandRegistration kRegistration(53, [] {
    return std::unique_ptr<Command>(new YearVerseCommand);
});

} // namespace tavlon::cli
