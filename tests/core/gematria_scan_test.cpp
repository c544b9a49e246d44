// The unit scanner against a plain reading of the units, and its vector loop against its plain
// loop, on streams made to reach the loops' edges and on the real text.

#include "gematria/unit_scan.h"

#include "base/binary_io.h"
#include "corpus/corpus_files.h"
#include "corpus/hebrew_letters.h"
#include "gematria/gematria_methods.h"
#include "support/corpus_test.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <vector>

namespace tavlon {

void PrintTo(const GematriaUnitScanner::Match& m, std::ostream* os) {
    *os << "[" << m.start << ", " << m.end << ")";
}

namespace {

using Match = GematriaUnitScanner::Match;
using Stream = std::vector<std::uint8_t>;

std::uint8_t StartBit(GematriaUnit unit) {
    return unit == GematriaUnit::kVerses ? kVerseStartBit : kWordStartBit;
}

// Every unit's letters valued by GematriaValue, the calculator the windows use.
std::vector<Match> Oracle(const Stream& text, GematriaUnit unit, int method, int target) {
    std::vector<Match> out;
    std::uint32_t start = 0;
    auto evaluate = [&](std::uint32_t end) {
        if (end == start)
            return;
        std::string letters;
        for (std::uint32_t p = start; p < end; ++p)
            letters.push_back(static_cast<char>(StreamByteToHebrew(text[p])));
        if (GematriaValue(letters, method) == target)
            out.push_back({start, end});
    };
    for (std::uint32_t p = 0; p < text.size(); ++p)
        if (text[p] & StartBit(unit)) {
            evaluate(p);
            start = p;
        }
    evaluate(static_cast<std::uint32_t>(text.size()));
    return out;
}

// Scans in stretches of the given size, as the search does with its blocks.
std::vector<Match> Scan(const Stream& text, GematriaUnit unit, int method, int target, bool vector,
                        std::uint32_t stretch) {
    GematriaUnitScanner scanner(unit, method, target, vector);
    std::vector<Match> out;
    const auto length = static_cast<std::uint32_t>(text.size());
    for (std::uint32_t p = 0; p < length; p += stretch)
        scanner.Scan(text, p, std::min(length, p + stretch), out);
    scanner.Finish(text, out);
    return out;
}

// Letters of random words and verses; now and then a byte outside the letters, and a few very
// long units whose sums pass what the vector loop keeps exactly.
Stream RandomStream(std::uint32_t seed, std::size_t length) {
    std::mt19937 random(seed);
    Stream text;
    while (text.size() < length) {
        const int letters = random() % 50 == 0 ? 300 + random() % 700 : 1 + random() % 9;
        const bool verse = random() % 6 == 0;
        for (int i = 0; i < letters; ++i) {
            std::uint8_t b = static_cast<std::uint8_t>(0x20 + random() % 27);
            if (random() % 97 == 0)
                b = static_cast<std::uint8_t>(random() % 0x40); // not a letter
            if (i == 0)
                b |= kWordStartBit | (verse ? kVerseStartBit : 0);
            text.push_back(b);
        }
    }
    // A stream need not begin with a start byte; the bytes before the first one are a unit.
    text[0] &= kStreamLetterMask;
    return text;
}

TEST(GematriaScan, PlainAndVectorLoopsAgreeWithTheCalculator) {
    const Stream text = RandomStream(7, 20000);
    for (GematriaUnit unit : {GematriaUnit::kWords, GematriaUnit::kVerses})
        for (int method = 0; method < kGematriaMethodCount; ++method)
            for (int target : {1, 3, 5, 8, 9, 26, 130, 484, 1000, 4000, 32767, 40000, 100000}) {
                const auto expected = Oracle(text, unit, method, target);
                SCOPED_TRACE(::testing::Message() << "unit " << static_cast<int>(unit) << " method "
                                                  << method << " target " << target);
                // Stretches that split units and vector blocks anywhere.
                for (std::uint32_t stretch : {20000u, 4096u, 37u, 1u}) {
                    ASSERT_EQ(Scan(text, unit, method, target, false, stretch), expected)
                        << stretch;
                    ASSERT_EQ(Scan(text, unit, method, target, true, stretch), expected) << stretch;
                }
            }
}

TEST(GematriaScan, EdgesOfTheStream) {
    // Word 1 (aleph bet: 3), word 2 (gimel: 3) at the very end, and a leading stretch without
    // a start byte (aleph, bet: 3).
    const Stream text = {0x20, 0x21, 0xA0, 0x21, 0xA2};
    for (bool vector : {false, true}) {
        EXPECT_EQ(Scan(text, GematriaUnit::kWords, kGematriaAbsolute, 3, vector, 5),
                  (std::vector<Match>{{0, 2}, {2, 4}, {4, 5}}));
        // Verses: the whole stream is one unit before any verse start.
        EXPECT_EQ(Scan(text, GematriaUnit::kVerses, kGematriaAbsolute, 9, vector, 2),
                  (std::vector<Match>{{0, 5}}));
        // Nothing has the value 0, even an empty stream.
        EXPECT_TRUE(Scan(text, GematriaUnit::kWords, kGematriaAbsolute, 0, vector, 5).empty());
        EXPECT_TRUE(Scan({}, GematriaUnit::kWords, kGematriaAbsolute, 3, vector, 5).empty());
    }
    // Every byte a one-letter word of the value searched: every position closes a match.
    const Stream alephs(100, 0xA0);
    std::vector<Match> each;
    for (std::uint32_t p = 0; p < 100; ++p)
        each.push_back({p, p + 1});
    for (bool vector : {false, true}) {
        EXPECT_EQ(Scan(alephs, GematriaUnit::kWords, kGematriaAbsolute, 1, vector, 100), each);
        EXPECT_EQ(Scan(alephs, GematriaUnit::kWords, kGematriaIntegralReduced, 1, vector, 64),
                  each);
    }
    // Integral Reduced has only the values 1 to 9.
    EXPECT_EQ(Scan(text, GematriaUnit::kWords, kGematriaIntegralReduced, 3, true, 5).size(), 3u);
    EXPECT_TRUE(Scan(text, GematriaUnit::kWords, kGematriaIntegralReduced, 12, true, 5).empty());
}

using GematriaScanCorpus = test::CorpusTest;

TEST_F(GematriaScanCorpus, RealTextBothLoopsAgree) {
    const auto home = Corpus();
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(home / kTanachDat, bytes));
    const Stream text(bytes.begin(), bytes.end());
    for (GematriaUnit unit : {GematriaUnit::kWords, GematriaUnit::kVerses})
        for (int method = 0; method < kGematriaMethodCount; ++method)
            for (int target : {5, 9, 26, 86, 345, 913, 2701, 10000}) {
                const auto plain = Scan(text, unit, method, target, false, 65536);
                ASSERT_EQ(Scan(text, unit, method, target, true, 65536), plain)
                    << static_cast<int>(unit) << " " << method << " " << target;
            }
}

} // namespace
} // namespace tavlon
