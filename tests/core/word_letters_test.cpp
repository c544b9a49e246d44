// A word's letters as bits over the text: the answers of the bits against plain loops over the
// bytes, at range edges that fall inside a 64-bit word, and the fixed-skip scan through the bits
// against the one through the bytes.

#include "els/word_letters.h"

#include <gtest/gtest.h>

#include <random>

namespace tavlon {
namespace {

// Copies the bytes into a buffer the stream owns, allocated one byte longer than the text; data
// points into that buffer, length is the byte count, and pastEnd is set to 0xC0.
LetterStream StreamOf(const std::vector<std::uint8_t>& bytes) {
    LetterStream text;
    text.letters.reset(new std::uint8_t[bytes.size() + 1]);
    std::copy(bytes.begin(), bytes.end(), text.letters.get());
    text.data = text.letters.get();
    text.length = static_cast<std::uint32_t>(bytes.size());
    text.pastEnd = 0xC0;
    return text;
}

// Each byte is 0xE0 plus a value below letters: with letters 3 the text holds only 0xE0, 0xE1 and
// 0xE2. A fixed seed gives the same text on every run.
std::vector<std::uint8_t> RandomText(std::size_t n, int letters, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(0xE0 + rng() % letters);
    return bytes;
}

TEST(WordLetters, PositionsCountsAndLastAgreeWithTheBytes) {
    const std::vector<std::uint8_t> bytes = RandomText(1000, 3, 8);
    const LetterStream text = StreamOf(bytes);
    const std::string word = "\xE0\xE1\xE0"; // a repeated letter: one set of bits for it
    // The ranges the bits are built over: all of it, 63..64 across a 64-bit word boundary,
    // 128..191 exactly one whole word, and 999..999 the single last position.
    struct Range {
        std::uint64_t from, to;
    } built[] = {{0, 999}, {63, 64}, {5, 700}, {128, 191}, {999, 999}};
    std::mt19937 rng(3);
    for (const Range& b : built) {
        const WordLetters letters(text, word, b.from, b.to);
        // 0xE2 is in the text but not in the word, so no bits are built for it.
        EXPECT_EQ(letters.Bits(0xE2), nullptr); // not a letter of the word
        for (int round = 0; round < 40; ++round) {
            // Query ranges are drawn over the whole text, so most of them reach past the range the
            // bits were built for.
            std::uint64_t from = rng() % 1000, to = rng() % 1000;
            if (from > to)
                std::swap(from, to);
            for (const std::uint8_t letter : {std::uint8_t(0xE0), std::uint8_t(0xE1)}) {
                std::vector<std::uint32_t> expected;
                // The expected answer is clipped to where query and built range overlap. For
                // example, built 63..64 and queried 10..500 checks only positions 63 and 64; no
                // overlap means no positions, Count 0 and Last -1.
                for (std::uint64_t p = std::max(from, b.from); p <= std::min(to, b.to); ++p)
                    if (bytes[p] == letter)
                        expected.push_back(static_cast<std::uint32_t>(p));
                std::vector<std::uint32_t> positions;
                letters.Positions(letter, from, to, positions);
                EXPECT_EQ(positions, expected) << from << ".." << to;
                EXPECT_EQ(letters.Count(letter, from, to), expected.size());
                EXPECT_EQ(letters.Last(letter, from, to),
                          expected.empty() ? -1 : std::int64_t(expected.back()));
            }
        }
    }
}

TEST(WordLetters, FixedSkipScanThroughTheBitsEqualsTheByteScan) {
    const std::vector<std::uint8_t> bytes = RandomText(5000, 4, 12);
    const LetterStream text = StreamOf(bytes);
    std::mt19937 rng(5);
    for (int round = 0; round < 60; ++round) {
        std::string word;
        for (std::size_t k = 0, n = 2 + rng() % 4; k < n; ++k)
            word.push_back(static_cast<char>(0xE0 + rng() % 4));
        ScanContext context;
        context.text = &text;
        context.rangeStart = rng() % 2000;
        // Clamped to 4999, the text's last index.
        context.end = std::min<std::uint32_t>(context.rangeStart + rng() % 3000, 4999);
        context.cyclic = round % 4 == 0;
        // Odd rounds try skips 1..5, even rounds skips 1..300.
        const auto skip = static_cast<std::uint32_t>(1 + rng() % (round % 2 ? 5 : 300));
        std::vector<Occurrence> byBytes, byBits;
        std::atomic<std::uint32_t> doneBytes{0}, doneBits{0};
        context.wordDone = &doneBytes;
        // context.letters is not set yet, so this scan goes through the bytes.
        const bool foundBytes = FixedSkipScan(context, {&word, 1, 7, &byBytes}, skip, true);
        const std::unique_ptr<WordLetters> letters = MakeWordLetters(context, word);
        ASSERT_TRUE(letters);
        // Setting letters makes the same call go through the bits; the word, range, skip and flags
        // are the same as for the byte scan.
        context.letters = letters.get();
        // A fresh counter for the second scan, so the two runs' progress can be compared.
        context.wordDone = &doneBits;
        const bool foundBits = FixedSkipScan(context, {&word, 1, 7, &byBits}, skip, true);
        EXPECT_EQ(byBits, byBytes) << "round " << round;
        EXPECT_EQ(foundBits, foundBytes);
        EXPECT_EQ(doneBits.load(), doneBytes.load()); // the same progress
    }
}

} // namespace
} // namespace tavlon
