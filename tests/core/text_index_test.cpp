#include "corpus/text_index.h"

#include "base/binary_io.h"
#include "corpus/verse_records.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tavlon {
namespace {

// Verses of 5, 3 and 4 letters: ends 5, 8, 12.
std::filesystem::path WriteVerseIndex(const test::TempDir& dir) {
    return dir.Write("v.idx", EncodeVerseRecords({{5, 1, 1, 1}, {8, 1, 1, 2}, {12, 2, 3, 14}}));
}

TEST(VerseIndex, FindRecordAtVerseBoundaries) {
    test::TempDir dir;
    VerseIndex index;
    ASSERT_TRUE(index.Open(WriteVerseIndex(dir)));
    ASSERT_EQ(index.Count(), 3u);
    // FindRecord takes a 1-based letter number.
    struct Case {
        std::uint32_t n, record;
    } cases[] = {{1, 0}, {5, 0}, {6, 1}, {8, 1}, {9, 2}, {12, 2}, {13, 2}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(index.FindRecord(c.n), c.record) << "n=" << c.n;
    EXPECT_EQ(index.EndOffsetAt(2), 12u);
    EXPECT_EQ(index.EndOffsetAt(3), TextIndex::kNoRecord);
}

// The block table must find what a plain lower bound over the ends finds, for rising ends with
// runs of equal ones (lines that kept no letters), long and short records, and letters past
// the end; ends that go down (a damaged file) are searched whole.
TEST(LineIndex, FindRecordMatchesALowerBoundOverTheEnds) {
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int shape = 0; shape < 4; ++shape) {
        std::vector<std::uint32_t> ends;
        std::uint32_t end = 0;
        for (int k = 0; k < 3000; ++k) {
            const std::uint32_t r = next() >> 16;
            if (shape == 0)
                end += 1 + r % 80; // verses
            else if (shape == 1)
                end += r % 3 == 0 ? 0 : r % 5; // many empty lines
            else if (shape == 2)
                end += r % 50 == 0 ? 100000 + r : r % 4; // a few huge lines
            else
                end = r % 5000; // not in order
            ends.push_back(end);
        }
        std::string bytes;
        for (std::uint32_t e : ends) {
            std::uint8_t record[8] = {};
            StoreU32LE(record, e);
            bytes.append(reinterpret_cast<const char*>(record), 8);
        }
        LineIndex index;
        index.OpenBytes(bytes);
        const std::uint32_t top = *std::max_element(ends.begin(), ends.end()) + 300;
        for (std::uint32_t n = 0; n <= top; n += 1 + (shape == 2 ? next() % 997 : 0)) {
            std::uint32_t expected;
            if (shape == 3) {
                // Damaged: only that it answers within the records, as the binary search does.
                expected = index.FindRecord(n);
                ASSERT_LT(expected, index.Count());
                continue;
            }
            expected = static_cast<std::uint32_t>(std::lower_bound(ends.begin(), ends.end(), n) -
                                                  ends.begin());
            expected = std::min<std::uint32_t>(expected, index.Count() - 1);
            ASSERT_EQ(index.FindRecord(n), expected) << "shape " << shape << " n=" << n;
        }
    }
}

TEST(VerseIndex, LocateAndFormat) {
    test::TempDir dir;
    VerseIndex index;
    ASSERT_TRUE(index.Open(WriteVerseIndex(dir)));
    struct Case {
        std::uint32_t offset;
        TextLocation where;
        const char* printed;
        const char* place;
    } cases[] = {
        {0, {1, 1, 1, 1}, " 1:  1:  1:1", "Genesis 1:1"},   // first letter
        {4, {1, 1, 1, 5}, " 1:  1:  1:5", "Genesis 1:1"},   // last letter of verse 0
        {5, {1, 1, 2, 1}, " 1:  1:  2:1", "Genesis 1:2"},   // first letter of verse 1
        {11, {2, 3, 14, 4}, " 2:  3: 14:4", "Exodus 3:14"}, // last letter of the text
    };
    for (const Case& c : cases) {
        TextLocation where;
        ASSERT_TRUE(index.Locate(c.offset, where)) << c.offset;
        EXPECT_EQ(where, c.where) << c.offset;
        std::string printed;
        ASSERT_TRUE(index.FormatLocation(c.offset, printed));
        EXPECT_EQ(printed, c.printed);
        std::string place;
        ASSERT_TRUE(index.PlaceName(c.offset, place));
        EXPECT_EQ(place, c.place);
    }
    // One past the end has no place, and nothing is written.
    TextLocation untouched{7, 7, 7, 7};
    std::string text = "kept";
    EXPECT_FALSE(index.Locate(12, untouched));
    EXPECT_FALSE(index.FormatLocation(12, text));
    EXPECT_FALSE(index.PlaceName(12, text));
    EXPECT_EQ(untouched, (TextLocation{7, 7, 7, 7}));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(CutLetterFromLocation(" 2:  3: 14:4"), " 2:  3: 14");
}

// A thread remembers the verse of the last letter it located; a letter of another verse, of
// another index, or of the same index opened again on other records is located afresh.
TEST(VerseIndex, FormatLocationRemembersOnlyWhatStillHolds) {
    test::TempDir dir;
    VerseIndex a, b;
    ASSERT_TRUE(a.Open(WriteVerseIndex(dir)));
    ASSERT_TRUE(b.Open(dir.Write("w.idx", EncodeVerseRecords({{3, 5, 6, 7}, {12, 5, 6, 8}}))));
    struct Step {
        VerseIndex* index;
        std::uint32_t offset;
        const char* printed;
    } steps[] = {
        {&a, 1, " 1:  1:  1:2"}, {&a, 3, " 1:  1:  1:4"}, {&b, 3, " 5:  6:  8:1"},
        {&a, 4, " 1:  1:  1:5"}, {&a, 5, " 1:  1:  2:1"}, {&a, 0, " 1:  1:  1:1"},
    };
    for (const Step& step : steps) {
        std::string printed;
        ASSERT_TRUE(step.index->FormatLocation(step.offset, printed)) << step.printed;
        EXPECT_EQ(printed, step.printed);
    }
    // The same object opened on other records.
    ASSERT_TRUE(a.Open(dir.Write("x.idx", EncodeVerseRecords({{2, 9, 9, 9}, {6, 9, 9, 10}}))));
    std::string printed;
    ASSERT_TRUE(a.FormatLocation(1, printed));
    EXPECT_EQ(printed, " 9:  9:  9:2");
    a.Close();
    EXPECT_FALSE(a.FormatLocation(1, printed));
}

TEST(VerseIndex, VerseStartAndFindVerse) {
    test::TempDir dir;
    VerseIndex index;
    ASSERT_TRUE(index.Open(WriteVerseIndex(dir)));
    int b = 0, c = 0, v = 0;
    EXPECT_EQ(index.VerseStart(0, b, c, v), 0);
    EXPECT_EQ(std::tie(b, c, v), std::make_tuple(1, 1, 1));
    EXPECT_EQ(index.VerseStart(2, b, c, v), 8);
    EXPECT_EQ(std::tie(b, c, v), std::make_tuple(2, 3, 14));
    b = c = v = -5;
    EXPECT_EQ(index.VerseStart(3, b, c, v), -1); // the count itself: no such verse
    EXPECT_EQ(std::tie(b, c, v), std::make_tuple(-5, -5, -5));
    EXPECT_EQ(index.VerseStartOffset(1), 5);

    EXPECT_EQ(index.FindVerse(1, 1, 2), 1u);
    EXPECT_EQ(index.FindVerse(2, 3, 14), 2u);
    EXPECT_EQ(index.FindVerse(2, 3, 15), TextIndex::kNoRecord);
}

TEST(VerseIndex, MissingOrRaggedFiles) {
    test::TempDir dir;
    VerseIndex index;
    EXPECT_FALSE(index.Open(dir / "none.idx"));
    EXPECT_EQ(index.Count(), 0u);
    EXPECT_EQ(index.FindRecord(5), 0u);
    EXPECT_EQ(index.VerseStartOffset(0), -1);
    TextLocation where;
    EXPECT_FALSE(index.Locate(0, where));
    // A trailing partial record is not counted.
    std::string bytes = EncodeVerseRecords({{5, 1, 1, 1}}) + "xx";
    ASSERT_TRUE(index.Open(dir.Write("ragged.idx", bytes)));
    EXPECT_EQ(index.Count(), 1u);
}

TEST(LineIndex, LinesCountFromOne) {
    test::TempDir dir;
    ByteWriter w;
    for (std::uint32_t end : {4u, 9u}) {
        w.WriteU32(end);
        w.WriteU32(end * 10); // source offsets
    }
    LineIndex index;
    ASSERT_TRUE(index.Open(dir.Write("t.idx", w.Data())));
    std::string printed;
    ASSERT_TRUE(index.FormatLocation(0, printed));
    EXPECT_EQ(printed, "1:1");
    ASSERT_TRUE(index.FormatLocation(8, printed));
    EXPECT_EQ(printed, "2:5");
    EXPECT_FALSE(index.FormatLocation(9, printed));
    ASSERT_TRUE(index.PlaceName(8, printed));
    EXPECT_EQ(printed, "line 2");
    std::uint32_t k, letter, source;
    ASSERT_TRUE(index.Locate(4, k, letter, source));
    EXPECT_EQ(k, 1u);
    EXPECT_EQ(letter, 1u);
    EXPECT_EQ(source, 90u);
    EXPECT_EQ(index.LineSource(0), 0u);
    EXPECT_EQ(index.LineSource(1), 90u);
    EXPECT_EQ(index.LineSource(2), TextIndex::kNoRecord);
}

} // namespace
} // namespace tavlon
