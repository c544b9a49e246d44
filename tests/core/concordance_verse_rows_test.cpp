// Whole-word matching, one row per verse with its hits, the count per book and the verse text
// with its hits marked: on small streams, and on the real corpus where a Hebrew term stands
// inside longer words.

#include "text_search/verse_rows.h"

#include "corpus/hebrew_letters.h"
#include "corpus/letter_file.h"
#include "corpus/text_index.h"
#include "support/corpus_test.h"
#include "support/mini_corpus.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavlon {
namespace {

using Offsets = std::vector<std::uint32_t>;

Offsets AllMatches(const SearchTerm& term, const std::string& stream) {
    const std::span<const std::uint8_t> text(reinterpret_cast<const std::uint8_t*>(stream.data()),
                                             stream.size());
    Offsets found;
    for (auto s = QuickSearch(term, text, 0); s; s = QuickSearch(term, text, *s + 1))
        found.push_back(*s);
    // The block scanner finds the same places.
    TermScanner scanner(term, text);
    Offsets scanned;
    for (auto s = scanner.Find(0); s; s = scanner.Find(*s + 1))
        scanned.push_back(*s);
    EXPECT_EQ(scanned, found);
    return found;
}

TEST(WholeWord, TermsMatchOnlyWholeWordsOfTheText) {
    const std::string english = test::EnglishStream("The other then the");
    // the word "nav" (mem shin he, Moses) alone and inside "vjnav" (the five).
    const std::string hebrew = test::HebrewStream("vjnav nav nava", true);
    const std::string moses = KeyboardToHebrew("nav");
    struct Case {
        const char* name;
        TextLanguage language;
        bool matchCase, wholeWord;
        std::string term;
        const std::string& stream;
        Offsets expected;
    } cases[] = {
        {"any case, anywhere", kEnglishText, false, false, "the", english, {0, 4, 8, 12}},
        {"any case, whole words", kEnglishText, false, true, "the", english, {0, 12}},
        {"match case, from a word's start", kEnglishText, true, false, "the", english, {8, 12}},
        {"match case, whole words", kEnglishText, true, true, "the", english, {12}},
        {"a phrase of whole words", kEnglishText, false, true, "the other", english, {0}},
        {"a phrase ending inside a word", kEnglishText, false, true, "other the", english, {}},
        {"Hebrew inside words", kHebrewText, false, false, moses, hebrew, {2, 5, 8}},
        {"Hebrew whole words", kHebrewText, false, true, moses, hebrew, {5}},
        {"a word's end that is not its start",
         kHebrewText,
         false,
         true,
         KeyboardToHebrew("ava"),
         hebrew,
         {}},
        {"the last word of the text",
         kHebrewText,
         false,
         true,
         KeyboardToHebrew("nava"),
         hebrew,
         {8}},
    };
    for (const Case& c : cases) {
        const SearchTerm term(EncodeTerm(c.term, c.language), MatchRuleFor(c.language, c.matchCase),
                              c.wholeWord);
        EXPECT_EQ(AllMatches(term, c.stream), c.expected) << c.name;
    }
}

// "In the beginning / And the earth was" (Genesis 1:1-2), "Now these are the names" (Exodus
// 1:1); the Hebrew "crtah, crt / vtrm vh,v / utkv anu, nkfho".
class VerseRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteMiniCorpus(home.Path(), test::SampleVerses());
        ASSERT_TRUE(english.Open(home / "Bible.idx"));
        ASSERT_TRUE(hebrew.Open(home / "Tanach.idx"));
        query.englishText = home / "Bible.dat";
        query.hebrewText = home / "Tanach.dat";
    }
    test::TempDir home;
    VerseIndex english, hebrew;
    ConcordanceQuery query;
};

