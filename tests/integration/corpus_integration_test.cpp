// The corpus built by set-up, read through the same readers the program uses.

#include "corpus/book_tables.h"
#include "corpus/corpus_files.h"
#include "corpus/hebrew_letters.h"
#include "corpus/letter_file.h"
#include "corpus/stream_text.h"
#include "corpus/text_index.h"
#include "support/corpus_test.h"
#include "support/els_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

// The corpus must pass CheckCorpus, whose detail text goes into the failure message, before both
// indexes and both letter files are opened.
class RealCorpus : public test::CorpusTest {
protected:
    void SetUpCorpus() override {
        dir = Corpus();
        std::string detail;
        ASSERT_EQ(CheckCorpus(dir, &detail), std::nullopt) << detail;
        ASSERT_TRUE(hebrewIndex.Open(dir / kTanachIdx));
        ASSERT_TRUE(englishIndex.Open(dir / kBibleIdx));
        ASSERT_TRUE(hebrew.Open(dir / kTanachDat));
        ASSERT_TRUE(english.Open(dir / kBibleDat));
    }

    // Looks up through the Hebrew index only, with its numbering (Verse(1, 1, 1) is 0), and gives
    // TextIndex::kNoRecord when there is no such verse.
    std::uint32_t Verse(int book, int chapter, int verse) {
        return hebrewIndex.FindVerse(book, chapter, verse);
    }
    // The letters run from the verse's start to EndOffsetAt(k), the next verse's start; the
    // drawing text is reversed back to reading order and made UTF-8 to compare with literals.
    std::string HebrewVerse(std::uint32_t k) {
        return HebrewToUtf8(ReverseString(
            HebrewDrawingText(hebrew, static_cast<std::uint32_t>(hebrewIndex.VerseStartOffset(k)),
                              hebrewIndex.EndOffsetAt(k))));
    }
    std::string EnglishVerse(std::uint32_t k) {
        return EnglishText(english, static_cast<std::uint32_t>(englishIndex.VerseStartOffset(k)),
                           englishIndex.EndOffsetAt(k));
    }

    std::filesystem::path dir;
    VerseIndex hebrewIndex, englishIndex;
    LetterFile hebrew, english;
};

TEST_F(RealCorpus, SizesAndBookRanges) {
    // Both indexes hold the same number of verses, so one verse number names the same verse in
    // either text.
    EXPECT_EQ(hebrewIndex.Count(), 23213u);
    EXPECT_EQ(englishIndex.Count(), 23213u);
    EXPECT_EQ(hebrew.Length(), 1197042u);

    BookTables tables;
    ASSERT_TRUE(tables.Load(dir / kTanachIdx));
    // The entry after the last book equals the verse count, closing the final book's range.
    EXPECT_EQ(tables.bookFirstVerse[kBookCount], 23213u);
    EXPECT_EQ(tables.bookVerseCounts[0], 1533u); // Genesis
    const CorpusRange* torah = &tables.corpusRanges[0];
    EXPECT_EQ(torah->name, "All the Torah");
    EXPECT_EQ(torah->last, 304849u);
    EXPECT_EQ(tables.corpusRanges[1].last, 1197041u); // the whole Tanach
    // Range ends are inclusive: Genesis has 78069 letters at offsets 0..78068, so Exodus starts at
    // 78069.
    EXPECT_EQ(tables.corpusRanges[2].last, 78068u);   // Genesis has 78069 letters
    EXPECT_EQ(tables.corpusRanges[3].first, 78069u);  // Exodus
    EXPECT_EQ(tables.corpusRanges[6].last, 304849u);  // Deuteronomy ends the Torah
}

TEST_F(RealCorpus, LocationsAtTheEnds) {
    std::string printed;
    // FormatLocation takes a zero-based letter offset; 1197041 is the last letter, and 1197042,
    // the length, is refused.
    ASSERT_TRUE(hebrewIndex.FormatLocation(0, printed));
    EXPECT_EQ(printed, " 1:  1:  1:1");
    ASSERT_TRUE(hebrewIndex.FormatLocation(78069, printed));
    EXPECT_EQ(printed, " 2:  1:  1:1");
    ASSERT_TRUE(hebrewIndex.FormatLocation(1197041, printed));
    EXPECT_EQ(printed.substr(0, 11), "39: 36: 23:");
    EXPECT_FALSE(hebrewIndex.FormatLocation(1197042, printed));
}

