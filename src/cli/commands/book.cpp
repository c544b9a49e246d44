// tavlon-cli book BOOK CHAPTER [--width N]: one chapter as the book viewer lays it out, the
// English pane on the left and the Hebrew pane (drawing order) on the right, N characters
// each, so that the verse-by-verse alignment can be checked from a terminal.

#include "command.h"
#include "verse_text.h"

#include "book/book_view_model.h"
#include "corpus/book_tables.h"
#include "corpus/corpus_files.h"
#include "corpus/hebrew_letters.h"
#include "corpus/text_index.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <ostream>

namespace tavlon::cli {

namespace {

// A book by its number (1-39) or its English name, in any case.
int BookNumber(const std::string& text) {
    long long number;
    if (ParseNumber(text, 1, kBookCount, number))
        return static_cast<int>(number);
    auto lower = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (int book = 1; book <= kBookCount; ++book)
        if (lower(text) == lower(EnglishBookNames[book - 1]))
            return book;
    return 0;
}

// Ten pixels a character in both panes (English is ASCII, Hebrew Windows-1255), so that a
// pane of N characters is as wide as a window's pane of N characters of a fixed-pitch font.
constexpr int kCharWidth = 10;
int FixedPitch(std::string_view text) {
    return kCharWidth * static_cast<int>(text.size());
}

struct Row {
    std::string english, hebrew; // hebrew still Windows-1255
};

// The chapter's verses as one JSON document, each verse whole (not laid out in panes).
int PrintChapter(Context& context, int book, int chapter) {
    VerseTexts texts;
    if (!texts.Open(context))
        return kExitCorpus;
    std::vector<JsonObject> verses;
    for (int verse = 1;; ++verse) {
        const std::uint32_t k = texts.Index().FindVerse(book, chapter, verse);
        if (k == TextIndex::kNoRecord)
            break;
        verses.push_back(JsonObject()
                             .Number("verse", verse)
                             .Text("hebrew", texts.Hebrew(k))
                             .Text("english", texts.English(k)));
    }
    return PrintJson(context, JsonObject()
                                  .Text("book", EnglishBookNames[book - 1])
                                  .Number("chapter", chapter)
                                  .Objects("verses", verses));
}

class BookCommand : public Command {
public:
    std::string Name() const override { return "book"; }
    std::string Synopsis() const override { return "BOOK CHAPTER"; }
    std::string Summary() const override {
        return "a chapter in the book viewer's two aligned panes, English | Hebrew";
    }
    std::vector<OptionSpec> Options() const override {
        return {ValueOption("--width", "N", "characters in each pane (default 40)"),
                JsonFormatOption()};
    }

    int Run(const ParsedArgs& args, Context& context) override {
        long long chapter, width = 40;
        bool json = false;
        if (!ReadJsonFormat(args, context, json) || args.positional.size() != 2)
            return kExitUsage;
        const int book = BookNumber(args.positional[0]);
        if (book == 0 || !ParseNumber(args.positional[1], 1, 255, chapter))
            return kExitUsage;
        if (auto value = args.Value("--width"); value && !ParseNumber(*value, 1, 1000, width))
            return kExitUsage;

        const ProgramFiles& files = context.files;
        VerseIndex index;
        if (!OpenCorpusFile(context, index, files.BibleIdx()))
            return kExitCorpus;
        BookViewModel model;
        if (!model.Open(files.Home(), files.Tables())) {
            context.err << kCorpusProblemMessage
                        << "\n(the book viewer could not open the corpus in "
                        << files.Home().string() << ")\n";
            return kExitCorpus;
        }
        const std::uint32_t first = index.FindVerse(book, static_cast<int>(chapter), 1);
        if (first == TextIndex::kNoRecord || !model.GoToVerse(static_cast<int>(first))) {
            context.err << "There is no chapter " << chapter << " in " << EnglishBookNames[book - 1]
                        << ".\n";
            return kExitUsage;
        }
        if (json)
            return PrintChapter(context, book, static_cast<int>(chapter));
        const int w = static_cast<int>(width);
        const auto page =
            model.LayOutPage({1 << 30, {w * kCharWidth, FixedPitch}, {w * kCharWidth, FixedPitch}});

        std::map<int, Row> rows;
        int lastRow = 0;
        for (const VerseLayout& verse : page) {
            if (verse.hint.chapter != chapter)
                break;
            const std::string label = VerseLabel(verse.hint.chapter, verse.hint.verseNumber) + " ";
            Row& top = rows[verse.hint.line];
            top.english = label + std::string(std::max(w - int(label.size()), 0), '-');
            if (!verse.hebrew.empty())
                top.hebrew = std::string(std::max(w - int(label.size()), 0), '-') + " " +
                             label.substr(0, label.size() - 1);
            for (std::size_t i = 0; i < verse.english.size(); ++i)
                rows[verse.hint.line + 1 + int(i)].english = verse.english[i].text;
            for (std::size_t i = 0; i < verse.hebrew.size(); ++i)
                rows[verse.hint.line + 1 + int(i)].hebrew = verse.hebrew[i].text;
            lastRow = verse.nextLine - 2;
        }
        for (int line = 0; line <= lastRow; ++line) {
            const Row& row = rows[line];
            std::string left = row.english;
            left.resize(std::max<std::size_t>(left.size(), std::size_t(w)), ' ');
            const std::string right =
                std::string(std::max(w - int(row.hebrew.size()), 0), ' ') + row.hebrew;
            context.out << left << " | " << HebrewToUtf8(right) << "\n";
        }
        return kExitOk;
    }
};

} // namespace

const CommandRegistration kRegistration(80,
                                        [] { return std::unique_ptr<Command>(new BookCommand); });

} // namespace tavlon::cli