TEST_F(VerseRowsTest, OneRowPerVerseWithItsHits) {
    struct Row {
        std::string location;
        TextLanguage language;
        std::uint32_t hits;
        int book;
        bool operator==(const Row&) const = default;
    };
    struct Case {
        std::vector<std::string> englishTerms, hebrewTerms;
        bool hebrewWholeWord;
        std::vector<Row> rows;
    } cases[] = {
        // "these" and "the" share Exodus 1:1; each verse's first result opens its row.
        {{"the"},
         {},
         false,
         {{" 1:  1:  1", kEnglishText, 1, 1},
          {" 1:  1:  2", kEnglishText, 1, 1},
          {" 2:  1:  1", kEnglishText, 2, 2}}},
        // Aleph stands twice in Genesis 1:1 and once in each other verse.
        {{},
         {KeyboardToHebrew("t")},
         false,
         {{" 1:  1:  1", kHebrewText, 2, 1},
          {" 1:  1:  2", kHebrewText, 1, 1},
          {" 2:  1:  1", kHebrewText, 1, 2}}},
        // bara alone, and inside bereshit.
        {{}, {KeyboardToHebrew("crt")}, false, {{" 1:  1:  1", kHebrewText, 2, 1}}},
        {{}, {KeyboardToHebrew("crt")}, true, {{" 1:  1:  1", kHebrewText, 1, 1}}},
        {{"names"},
         {KeyboardToHebrew("crt")},
         true,
         {{" 2:  1:  1", kEnglishText, 1, 2}, {" 1:  1:  1", kHebrewText, 1, 1}}},
        {{"nothing"}, {}, false, {}},
    };
    for (const Case& c : cases) {
        query.englishTerms = c.englishTerms;
        query.hebrewTerms = c.hebrewTerms;
        query.hebrewWholeWord = c.hebrewWholeWord;
        std::vector<Row> rows;
        for (const ConcordanceRow& row : SearchVerseRows(query, english, hebrew))
            rows.push_back({row.location, row.language, row.hits, row.book});
        EXPECT_EQ(rows, c.rows) << ::testing::PrintToString(c.englishTerms);
    }
}

TEST_F(VerseRowsTest, ResultsOfBothLanguagesInterleaveAndStillJoinTheirVerse) {
    VerseRows rows(english, hebrew);
    // Genesis 1:1 is letters 1-14 in English and 1-9 in Hebrew.
    EXPECT_TRUE(rows.Add(kEnglishText, 2).isNew);
    EXPECT_TRUE(rows.Add(kHebrewText, 1).isNew);
    const VerseRows::Added joined = rows.Add(kEnglishText, 14);
    EXPECT_FALSE(joined.isNew);
    EXPECT_EQ(joined.row, 0u);
    EXPECT_EQ(rows.Add(kHebrewText, 9).row, 1u);
    EXPECT_TRUE(rows.Add(kEnglishText, 15).isNew); // Genesis 1:2
    ASSERT_EQ(rows.Rows().size(), 3u);
    EXPECT_EQ(rows.Rows()[0].hits, 2u);
    EXPECT_EQ(rows.Rows()[0].letterNumber, 2u); // the verse opens at its first result
    EXPECT_EQ(rows.Rows()[1].hits, 2u);
    EXPECT_EQ(rows.Rows()[2].location, " 1:  1:  2");
    // A letter past the text stays a row of its own with no place.
    EXPECT_TRUE(rows.Add(kEnglishText, 1000).isNew);
    EXPECT_TRUE(rows.Add(kEnglishText, 1001).isNew);
    EXPECT_EQ(rows.Rows().back().book, 0);

    EXPECT_EQ(CountByBook(rows.Rows()),
              (std::vector<BookCount>{{1, 3, 5}})); // the placeless rows are not counted
    rows.Clear();
    EXPECT_TRUE(rows.Rows().empty());
    EXPECT_TRUE(rows.Add(kEnglishText, 3).isNew); // a cleared list joins nothing old
}

TEST_F(VerseRowsTest, CountPerBookInBookOrder) {
    query.englishTerms = {"the"};
    query.hebrewTerms = {KeyboardToHebrew("t")};
    const std::vector<ConcordanceRow> rows = SearchVerseRows(query, english, hebrew);
    EXPECT_EQ(CountByBook(rows), (std::vector<BookCount>{{1, 4, 5}, {2, 2, 3}}));
    EXPECT_EQ(VerseCountText(rows), "6 verses, 8 hits");
    EXPECT_EQ(VerseCountText({}), "No verses found.");
    EXPECT_EQ(BookNameOf(1), "Genesis");
    EXPECT_EQ(BookNameOf(39), "Chronicles 2");
    EXPECT_EQ(BookNameOf(0), "");
    EXPECT_EQ(BookNameOf(40), "");
}

