// The book viewer's model on the corpus built by set-up.

#include "book/book_view_model.h"

#include "corpus/corpus_files.h"
#include "corpus/hebrew_letters.h"
#include "corpus/letter_file.h"
#include "corpus/stream_text.h"
#include "support/corpus_test.h"
#include "support/temp_dir.h"
#include "text_search/divine_names.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

// Width measure for both panes: eight pixels per byte, so a 400-pixel pane fits 50 characters, and
// "In the beginning" (16 bytes) measures 128.
int EightEach(std::string_view text) {
    return 8 * static_cast<int>(text.size());
}

// Joins pane lines with single spaces and no leading space, so the text can be compared whatever
// the line breaks; no lines give an empty string.
std::string Joined(const std::vector<PaneLine>& lines) {
    std::string text;
    for (const PaneLine& line : lines)
        text += (text.empty() ? "" : " ") + line.text;
    return text;
}

// Each test gets the model opened on the corpus; the tables are loaded before the model opens
// because Open receives them, and a failed ASSERT here stops the test before its body runs.
class BookViewCorpus : public test::CorpusTest {
protected:
    void SetUpCorpus() override {
        dir = Corpus();
        ASSERT_TRUE(tables.Load(dir / kTanachIdx));
        ASSERT_TRUE(model.Open(dir, tables));
        ASSERT_TRUE(hebrewIndex.Open(dir / kTanachIdx));
        ASSERT_TRUE(englishIndex.Open(dir / kBibleIdx));
    }

    // Both panes are 400 pixels wide and use the same measure, so only visibleLines changes
    // between calls.
    static BookLayoutOptions Options(int visibleLines) {
        return {visibleLines, {400, EightEach}, {400, EightEach}};
    }

    std::filesystem::path dir;
    BookTables tables;
    BookViewModel model;
    VerseIndex hebrewIndex, englishIndex;
};

TEST_F(BookViewCorpus, CodeMatrixClickInTheFirstVerse) {
    // What a click on the eleventh letter of Genesis calls.
    const int p = 10;
    // Letter numbers are one-based: offset p = 10 is letter 11. Text 1 is the Hebrew stream, as in
    // the loop below.
    ASSERT_TRUE(model.GoToLetter(1, p + 1));
    model.MarkVerseAt(1, p + 1);
    EXPECT_EQ(model.CurrentBook(), 0);
    EXPECT_EQ(model.TopVerse(), 0);
    EXPECT_EQ(model.ScrollPosition(), 0);

    // With 30 lines the first verse does not fill the page, so a second verse follows, unmarked.
    const auto page = model.LayOutPage(Options(30));
    ASSERT_GE(page.size(), 2u);
    EXPECT_EQ(page[0].hint.line, 0);
    EXPECT_EQ(VerseLabel(page[0].hint.chapter, page[0].hint.verseNumber), "1:1");
    EXPECT_TRUE(page[0].marked);
    EXPECT_FALSE(page[1].marked);
    EXPECT_NE(Joined(page[0].english).find("In the beginning G-d created"), std::string::npos);
    // The five-letter name stands as a whole word in the first verse: its lamed is hyphenated.
    EXPECT_NE(Joined(page[0].hebrew).find(ReverseString(KeyboardToHebrew("t-vho"))),
              std::string::npos);
    // The same name without the hyphen must not appear anywhere in the verse.
    EXPECT_EQ(Joined(page[0].hebrew).find(ReverseString(KeyboardToHebrew("tkvho"))),
              std::string::npos);
}

// For each sampled verse k, offset VerseStartOffset(k) is its first letter, so letter number
// offset + 1 must show verse k and the letter before it must show k - 1, in both texts.
TEST_F(BookViewCorpus, FirstLetterOfAVerseShowsThatVerse) {
    for (const std::uint32_t k : {1u, 1000u, 15140u, hebrewIndex.Count() - 1}) {
        for (VerseIndex* index : {&englishIndex, &hebrewIndex}) {
            const int text = index == &englishIndex ? 0 : 1;
            const int first = index->VerseStartOffset(k) + 1;
            ASSERT_TRUE(model.GoToLetter(text, first));
            EXPECT_EQ(model.TopVerse(), int(k)) << text;
            ASSERT_TRUE(model.GoToLetter(text, first - 1));
            EXPECT_EQ(model.TopVerse(), int(k) - 1) << text;
        }
    }
    // GoToLetter accepts LastLetter(1) + 1 and refuses LastLetter(1) + 2, pinning the top of the
    // accepted range.
    EXPECT_TRUE(model.GoToLetter(1, model.LastLetter(1) + 1));
    EXPECT_FALSE(model.GoToLetter(1, model.LastLetter(1) + 2));
}

