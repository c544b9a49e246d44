#include "book/book_layout.h"

#include "corpus/hebrew_letters.h"
#include "support/mini_corpus.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

// Every character 10 pixels wide, as a fixed-pitch font would measure.
int TenEach(std::string_view text) {
    return 10 * static_cast<int>(text.size());
}

std::string Drawn(const std::string& keys) {
    return ReverseString(KeyboardToHebrew(keys));
}

std::vector<std::string> DrawnLines(const std::vector<std::string>& keys) {
    std::vector<std::string> lines;
    for (const std::string& k : keys)
        lines.push_back(Drawn(k));
    return lines;
}

TEST(BookLayout, EnglishWordsWrapAtThePaneWidth) {
    const std::string verse = "In the beginning God created the heaven";
    struct Case {
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {160, {"In the beginning", "God created the", "heaven"}}, // a line exactly as wide fits
        {150, {"In the", "beginning God", "created the", "heaven"}},
        {1000, {verse}},
        // Narrower than a word: each word alone on its line, nothing lost, no empty lines.
        {30, {"In", "the", "beginning", "God", "created", "the", "heaven"}},
        {0, {"In", "the", "beginning", "God", "created", "the", "heaven"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapEnglishVerse(test::EnglishStream(verse), c.width, TenEach), c.lines)
            << "width " << c.width;
    EXPECT_EQ(WrapEnglishVerse("", 100, TenEach), std::vector<std::string>{""});
}

TEST(BookLayout, HebrewLinesAreInDrawingOrderWithFinalForms) {
    // Finals are folded in the stream; a letter that ends its word is drawn final again.
    const std::string stream = test::HebrewStream("crtah, crt tkvho t, vanho", true);
    EXPECT_EQ(WrapHebrewVerse(stream, kWordStartBit, 110, TenEach),
              DrawnLines({"crtah, crt", "tkvho t,", "vanho"}));
    EXPECT_EQ(WrapHebrewVerse(stream, kWordStartBit, 1000, TenEach),
              DrawnLines({"crtah, crt tkvho t, vanho"}));
    // The verse's last letter takes its form from the byte after the verse.
    EXPECT_EQ(WrapHebrewVerse(test::HebrewStream("vanho", true), 0x2E, 1000, TenEach),
              DrawnLines({"vanhn"}));
    EXPECT_EQ(WrapHebrewVerse(stream, kWordStartBit, 20, TenEach),
              DrawnLines({"crtah,", "crt", "tkvho", "t,", "vanho"}));
}

TEST(BookLayout, LinesAreDrawnWithDivineNamesHyphenated) {
    const auto english = LayOutEnglishVerse(test::EnglishStream("And God said"), 1000, TenEach, {});
    ASSERT_EQ(english.size(), 1u);
    EXPECT_EQ(english[0].text, "And G-d said");

    const auto hebrew =
        LayOutHebrewVerse(test::HebrewStream("crt tkvho", true), kWordStartBit, 1000, TenEach, {});
    ASSERT_EQ(hebrew.size(), 1u);
    EXPECT_EQ(hebrew[0].text, Drawn("crt t-vho"));
    // A Hebrew pane too narrow to draw in shows nothing at all.
    EXPECT_TRUE(
        LayOutHebrewVerse(test::HebrewStream("crt", true), kWordStartBit, 9, TenEach, {}).empty());
}

TEST(BookLayout, EnglishHighlightsIgnoreCaseAndHyphens) {
    const std::string raw = "And God said, Let there be";
    const std::string drawn = "And G-d said, Let there be";
    struct Case {
        const char* word;
        std::vector<HighlightSpan> spans;
    } cases[] = {
        {"let", {{14, 3, 140, 170}}},
        {"BE", {{24, 2, 240, 260}}},
        {"God", {{4, 3, 40, 70}}}, // the word is hyphenated as the line was
        {"god", {{4, 3, 40, 70}}}, // in any case, though the line shows G-d
        {"g-d", {{4, 3, 40, 70}}},
        {"e", {{15, 1, 150, 160}, {20, 1, 200, 210}, {22, 1, 220, 230}, {25, 1, 250, 260}}},
        {"light", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindEnglishHighlights(raw, drawn, {c.word}, TenEach), c.spans) << c.word;
}

TEST(BookLayout, HebrewHighlightsAreRightAligned) {
    // Drawn line "ohv-t crt" (reading order "crt t-vho"), 9 characters right-aligned in a pane
    // of 200: the line starts at x = 110.
    const std::string drawn = Drawn("crt t-vho");
    struct Case {
        const char* keys; // the word in reading order
        std::vector<HighlightSpan> spans;
    } cases[] = {
        {"tkvho", {{0, 5, 110, 160}}}, // hyphenated like the line
        {"crt", {{6, 3, 170, 200}}},
        {"cr", {{7, 2, 180, 200}}}, // the start of a word is at its right
        {"tkvhn", {}},              // exact match: the regular mem is not the final one
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindHebrewHighlights(drawn, {KeyboardToHebrew(c.keys)}, 200, TenEach), c.spans)
            << c.keys;
}

TEST(BookLayout, HighlightsComeWithTheirLines) {
    const auto lines =
        LayOutEnglishVerse(test::EnglishStream("the light and the dark"), 100, TenEach, {"THE"});
    ASSERT_EQ(lines.size(), 3u); // "the light", "and the", "dark"
    EXPECT_EQ(lines[0].highlights, (std::vector<HighlightSpan>{{0, 3, 0, 30}}));
    EXPECT_EQ(lines[1].highlights, (std::vector<HighlightSpan>{{4, 3, 40, 70}}));
    EXPECT_TRUE(lines[2].highlights.empty());
}

TEST(BookLayout, NextVerseStartsTwoBelowTheLongerPane) {
    EXPECT_EQ(NextVerseLine(0, 3, 4), 6); // the Hebrew pane is longer: it pushes both
    EXPECT_EQ(NextVerseLine(6, 5, 2), 13);
    EXPECT_EQ(NextVerseLine(6, 1, 0), 9); // a Hebrew pane that drew nothing
    EXPECT_EQ(VerseLabel(12, 3), "12:3");
}

} // namespace
} // namespace tavlon
