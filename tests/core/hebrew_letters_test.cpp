#include "corpus/hebrew_letters.h"

#include "support/bytes.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

using test::Bytes;

TEST(KeyboardToHebrew, BookNamesAndPassThrough) {
    EXPECT_EQ(KeyboardToHebrew("crtah,"), Bytes({0xE1, 0xF8, 0xE0, 0xF9, 0xE9, 0xFA}));
    // Spaces, digits and other bytes pass through; upper and lower case give the same letter.
    EXPECT_EQ(KeyboardToHebrew("scrh vhnho t"),
              Bytes({0xE3, 0xE1, 0xF8, 0xE9, ' ', 0xE4, 0xE9, 0xEE, 0xE9, 0xED, ' ', 0xE0}));
    EXPECT_EQ(KeyboardToHebrew("CRTAH<"), KeyboardToHebrew("crtah,"));
    EXPECT_EQ(KeyboardToHebrew("1-2!"), "1-2!");
    // The final forms and their shifted keys.
    EXPECT_EQ(KeyboardToHebrew("loi;.L O I : >"), Bytes({0xEA, 0xED, 0xEF, 0xF3, 0xF5, 0xEA, ' ',
                                                         0xED, ' ', 0xEF, ' ', 0xF3, ' ', 0xF5}));
}

TEST(HebrewLetters, EveryKeyGivesADistinctLetter) {
    std::string letters = KeyboardToHebrew("tcdsvuzjyhlfkonibxg;p.mera,");
    ASSERT_EQ(letters.size(), 27u);
    for (std::size_t i = 0; i < letters.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char>(letters[i]), 0xE0 + i) << "key " << i;
}

TEST(HebrewLetters, FoldFinalsKeepsLettersOnly) {
    const std::string typed = KeyboardToHebrew("nkl; !o") + "x";
    EXPECT_EQ(FoldFinals(typed), KeyboardToHebrew("nkfpn"));
    EXPECT_EQ(FoldFinals(typed, true), KeyboardToHebrew("nkfp n"));
}

TEST(HebrewLetters, ReverseAndUtf8RoundTrip) {
    EXPECT_EQ(ReverseString("abc"), "cba");
    const std::string genesis = KeyboardToHebrew("crtah, crt");
    EXPECT_EQ(HebrewToUtf8(genesis), "בראשית ברא");
    std::string back;
    ASSERT_TRUE(Utf8ToHebrew("בְּרֵאשִׁ֖ית בָּרָ֣א", back)); // points and accents dropped
    EXPECT_EQ(back, genesis);
    ASSERT_TRUE(Utf8ToHebrew("עַל־הָאָרֶץ", back)); // maqqef separates the words
    EXPECT_EQ(back, KeyboardToHebrew("gk vtr."));
    EXPECT_FALSE(Utf8ToHebrew("Ωμέγα", back));
    EXPECT_FALSE(Utf8ToHebrew("\xD7", back)); // cut in the middle of a letter
}

} // namespace
} // namespace tavlon