TEST_F(BookViewCorpus, YearToVerseShowsAndMarksTheVerse) {
    ASSERT_TRUE(model.GoToVerse(5783));
    model.MarkVerse(5783);
    const auto page = model.LayOutPage(Options(30));
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page[0].hint.verse, 5783);
    EXPECT_TRUE(page[0].marked);
    const int book = model.CurrentBook();
    // bookFirstVerse holds one entry past the last book, so book + 1 is readable even for the
    // final book.
    EXPECT_LE(tables.bookFirstVerse[book], 5783u);
    EXPECT_GT(tables.bookFirstVerse[book + 1], 5783u);
}

TEST_F(BookViewCorpus, ScrollingStopsAtTheLastVerseOfTheBook) {
    // Genesis starts at verse 0, so the verse before Exodus's first is its last.
    const int last = int(tables.bookFirstVerse[1]) - 1; // Genesis 50:26
    ASSERT_TRUE(model.GoToVerse(last - 1));
    model.Scroll(BookScrollAction::LineDown, Options(30));
    model.Scroll(BookScrollAction::LineDown, Options(30));
    model.Scroll(BookScrollAction::PageDown, Options(30));
    EXPECT_EQ(model.TopVerse(), last);
    // The position is scaled to 0..10000 within the book: 1532 * 10000 / 1533 = 9993 with integer
    // division.
    EXPECT_EQ(model.ScrollPosition(), last * 10000 / int(tables.bookVerseCounts[0]));
    const auto page = model.LayOutPage(Options(30));
    ASSERT_EQ(page.size(), 1u); // Exodus is not drawn below it
    EXPECT_EQ(VerseLabel(page[0].hint.chapter, page[0].hint.verseNumber), "50:26");

    // The last verse of the whole text is shown too.
    ASSERT_TRUE(model.GoToVerse(int(hebrewIndex.Count()) - 1));
    // The final verse of the text is laid out alone, as the last verse of Genesis is above.
    ASSERT_EQ(model.LayOutPage(Options(30)).size(), 1u);
}

TEST_F(BookViewCorpus, EveryVerseOfABookIsLaidOutWhole) {
    // Psalms at 400 pixels: no words lost or reordered, every line that holds more than one
    // word fits the pane, and each verse starts two lines below the longer pane.
    LetterFile english, hebrew;
    ASSERT_TRUE(english.Open(dir / kBibleDat));
    ASSERT_TRUE(hebrew.Open(dir / kTanachDat));
    // Book index 26 is the one the comment above calls Psalms.
    const int first = int(tables.bookFirstVerse[26]);
    ASSERT_TRUE(model.GoToVerse(first));
    // 1 << 30 visible lines lets the whole book be laid out at once, so the page must hold every
    // verse.
    const auto page = model.LayOutPage(Options(1 << 30));
    ASSERT_EQ(page.size(), tables.bookVerseCounts[26]);
    for (std::size_t i = 0; i < page.size(); ++i) {
        const VerseLayout& v = page[i];
        const std::uint32_t k = std::uint32_t(first + int(i));
        ASSERT_EQ(v.hint.verse, int(k));
        // The expected text comes straight from the data files through the index offsets and gets
        // the same name hyphenation the layout applies.
        const std::string englishText = EnglishText(
            english, std::uint32_t(englishIndex.VerseStartOffset(k)), englishIndex.EndOffsetAt(k));
        const std::string hebrewText = HebrewDrawingText(
            hebrew, std::uint32_t(hebrewIndex.VerseStartOffset(k)), hebrewIndex.EndOffsetAt(k));
        EXPECT_EQ(Joined(v.english), HyphenateDivineNames(englishText)) << k;
        // Drawing order: the pane's first line holds the words read first, at its right end.
        std::string hebrewJoined;
        // Each later line goes before the earlier ones: lines "B A" then "D C" rebuild "D C B A",
        // the whole verse in drawing order.
        for (const PaneLine& line : v.hebrew)
            hebrewJoined = line.text + (hebrewJoined.empty() ? "" : " ") + hebrewJoined;
        EXPECT_EQ(hebrewJoined, HyphenateDivineNames(hebrewText)) << k;
        for (const auto* lines : {&v.english, &v.hebrew}) {
            for (const PaneLine& line : *lines) {
                // Only lines holding a space are checked, since a single word wider than 50
                // characters cannot be broken and may overflow.
                if (line.text.find(' ') != std::string::npos) {
                    EXPECT_LE(EightEach(line.text), 400) << k;
                }
            }
        }
        if (i + 1 < page.size()) {
            EXPECT_EQ(page[i + 1].hint.line,
                      v.hint.line + int(std::max(v.english.size(), v.hebrew.size())) + 2);
        }
    }
}

} // namespace
} // namespace tavlon