TEST_F(RealCorpus, VersesInBothLanguages) {
    const std::uint32_t genesis = Verse(1, 1, 1);
    ASSERT_EQ(genesis, 0u);
    EXPECT_EQ(HebrewVerse(genesis), "בראשית ברא אלהים את השמים ואת הארץ");
    EXPECT_EQ(EnglishVerse(genesis), "In the beginning God created the heaven and the earth.");

    struct Case {
        int book, chapter, verse;
        const char* englishStart;
    } cases[] = {
        {27, 3, 1, "A Psalm of David, when he fled from Absalom his son."}, // a title verse
        {27, 3, 2, "LORD, how are they increased that trouble me!"},
        {26, 3, 19, "For, behold, the day cometh, that shall burn as an oven;"}, // KJV Mal 4:1
        {16, 3, 1,
         "And it shall come to pass afterward, that I will pour out my spirit"}, // Joel 2:28
        {1, 32, 1, "And early in the morning Laban rose up"},                    // KJV Gen 31:55
    };
    // Each case is found by Hebrew numbering, and its English text must start with the expected
    // words (rfind at position 0).
    for (const Case& c : cases) {
        const std::uint32_t k = Verse(c.book, c.chapter, c.verse);
        ASSERT_NE(k, TextIndex::kNoRecord) << c.book << ":" << c.chapter << ":" << c.verse;
        EXPECT_EQ(EnglishVerse(k).rfind(c.englishStart, 0), 0u)
            << c.book << ":" << c.chapter << ":" << c.verse << " is: " << EnglishVerse(k);
    }
    EXPECT_EQ(EnglishVerse(Verse(27, 3, 1)),
              "A Psalm of David, when he fled from Absalom his son.");
}

TEST_F(RealCorpus, StreamsHoldOnlyWhatTheirCodingAllows) {
    // Hebrew: regular letter forms only; the verse-start bit exactly on each verse's first
    // letter, which also starts a word.
    std::uint32_t k = 0;
    // Tracks where the next verse begins; it starts at 0 and, at each verse start, moves to that
    // verse's end, which is where the next verse starts.
    std::uint32_t nextVerse = 0;
    for (std::uint32_t offset = 0; offset < hebrew.Length(); ++offset) {
        const std::uint8_t b = hebrew.ByteAt(offset);
        const std::uint8_t letter = b & kStreamLetterMask;
        // After masking, a letter must lie in 0x20..0x3A; restoring the high bits gives the full
        // code for the final-form test.
        ASSERT_TRUE(letter >= 0x20 && letter <= 0x3A && !IsFinalForm(letter | 0xC0))
            << "offset " << offset;
        const bool verseStart = offset == nextVerse;
        // The verse-start bit must be set at each verse start and clear on every other byte.
        ASSERT_EQ((b & kVerseStartBit) != 0, verseStart) << "offset " << offset;
        if (verseStart) {
            ASSERT_TRUE(b & kWordStartBit) << "offset " << offset;
            nextVerse = hebrewIndex.EndOffsetAt(k++);
        }
    }
    // English: printable ASCII without spaces; each verse starts a word.
    for (std::uint32_t offset = 0; offset < english.Length(); ++offset) {
        // Masking with 0x7F drops the top bit, leaving the character itself.
        const std::uint8_t c = english.ByteAt(offset) & 0x7F;
        ASSERT_TRUE(c > ' ' && c < 0x7F) << "offset " << offset;
    }
    // Every 97th verse is sampled rather than all of them.
    for (std::uint32_t v = 0; v < englishIndex.Count(); v += 97)
        EXPECT_TRUE(english.ByteAt(static_cast<std::uint32_t>(englishIndex.VerseStartOffset(v))) &
                    kWordStartBit)
            << "verse " << v;
}

} // namespace
} // namespace tavlon

namespace tavlon {
namespace {

TEST_F(RealCorpus, TorahAtSkip50FromTheFirstTavOfGenesis) {
    const std::vector<Occurrence> found = test::SearchGenesis(",urv", 50, 50, dir);
    ASSERT_FALSE(found.empty());
    // The fields are start 5, skip 50, direction 0, length 4 and colour 255, in the order
    // OracleOccurrences builds them.
    EXPECT_EQ(found[0], (Occurrence{5, 50, 0, 4, 255}));
    std::string location;
    ASSERT_TRUE(hebrewIndex.FormatLocation(5, location));
    // Offset 5 prints as the sixth letter of the first verse.
    EXPECT_EQ(location, " 1:  1:  1:6");
}

TEST_F(RealCorpus, EngineEqualsTheOracleOnGenesis) {
    // Full search, both directions, for words of different letter frequencies.
    std::string genesis(78069, '\0');
    for (std::uint32_t p = 0; p < genesis.size(); ++p)
        genesis[p] = static_cast<char>(hebrew.LetterAt(p));
    for (const char* keys : {"nav", "tvri", "hartk", "hvuv"}) {
        const std::vector<Occurrence> found = test::SearchGenesis(keys, 1, 200, dir);
        // The oracle searches letters folded to regular forms because the stream holds no final
        // forms; its range, skips and both directions match those SearchGenesis gives the engine.
        const auto expected = test::OracleOccurrences(genesis, FoldFinals(KeyboardToHebrew(keys)),
                                                      1, 200, 0, 78068, true, 255);
        EXPECT_EQ(found, expected) << keys;
    }
}

} // namespace
} // namespace tavlon
