#include "book/book_view_model.h"

#include "corpus/hebrew_letters.h"
#include "support/mini_corpus.h"
#include "support/temp_dir.h"
#include "text_search/divine_names.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

int TenEach(std::string_view text) {
    return 10 * static_cast<int>(text.size());
}

std::string Drawn(const std::string& keys) {
    return ReverseString(KeyboardToHebrew(keys));
}

std::vector<std::string> Texts(const std::vector<PaneLine>& lines) {
    std::vector<std::string> texts;
    for (const PaneLine& line : lines)
        texts.push_back(line.text);
    return texts;
}

// Genesis 1:1-2 and 2:1, then one verse of Exodus, the last of the text. At ten characters a
// line the first verse needs four Hebrew lines and three English ones; the second five English
// lines and one Hebrew line.
std::vector<test::MiniVerse> Verses() {
    return {
        {1, 1, 1, "crtah, crt tkvho t, vanho ut, vtr.", "In the beginning God"},
        {1, 1, 2, "vtr. vh,v", "And the earth was without form and void"},
        {1, 2, 1, "uhtnr tkvho", "And God said"},
        {2, 1, 1, "utkv anu,", "Now these are the names"},
    };
}

class BookViewModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteMiniCorpus(dir.Path(), Verses());
        ASSERT_TRUE(tables.Load(dir / "Tanach.idx"));
        ASSERT_TRUE(model.Open(dir.Path(), tables));
        for (const test::MiniVerse& v : Verses()) {
            hebrewEnds.push_back(int(test::HebrewStream(v.hebrewKeys, true).size()) +
                                 (hebrewEnds.empty() ? 0 : hebrewEnds.back()));
            englishEnds.push_back(int(test::EnglishStream(v.english).size()) +
                                  (englishEnds.empty() ? 0 : englishEnds.back()));
        }
    }

    BookLayoutOptions Options(int visibleLines, int width = 100, int hebrewWidth = 100) {
        return {visibleLines, {width, TenEach}, {hebrewWidth, TenEach}};
    }

    test::TempDir dir;
    BookTables tables;
    BookViewModel model;
    std::vector<int> hebrewEnds, englishEnds; // one past each verse's last letter
};

TEST_F(BookViewModelTest, LongerHebrewVersePushesTheNextVerseInBothPanes) {
    const auto page = model.LayOutPage(Options(30));
    ASSERT_EQ(page.size(), 3u); // Genesis only
    EXPECT_EQ(Texts(page[0].english), (std::vector<std::string>{"In the", "beginning", "G-d"}));
    EXPECT_EQ(Texts(page[0].hebrew),
              (std::vector<std::string>{Drawn("crtah, crt"), Drawn("t-vho t,"), Drawn("vanho ut,"),
                                        Drawn("vtr.")}));
    // One hint line per verse serves both panes: the Hebrew lines 1-4 put the next label on 6.
    EXPECT_EQ(page[1].hint.line, 6);
    EXPECT_EQ(page[1].english.size(), 5u); // now the English pane is the longer one
    EXPECT_EQ(page[2].hint.line, 13);
    EXPECT_EQ(page[2].hint.chapter, 2);
    EXPECT_EQ(page[2].hint.verseNumber, 1);
    EXPECT_EQ(VerseLabel(page[2].hint.chapter, page[2].hint.verseNumber), "2:1");

    // A Hebrew pane too narrow to draw leaves the English lines to decide.
    const auto narrow = model.LayOutPage(Options(30, 100, 9));
    ASSERT_EQ(narrow.size(), 3u);
    EXPECT_TRUE(narrow[0].hebrew.empty());
    EXPECT_EQ(narrow[1].hint.line, 5);
}

TEST_F(BookViewModelTest, PageEndsBelowTheVisibleLinesOrAtTheEndOfTheBook) {
    EXPECT_EQ(model.LayOutPage(Options(12)).size(), 2u); // the third verse would start on 13
    EXPECT_EQ(model.LayOutPage(Options(13)).size(), 3u);
    EXPECT_EQ(model.LayOutPage(Options(0)).size(), 1u);

    // The last verse of the text has no next verse, and is shown all the same.
    ASSERT_TRUE(model.GoToVerse(3));
    const auto last = model.LayOutPage(Options(30, 1000, 1000));
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(Texts(last[0].english), std::vector<std::string>{"Now these are the names"});
    EXPECT_EQ(Texts(last[0].hebrew), std::vector<std::string>{Drawn("utkv anu,")});
}

