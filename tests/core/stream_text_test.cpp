#include "corpus/stream_text.h"

#include "corpus/hebrew_letters.h"
#include "corpus/letter_file.h"
#include "support/mini_corpus.h"
#include "support/temp_dir.h"

#include "support/bytes.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

using test::Bytes;

TEST(EncodeTerms, English) {
    struct Case {
        const char* typed;
        std::string bytes;
    } cases[] = {
        {"God", Bytes({'G' | 0x80, 'o', 'd'})},
        {"the earth", Bytes({'t' | 0x80, 'h', 'e', 'e' | 0x80, 'a', 'r', 't', 'h'})},
        {"  Bath-sheba's",
         Bytes({'B' | 0x80, 'a', 't', 'h', 's' | 0x80, 'h', 'e', 'b', 'a', 's' | 0x80})},
        {"1234 ,;", ""},
    };
    for (const Case& c : cases) {
        std::string out = "x"; // appended, not replaced
        EncodeEnglishWord(c.typed, out);
        EXPECT_EQ(out, "x" + c.bytes) << c.typed;
    }
}

TEST(EncodeTerms, Hebrew) {
    std::string out;
    EncodeHebrewWord(KeyboardToHebrew("crt tkv"), out);
    EXPECT_EQ(out, Bytes({0x21 | 0x80, 0x38, 0x20, 0x20 | 0x80, 0x2C, 0x24}));
    out.clear();
    EncodeHebrewWord("12 ", out);
    EXPECT_TRUE(out.empty());
}

TEST(StreamText, DrawsHebrewWithFinalFormsAndEnglishWithSpaces) {
    test::TempDir dir;
    test::WriteMiniCorpus(dir.Path(), test::SampleVerses());
    LetterFile hebrew, english;
    ASSERT_TRUE(hebrew.Open(dir / "Tanach.dat"));
    ASSERT_TRUE(english.Open(dir / "Bible.dat"));

    // Verse 2 ("vtrm vh,v", offsets 9..16): the tsadi ending its word is drawn final.
    const std::string drawn = HebrewDrawingText(hebrew, 9, 17);
    EXPECT_EQ(ReverseString(drawn), KeyboardToHebrew("vtr. vh,v"));
    // A range that stops inside a word: the last letter is drawn regular, for the next
    // letter of the text does not start a word.
    EXPECT_EQ(ReverseString(HebrewDrawingText(hebrew, 9, 12)), KeyboardToHebrew("vtr"));
    // Mem inside a word stays regular; the text's very last letter ends its word.
    EXPECT_EQ(ReverseString(HebrewDrawingText(hebrew, 17, 25)), KeyboardToHebrew("utkv anu,"));
    EXPECT_EQ(ReverseString(HebrewDrawingText(hebrew, 25, 30)), KeyboardToHebrew("nkfho"));

    EXPECT_EQ(EnglishText(english, 0, 14), "In the beginning");
    EXPECT_EQ(EnglishText(english, 2, 5), "the");
}

} // namespace
} // namespace tavlon
