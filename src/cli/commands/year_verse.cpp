// tavlon-cli year-verse YEAR MONTH DAY: the verse whose global number is the Hebrew year of a
// Gregorian date.

#include "command.h"

#include "corpus/hebrew_letters.h"
#include "corpus/letter_file.h"
#include "corpus/stream_text.h"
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

    int Run(const ParsedArgs& args, Context& context) override {
        int year, month, day;
        if (!ParseDateArguments(args.positional, year, month, day))
            return kExitUsage;
        const ProgramFiles& files = context.files;
        VerseIndex hebrewIndex, englishIndex;
        if (!OpenCorpusFile(context, hebrewIndex, files.TanachIdx()) ||
            !OpenCorpusFile(context, englishIndex, files.BibleIdx()))
            return kExitCorpus;
        const YearVerse answer = YearToVerse(year, month, day, hebrewIndex.Count());
        if (answer.outcome == YearVerse::kBadDate) {
            context.err << kBadDateMessage << "\n";
            return kExitUsage;
        }
        context.out << answer.date.year << '\n';
        if (answer.outcome == YearVerse::kNoSuchVerse) {
            context.out << kNoSuchVerseMessage << '\n';
            return kExitOk;
        }
        const std::uint32_t k = answer.verse;
        const auto start = static_cast<std::uint32_t>(hebrewIndex.VerseStartOffset(k));
        std::string location;
        hebrewIndex.FormatLocation(start, location);
        LetterFile hebrew, english;
        if (!OpenCorpusFile(context, hebrew, files.TanachDat()) ||
            !OpenCorpusFile(context, english, files.BibleDat()))
            return kExitCorpus;
        const std::string drawing = HebrewDrawingText(hebrew, start, hebrewIndex.EndOffsetAt(k));
        context.out << CutLetterFromLocation(location) << '\t'
                    << HebrewToUtf8(ReverseString(drawing)) << '\t'
                    << EnglishText(english,
                                   static_cast<std::uint32_t>(englishIndex.VerseStartOffset(k)),
                                   englishIndex.EndOffsetAt(k))
                    << '\n';
        return kExitOk;
    }
};

} // namespace

const CommandRegistration kRegistration(53, [] {
    return std::unique_ptr<Command>(new YearVerseCommand);
});

} // namespace tavlon::cli