TEST_F(BookViewModelTest, LetterNumbersFindTheirVerse) {
    // Letter n is at offset n - 1: a verse's first letter is its start + 1.
    struct Case {
        int text, n, verse; // -1: refused
    } cases[] = {
        {1, 1, 0},
        {1, hebrewEnds[0], 0},
        {1, hebrewEnds[0] + 1, 1},
        {1, hebrewEnds[1] + 1, 2},
        {1, hebrewEnds[3], 3}, // the last letter of the text
        {1, hebrewEnds[3] + 1, -1},
        {1, 0, -1},
        {0, englishEnds[0], 0},
        {0, englishEnds[0] + 1, 1},
        {0, englishEnds[3], 3},
        {0, englishEnds[3] + 1, -1},
        {2, 1, -1},
        {-1, 1, -1},
    };
    for (const Case& c : cases) {
        BookViewModel fresh;
        ASSERT_TRUE(fresh.Open(dir.Path(), tables));
        ASSERT_TRUE(fresh.GoToVerse(2));
        EXPECT_EQ(fresh.GoToLetter(c.text, c.n), c.verse >= 0) << c.text << " " << c.n;
        EXPECT_EQ(fresh.TopVerse(), c.verse >= 0 ? c.verse : 2) << c.text << " " << c.n;
        fresh.MarkVerseAt(c.text, c.n);
        EXPECT_EQ(fresh.MarkedVerse(), c.verse) << c.text << " " << c.n;
    }
}

TEST_F(BookViewModelTest, GoToVerseSetsBookAndScrollPosition) {
    ASSERT_TRUE(model.GoToVerse(2));
    EXPECT_EQ(model.CurrentBook(), 0);
    EXPECT_EQ(model.ScrollPosition(), 6666); // 2 of Genesis' 3 verses
    EXPECT_EQ(model.EnglishBookName(), "Genesis");

    ASSERT_TRUE(model.GoToVerse(3));
    EXPECT_EQ(model.CurrentBook(), 1);
    EXPECT_EQ(model.ScrollPosition(), 0);
    EXPECT_EQ(model.EnglishBookName(), "Exodus");
    EXPECT_EQ(model.HebrewBookName(), Drawn("anu,"));

    // No such verse (a year past the end of the text, say): nothing moves.
    EXPECT_FALSE(model.GoToVerse(4));
    EXPECT_FALSE(model.GoToVerse(-1));
    EXPECT_EQ(model.TopVerse(), 3);
    EXPECT_EQ(model.CurrentBook(), 1);
}

TEST_F(BookViewModelTest, ScrollingStaysInTheBook) {
    // At ten pixels a character Genesis 1:1 takes 6 lines, 1:2 7 and 2:1 4.
    EXPECT_EQ(model.Scroll(BookScrollAction::LineDown, Options(12)), 3333);
    model.Scroll(BookScrollAction::PageDown, Options(6)); // 1:2 shows whole, 2:1 does not
    EXPECT_EQ(model.TopVerse(), 2);
    EXPECT_EQ(model.ScrollPosition(), 6666);
    model.Scroll(BookScrollAction::PageDown, Options(6)); // the book ends on screen: not Exodus
    EXPECT_EQ(model.TopVerse(), 2);
    model.Scroll(BookScrollAction::Thumb, Options(12), 4000);
    EXPECT_EQ(model.TopVerse(), 1);
    model.Scroll(BookScrollAction::LineUp, Options(12));
    model.Scroll(BookScrollAction::LineUp, Options(12));
    EXPECT_EQ(model.TopVerse(), 0);
}

