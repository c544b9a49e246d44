/*
 * Tests how typed references are read and written back. ParseVerseReference turns text into a book
 * index, chapter and verse; the text may use English names, abbreviations, Roman or digit book
 * numbers, or Hebrew names with letter numerals. FormatVerseReference turns such a triple back
 * into the program's own book names. Expected books are zero-based indexes (Genesis 0, Exodus 1),
 * while a bare number typed as the book counts from 1. A chapter or verse of 0 means none was
 * given.
 */
#include "book/verse_reference.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

// Each case gives the zero-based book, chapter and verse; for example "2 20 3" reads book number 2
// as index 1 (Exodus), and "39" reads as index 38.
TEST(VerseReference, ReadsNamesAbbreviationsAndNumerals) {
    struct Case {
        const char* text;
        VerseReference expected;
    } cases[] = {
        {"Exod 20:3", {1, 20, 3}},
        {"Exodus 20", {1, 20, 0}},
        {"exodus", {1, 0, 0}},
        {"Ex. 20.3", {1, 20, 3}},
        {"Gen 1:1", {0, 1, 1}},
        {"Gn 1", {0, 1, 0}},
        {"Dt 6:4", {4, 6, 4}},
        {"Deut 6 4", {4, 6, 4}},
        {"1 Sam 3", {7, 3, 0}},
        {"1Sam 3:4", {7, 3, 4}},
        {"II Kings 2:11", {10, 2, 11}},
        {"Kings 2 2:11", {10, 2, 11}},
        {"2 Kgs", {10, 0, 0}},
        {"Samuel 1", {7, 0, 0}},
        {"Ps 23", {26, 23, 0}},
        {"Psalm 119:105", {26, 119, 105}},
        {"Song of Songs 2:1", {29, 2, 1}},
        {"Song of Solomon 2", {29, 2, 0}},
        {"Qoh 1:2", {32, 1, 2}},
        {"Ezk 37", {13, 37, 0}},
        {"Job 1", {28, 1, 0}},
        {"2 20 3", {1, 20, 3}},
        {"39", {38, 0, 0}},
        // Hebrew names, with Hebrew-letter numerals or digits.
        {"\xD7\xA9\xD7\x9E\xD7\x95\xD7\xAA \xD7\x9B \xD7\x92", {1, 20, 3}},       // שמות כ ג
        {"\xD7\xA9\xD7\x9E\xD7\x95\xD7\xAA 20:3", {1, 20, 3}},                    // שמות 20:3
        {"\xD7\x91\xD7\xA8\xD7\x90\xD7\xA9\xD7\x99\xD7\xAA \xD7\x90", {0, 1, 0}}, // בראשית א
        {"\xD7\xAA\xD7\x94\xD7\x9C\xD7\x99\xD7\x9D \xD7\xA7\xD7\x99\xD7\x98",
         {26, 119, 0}}, // תהלים קיט
        {"\xD7\xAA\xD7\x94\xD7\x99\xD7\x9C\xD7\x99\xD7\x9D \xD7\x9B\xD7\x92",
         {26, 23, 0}}, // תהילים כג
        {"\xD7\xA9\xD7\x9E\xD7\x95\xD7\x90\xD7\x9C \xD7\x91 \xD7\x96", {8, 7, 0}}, // שמואל ב ז
        {"\xD7\x93\xD7\x91\xD7\xA8\xD7\x99\xD7\x9D \xD7\x98\xD7\x95", {4, 15, 0}}, // דברים טו
        {"\xD7\x99\xD7\xA9\xD7\xA2\xD7\x99\xD7\x94\xD7\x95 \xD7\x9B\xD7\xB4\xD7\x92",
         {11, 23, 0}}, // ישעיהו כ״ג
    };
    for (const Case& c : cases) {
        VerseReference ref;
        std::string error;
        // The error text is streamed only to explain a failed parse; on success its content is not
        // checked.
        EXPECT_TRUE(ParseVerseReference(c.text, ref, error)) << c.text << ": " << error;
        // On a mismatch the message formats what was read, so a wrong book shows by name.
        EXPECT_EQ(ref, c.expected) << c.text << " read as " << FormatVerseReference(ref);
    }
}

// Each failing text must give exactly this message; an ambiguous abbreviation lists the books it
// could mean.
TEST(VerseReference, BadInputSaysWhatIsWrong) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "Type a book, then a chapter and a verse, as in \"Exodus 20:3\"."},
        {"Exodus 20:3:4", "Type a book, then a chapter and a verse, as in \"Exodus 20:3\"."},
        {"Exodus 20 x", "Type a book, then a chapter and a verse, as in \"Exodus 20:3\"."},
        {"Exodus 20 $", "Type a book, then a chapter and a verse, as in \"Exodus 20:3\"."},
        {"Matthew 5",
         "No book is called that. Type a book, then a chapter and a verse, as in \"Exodus 20:3\"."},
        {"Jo 1", "Which book: Joshua, Joel, Jonah or Job?"},
        {"Samuel 3", "Which book: Samuel 1 or Samuel 2?"},
        {"Ez", "Which book: Ezekiel or Ezra?"},
        {"Exodus 0:1", "Chapters and verses are counted from 1."},
        {"40 1", "Books are numbered from 1 to 39."},
        {"0", "Books are numbered from 1 to 39."},
    };
    for (const Case& c : cases) {
        // Starting from a non-default triple makes any partial write on failure show up as a
        // difference.
        VerseReference ref{3, 3, 3};
        std::string error;
        EXPECT_FALSE(ParseVerseReference(c.text, ref, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(ref, (VerseReference{3, 3, 3})) << c.text; // untouched
    }
}

TEST(VerseReference, FormatsInTheProgramsNames) {
    EXPECT_EQ(FormatVerseReference({1, 20, 3}), "Exodus 20:3");
    // A verse of 0 is left out, so only the book name and chapter are written.
    EXPECT_EQ(FormatVerseReference({7, 3, 0}), "Samuel 1 3");
    EXPECT_EQ(FormatVerseReference({38, 0, 0}), "Chronicles 2");
    // Index 39 is past the last book, so nothing is formatted.
    EXPECT_EQ(FormatVerseReference({39, 1, 1}), "");
}

} // namespace
} // namespace tavlon