TEST_F(VerseRowsTest, VerseTextWithItsHitsMarked) {
    LetterFile bible, tanach;
    ASSERT_TRUE(bible.Open(home / "Bible.dat"));
    ASSERT_TRUE(tanach.Open(home / "Tanach.dat"));
    auto marked = [](const VerseInContext& verse) {
        std::string out;
        std::size_t at = 0;
        for (const TextSpan& span : verse.hits) {
            out += verse.text.substr(at, span.begin - at) + "[" +
                   verse.text.substr(span.begin, span.end - span.begin) + "]";
            at = span.end;
        }
        return out + verse.text.substr(at);
    };
    auto terms = [](std::vector<std::string> typed, TextLanguage language, bool wholeWord) {
        LanguageSearch search;
        search.language = language;
        search.terms = std::move(typed);
        search.wholeWord = wholeWord;
        return SearchTermsOf(search);
    };
    struct Case {
        const char* name;
        TextLanguage language;
        std::uint32_t verse;
        std::vector<std::string> terms;
        bool wholeWord;
        std::string shown; // Hebrew: keys in reading order, finals as typed
    } cases[] = {
        {"two terms, one inside a word",
         kEnglishText,
         2,
         {"the", "names"},
         false,
         "Now [the]se are [the] [names]"},
        {"whole words", kEnglishText, 2, {"the"}, true, "Now these are [the] names"},
        {"overlapping hits are joined",
         kEnglishText,
         1,
         {"the ear", "earth"},
         false,
         "And [the earth] was"},
        {"no hit", kEnglishText, 0, {"earth"}, false, "In the beginning"},
        {"Hebrew inside a word",
         kHebrewText,
         0,
         {KeyboardToHebrew("crt")},
         false,
         "[crt]ah, [crt]"},
        {"Hebrew whole word, final form shown",
         kHebrewText,
         2,
         {KeyboardToHebrew("nkfhn")},
         true,
         "utkv anu, [nkfho]"},
        // A phrase running into the next verse is marked up to the verse's end.
        {"a phrase across the verse's end",
         kHebrewText,
         0,
         {KeyboardToHebrew("crt vtrm")},
         true,
         "crtah, [crt]"},
    };
    for (const Case& c : cases) {
        VerseIndex& index = c.language == kHebrewText ? hebrew : english;
        LetterFile& file = c.language == kHebrewText ? tanach : bible;
        ConcordanceRow row = FormatConcordanceRow(
            index, c.language, static_cast<std::uint32_t>(index.VerseStartOffset(c.verse)) + 1);
        const VerseInContext verse =
            VerseContextOf(row, index, file, terms(c.terms, c.language, c.wholeWord));
        std::string expected;
        for (char ch : c.shown)
            expected += c.language == kHebrewText && ch != '[' && ch != ']' && ch != ' '
                            ? KeyboardToHebrew(std::string(1, ch))
                            : std::string(1, ch);
        EXPECT_EQ(marked(verse), expected) << c.name;
    }
    // A row without a place has no text.
    ConcordanceRow nowhere;
    EXPECT_TRUE(VerseContextOf(nowhere, english, bible, {}).text.empty());
}

// משה (Moses) stands inside החמשה (the five) and other words; whole words find Moses alone.
class MosesCorpus : public test::CorpusTest {};

TEST_F(MosesCorpus, WholeWordsKeepTheNameAndDropTheWordsAroundIt) {
    VerseIndex english, hebrew;
    LetterFile tanach;
    ASSERT_TRUE(english.Open(Corpus() / "Bible.idx"));
    ASSERT_TRUE(hebrew.Open(Corpus() / "Tanach.idx"));
    ASSERT_TRUE(tanach.Open(Corpus() / "Tanach.dat"));
    ConcordanceQuery query;
    query.hebrewText = Corpus() / "Tanach.dat";
    const std::string moses = KeyboardToHebrew("nav");
    query.hebrewTerms = {moses};
    query.hebrewWholeWord = false;
    const std::vector<ConcordanceRow> inside = SearchVerseRows(query, english, hebrew);
    query.hebrewWholeWord = true;
    const std::vector<ConcordanceRow> whole = SearchVerseRows(query, english, hebrew);
    ASSERT_FALSE(whole.empty());
    ASSERT_LT(whole.size(), inside.size());

    // Genesis 18:28 asks about "the five" (החמשה): a row only when words may hold the term.
    const auto inGenesis18_28 = [](const ConcordanceRow& row) {
        return row.location == " 1: 18: 28";
    };
    EXPECT_TRUE(std::any_of(inside.begin(), inside.end(), inGenesis18_28));
    EXPECT_FALSE(std::any_of(whole.begin(), whole.end(), inGenesis18_28));

    // Every whole-word row is a row of the other search, and every mark in it is the name.
    LanguageSearch search = LanguageSearchOf(query, kHebrewText);
    const std::vector<SearchTerm> terms = SearchTermsOf(search);
    std::size_t j = 0;
    for (const ConcordanceRow& row : whole) {
        while (j < inside.size() && inside[j].verse != row.verse)
            ++j;
        ASSERT_LT(j, inside.size()) << row.location;
        const VerseInContext verse = VerseContextOf(row, hebrew, tanach, terms);
        ASSERT_EQ(verse.hits.size(), row.hits) << row.location;
        for (const TextSpan& span : verse.hits) {
            EXPECT_EQ(verse.text.substr(span.begin, span.end - span.begin), moses);
            EXPECT_TRUE(span.begin == 0 || verse.text[span.begin - 1] == ' ');
            EXPECT_TRUE(span.end == verse.text.size() || verse.text[span.end] == ' ');
        }
    }
}

} // namespace
} // namespace tavlon