TEST_F(BookViewModelTest, PagesAndEndGoByWhatIsOnScreen) {
    struct Case {
        int top;
        BookScrollAction action;
        int lines;
        int expected;
    } cases[] = {
        {0, BookScrollAction::PageDown, 30, 0}, // the whole book is on screen
        {0, BookScrollAction::PageDown, 12, 2}, // 1:1 and 1:2 whole (13 lines less the last)
        {0, BookScrollAction::PageDown, 3, 1},  // 1:1 alone is taller: still a verse on
        {2, BookScrollAction::PageUp, 12, 0},   // both verses above fit
        {2, BookScrollAction::PageUp, 6, 1},    // only 1:2 does
        {2, BookScrollAction::PageUp, 2, 1},    // none does: one verse back
        {0, BookScrollAction::Bottom, 12, 1},   // 1:2 and 2:1 end the book on screen
        {0, BookScrollAction::Bottom, 3, 2},    // the last verse at the top
        {2, BookScrollAction::Top, 12, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(model.GoToVerse(c.top));
        model.Scroll(c.action, Options(c.lines));
        EXPECT_EQ(model.TopVerse(), c.expected)
            << "from " << c.top << " action " << int(c.action) << " lines " << c.lines;
    }
}

TEST_F(BookViewModelTest, BackAndForwardThroughPlacesVisited) {
    ASSERT_TRUE(model.GoToVerse(0));
    EXPECT_FALSE(model.Back()); // where the viewer opened is the first place
    ASSERT_TRUE(model.GoToVerse(2));
    ASSERT_TRUE(model.GoToVerse(3));
    model.Scroll(BookScrollAction::LineUp, Options(12)); // scrolling is not a place
    EXPECT_TRUE(model.Back());
    EXPECT_EQ(model.TopVerse(), 2);
    EXPECT_TRUE(model.Back());
    EXPECT_EQ(model.TopVerse(), 0);
    EXPECT_FALSE(model.CanGoBack());
    EXPECT_TRUE(model.Forward());
    EXPECT_EQ(model.TopVerse(), 2);
    EXPECT_EQ(model.CurrentBook(), 0);
    // Going somewhere new forgets the places ahead.
    ASSERT_TRUE(model.GoToVerse(1));
    EXPECT_FALSE(model.Forward());
    EXPECT_TRUE(model.Back());
    EXPECT_EQ(model.TopVerse(), 2);
    EXPECT_FALSE(model.GoToVerse(9)); // nowhere: nothing kept
    EXPECT_TRUE(model.Forward());
    EXPECT_EQ(model.TopVerse(), 1);
}

TEST_F(BookViewModelTest, ReferencesFindTheirVerse) {
    struct Case {
        VerseReference ref;
        int verse;
        const char* error;
    } cases[] = {
        {{0, 0, 0}, 0, ""},
        {{0, 1, 2}, 1, ""},
        {{0, 2, 0}, 2, ""},
        {{1, 1, 1}, 3, ""},
        {{0, 3, 0}, -1, "Genesis has 2 chapters."},
        {{0, 2, 2}, -1, "Genesis 2 has 1 verse."},
        {{0, 1, 3}, -1, "Genesis 1 has 2 verses."},
        {{5, 1, 1}, -1, "The text has no verses of Joshua."},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(model.FindReference(c.ref, error), c.verse) << FormatVerseReference(c.ref);
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(model.ChapterCount(0), 2);
    int first = 0, last = 0;
    ASSERT_TRUE(model.ChapterVerses(1, first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(model.ReferenceOf(3), (VerseReference{1, 1, 1}));
}

TEST_F(BookViewModelTest, CopiedVersesHoldBothLanguagesInReadingOrder) {
    EXPECT_EQ(model.VersesText(1, 3),
              "Genesis 1:2\tAnd the earth was without form and void\t"
              "\xD7\x94\xD7\x90\xD7\xA8\xD7\xA5 \xD7\x94\xD7\x99\xD7\xAA\xD7\x94\n"
              "Genesis 2:1\tAnd G-d said\t"
              "\xD7\x95\xD7\x99\xD7\x90\xD7\x9E\xD7\xA8 \xD7\x90-\xD7\x94\xD7\x99\xD7\x9D\n"
              "Exodus 1:1\tNow these are the names\t"
              "\xD7\x95\xD7\x90\xD7\x9C\xD7\x94 \xD7\xA9\xD7\x9E\xD7\x95\xD7\xAA\n");
    // A selection runs from the first verse clicked, either way.
    model.SelectVerse(2, false);
    model.SelectVerse(0, true);
    EXPECT_EQ(model.SelectionFirst(), 0);
    EXPECT_EQ(model.SelectionLast(), 2);
    const auto page = model.LayOutPage(Options(30));
    EXPECT_TRUE(page[0].selected && page[2].selected);
    model.SelectVerse(1, false);
    EXPECT_EQ(model.SelectionFirst(), 1);
    EXPECT_EQ(model.SelectionLast(), 1);
}

TEST_F(BookViewModelTest, MarksAndHighlightsReachThePage) {
    model.MarkVerse(1);
    EXPECT_TRUE(model.AddHighlightWord(0, "god"));
    EXPECT_TRUE(model.AddHighlightWord(1, KeyboardToHebrew("tkvho")));
    EXPECT_FALSE(model.AddHighlightWord(2, "god"));
    EXPECT_EQ(model.HighlightWords(0), std::vector<std::string>{"god"});

    const auto page = model.LayOutPage(Options(30));
    ASSERT_EQ(page.size(), 3u);
    EXPECT_FALSE(page[0].marked);
    EXPECT_TRUE(page[1].marked);
    EXPECT_EQ(page[0].english[2].highlights, (std::vector<HighlightSpan>{{0, 3, 0, 30}}));
    // "t-vho t," right-aligned in 100: the name is its leftmost word.
    EXPECT_EQ(page[0].hebrew[1].highlights, (std::vector<HighlightSpan>{{3, 5, 50, 100}}));
    EXPECT_EQ(page[2].hebrew[1].highlights, (std::vector<HighlightSpan>{{0, 5, 50, 100}}));
}

TEST(BookViewModel, WithoutCorpusNothingIsShown) {
    test::TempDir empty;
    BookViewModel model;
    EXPECT_FALSE(model.Open(empty.Path(), BookTables{}));
    EXPECT_FALSE(model.GoToLetter(1, 1));
    EXPECT_FALSE(model.GoToVerse(0));
    EXPECT_EQ(model.LastLetter(1), -1);
    EXPECT_TRUE(model.LayOutPage({30, {100, TenEach}, {100, TenEach}}).empty());
    EXPECT_EQ(model.Scroll(BookScrollAction::PageDown, {30, {100, TenEach}, {100, TenEach}}), 0);
}

} // namespace
} // namespace tavlon
