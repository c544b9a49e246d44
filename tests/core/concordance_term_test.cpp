// Finding one concordance term: the three matching rules on small texts, and the fast scanner
// against the quick search and a plain test of every window start.

#include "text_search/term_search.h"

#include "corpus/hebrew_letters.h"
#include "support/bytes.h"
#include "support/mini_corpus.h"

#include <gtest/gtest.h>

#include <random>

namespace tavlon {
namespace {

using Offsets = std::vector<std::uint32_t>;

std::span<const std::uint8_t> Span(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Every offset where the term matches, found by each of the three ways; they must agree.
Offsets AllMatches(const SearchTerm& term, const std::string& text) {
    Offsets quick, scanned, plain;
    std::optional<std::uint32_t> found = QuickSearch(term, Span(text), 0);
    for (; found; found = QuickSearch(term, Span(text), *found + 1))
        quick.push_back(*found);
    TermScanner scanner(term, Span(text));
    for (found = scanner.Find(0); found; found = scanner.Find(*found + 1))
        scanned.push_back(*found);
    for (std::uint32_t s = 0; s < text.size(); ++s)
        if (term.MatchesAt(Span(text), s))
            plain.push_back(s);
    EXPECT_EQ(quick, plain);
    EXPECT_EQ(scanned, plain);
    return plain;
}

Offsets Find(const std::string& typed, TextLanguage language, bool matchCase,
             const std::string& text) {
    return AllMatches(SearchTerm(EncodeTerm(typed, language), MatchRuleFor(language, matchCase)),
                      text);
}

TEST(ConcordanceTerm, HebrewTermsKeepOnlyLettersAndFoldFinals) {
    // A final letter, a regular one in its place, and marks that are not letters: a hyphen
    // is dropped without parting the word, a space parts it.
    const std::string regular = EncodeTerm(KeyboardToHebrew("nkfhn akf"), kHebrewText);
    EXPECT_EQ(EncodeTerm(KeyboardToHebrew("nkfho akl"), kHebrewText), regular);
    EXPECT_EQ(EncodeTerm(KeyboardToHebrew("nkf-ho 1akl!"), kHebrewText), regular);
    EXPECT_EQ(regular, test::HebrewStream("nkfhn akf", false));
    EXPECT_EQ(EncodeTerm("12 - ,", kHebrewText), "");
    EXPECT_EQ(EncodeTerm("12 - ,", kEnglishText), "");
}

// Offsets of the fixture's words:  0 the   3 Then   7 bathe  12 THE  15 The  18 the.
// 22 heaven  28 Lord's  34 tHe
const std::string kEnglish = test::EnglishStream("the Then bathe THE The the. heaven Lord's tHe");

TEST(ConcordanceTerm, EnglishWithAndWithoutCase) {
    struct Case {
        const char* term;
        bool matchCase;
        Offsets expected;
    } cases[] = {
        // Match case: the same letters at the start of a word, whatever follows in the word.
        {"the", true, {0, 18}},
        {"The", true, {3, 15}},
        {"heave", true, {22}},
        // Any case: the first letter anywhere and in either case; a later letter typed small
        // matches only small ones, typed as a capital either.
        {"the", false, {0, 3, 9, 15, 18}},
        {"THE", false, {0, 3, 9, 12, 15, 18, 34}},
        {"tHE", false, {0, 3, 9, 12, 15, 18, 34}},
        // A phrase's later words begin where the text's words begin, with nothing between.
        {"bathe THE", false, {7}},
        {"Bathe the", false, {}},
        {"the heaven", false, {}}, // "the." has a full stop before "heaven"
        {"the. heaven", true, {}},
        // A mark inside a word parts the term: "Lord's" is "Lord" then the word "s".
        {"Lord's", false, {}},
        {"lord", false, {28}},
        {"lord", true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(c.term, kEnglishText, c.matchCase, kEnglish), c.expected)
            << c.term << (c.matchCase ? " (match case)" : "");
}

// Two verses: "crtah, crt" at 0..8 and "tkvho t, vanho" at 9..20; the verse-start bit on
// offsets 0 and 9.
const std::string kHebrew =
    test::HebrewStream("crtah, crt", true) + test::HebrewStream("tkvho t, vanho", true);

TEST(ConcordanceTerm, HebrewWordStartsVerseStartsAndFinals) {
    struct Case {
        const char* keys;
        Offsets expected;
    } cases[] = {
        {"crt", {0, 6}},    // a word, and the start of a longer one
        {"rt", {1, 7}},     // a term may begin inside a word
        {"h, crt", {4}},    // ... and go on into the next word
        {",c", {}},         // but its later letters must not cross a word start
        {"crt tkvho", {6}}, // a phrase across a verse start
        {"tkvho", {9}},     // typed with the final mem
        {"tkvhn", {9}},     // typed with the regular mem
        {"anho", {17}},     // the end of a word, typed with a final
        {"t,", {14}},       // a word inside the second verse
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(KeyboardToHebrew(c.keys), kHebrewText, false, kHebrew), c.expected)
            << c.keys;
}

TEST(ConcordanceTerm, EdgesOfTheText) {
    const std::string text = test::EnglishStream("ab ba a");
    const SearchTerm a(EncodeTerm("a", kEnglishText), MatchRule::kEnglishAnyCase);
    TermScanner scanner(a, Span(text));
    // A one-letter term on the last letter; a start past the end; a term longer than the text.
    EXPECT_EQ(scanner.Find(4), 4u);
    EXPECT_EQ(QuickSearch(a, Span(text), 4), 4u);
    EXPECT_EQ(scanner.Find(5), std::nullopt);
    EXPECT_EQ(QuickSearch(a, Span(text), 7000), std::nullopt);
    const SearchTerm longer(EncodeTerm("abbaaa", kEnglishText), MatchRule::kEnglishAnyCase);
    EXPECT_EQ(QuickSearch(longer, Span(text), 0), std::nullopt);
    EXPECT_EQ(TermScanner(longer, Span(text)).Find(0), std::nullopt);
    EXPECT_EQ(QuickSearch(longer, Span(std::string()), 0), std::nullopt);
    // Going back to an earlier start is answered too.
    EXPECT_EQ(scanner.Find(0), 0u);
}

// Random texts over a few byte values with random flag bits, so that matches are dense and
// sit across word and verse starts and at the ends of the text; terms from the same bytes. The
// shift table must never step over a match, and the scanner must find the same offsets. Texts
// longer than one scanner block check the block edges.
TEST(ConcordanceTerm, QuickSearchAndScannerFindEveryMatch) {
    std::mt19937 random(20240611);
    const std::uint8_t english[] = {'a', 'b', 'A', 'B', '.'};
    const std::uint8_t hebrew[] = {0x20, 0x21, 0x2B};
    for (int round = 0; round < 300; ++round) {
        const int kind = round % 3;
        const MatchRule rule = kind == 0   ? MatchRule::kHebrew
                               : kind == 1 ? MatchRule::kEnglishMatchCase
                                           : MatchRule::kEnglishAnyCase;
        const bool isHebrew = rule == MatchRule::kHebrew;
        auto byte = [&](bool inTerm) {
            std::uint8_t b = isHebrew ? hebrew[random() % 3] : english[random() % (inTerm ? 4 : 5)];
            if (random() % 3 == 0)
                b |= kWordStartBit;
            if (isHebrew && !inTerm && random() % 5 == 0)
                b |= kVerseStartBit;
            return static_cast<char>(b);
        };
        const std::size_t length = round % 10 == 0 ? 9000 + random() % 200 : random() % 60;
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += byte(false);
        std::string term;
        for (std::size_t i = 0, m = 1 + random() % 4; i < m; ++i)
            term += byte(true);
        term[0] = static_cast<char>(term[0] | kWordStartBit); // as the encodings make it
        SCOPED_TRACE(::testing::Message() << "round " << round);
        AllMatches(SearchTerm(term, rule), text);
    }
}

} // namespace
} // namespace tavlon
