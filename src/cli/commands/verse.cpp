// tavlon-cli verse BOOK CHAPTER VERSE: the Hebrew and the English text of one verse.

#include "command.h"
#include "verse_text.h"

#include "corpus/book_tables.h"
#include "corpus/text_index.h"

#include <algorithm>
#include <cctype>
#include <ostream>

namespace tavlon::cli {

namespace {

// Both strings are taken by value, so lowering them leaves the caller's text alone; they match
// only at equal length, byte by byte after std::tolower in the current C locale.
bool SameNameIgnoringCase(std::string a, std::string b) {
    auto lower = [](std::string& s) {
        // Each byte passes through unsigned char, since std::tolower is undefined for a negative
        // value other than EOF.
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    };
    lower(a);
    lower(b);
    return a == b;
}

// A book by its number (1-39) or its English name ("Genesis", "Samuel 1").
int ParseBook(const std::string& text) {
    long long number;
    // The number is tried first, so any text ParseNumber accepts within 1..kBookCount is a book
    // number, and names are compared only otherwise.
    if (ParseNumber(text, 1, kBookCount, number))
        return static_cast<int>(number);
    // EnglishBookNames holds book b at index b - 1, so "GENESIS" finds "Genesis" in any letter
    // case.
    for (int book = 1; book <= kBookCount; ++book)
        if (SameNameIgnoringCase(text, EnglishBookNames[book - 1]))
            return book;
    // 0 is never a book here, so it means not found.
    return 0;
}

class VerseCommand : public Command {
public:
    std::string Name() const override { return "verse"; }
    std::string Synopsis() const override { return "BOOK CHAPTER VERSE"; }
    std::string Summary() const override {
        return "the Hebrew (UTF-8, reading order) and English text of a verse";
    }
    std::vector<OptionSpec> Options() const override { return {JsonFormatOption()}; }

    int Run(const ParsedArgs& args, Context& context) override {
        long long chapter, verse;
        bool json = false;
        if (!ReadJsonFormat(args, context, json) || args.positional.size() != 3)
            return kExitUsage;
        const int book = ParseBook(args.positional[0]);
        // Chapter and verse are only bounded to 1..255 here; whether the book has that chapter and
        // verse is decided by FindVerse.
        if (book == 0 || !ParseNumber(args.positional[1], 1, 255, chapter) ||
            !ParseNumber(args.positional[2], 1, 255, verse))
            return kExitUsage;

        VerseTexts texts;
        if (!texts.Open(context))
            return kExitCorpus;
        const std::uint32_t k =
            texts.Index().FindVerse(book, static_cast<int>(chapter), static_cast<int>(verse));
        // A location inside the bounds but not in the index, such as a chapter past a book's last,
        // exits with kExitUsage, and main then prints the command's usage.
        if (k == TextIndex::kNoRecord) {
            context.err << "There is no verse " << chapter << ":" << verse << " in "
                        << EnglishBookNames[book - 1] << ".\n";
            return kExitUsage;
        }
        if (json)
            return PrintJson(context, JsonObject()
                                          .Text("book", EnglishBookNames[book - 1])
                                          .Number("chapter", chapter)
                                          .Number("verse", verse)
                                          .Text("hebrew", texts.Hebrew(k))
                                          .Text("english", texts.English(k)));
        context.out << texts.Hebrew(k) << "\n" << texts.English(k) << "\n";
        return kExitOk;
    }
};

} // namespace

const CommandRegistration kRegistration(30,
                                        [] { return std::unique_ptr<Command>(new VerseCommand); });

} // namespace tavlon::cli
