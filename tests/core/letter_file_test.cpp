#include "corpus/letter_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

std::string Counting(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(i % 251);
    return s;
}

TEST(LetterFile, WindowAlwaysStartsAtTheMissedOffset) {
    test::TempDir dir;
    const auto path = dir.Write("text.dat", Counting(100));
    LetterFile file;
    ASSERT_TRUE(file.SetWindowSize(16));
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.Length(), 100u);

    EXPECT_EQ(file.ByteAt(10), 10);
    EXPECT_EQ(file.WindowStart(), 10u);
    EXPECT_EQ(file.ByteAt(25), 25); // inside [10, 25]: no refill
    EXPECT_EQ(file.WindowStart(), 10u);
    EXPECT_EQ(file.ByteAt(26), 26); // one past the window
    EXPECT_EQ(file.WindowStart(), 26u);
    EXPECT_EQ(file.ByteAt(25), 25); // backwards refills at the offset itself
    EXPECT_EQ(file.WindowStart(), 25u);
    EXPECT_EQ(file.ByteAt(99), 99); // a short window at the end of the file
    EXPECT_EQ(file.ByteAt(100), 0); // past the end
    EXPECT_EQ(file.ByteAt(0xFFFFFFFF), 0);
}

TEST(LetterFile, ServesFromTheWindowUntilItMisses) {
    // The window holds what was read: a change on disk shows only after a refill.
    test::TempDir dir;
    const auto path = dir.Write("text.dat", std::string(64, 'a'));
    LetterFile file;
    ASSERT_TRUE(file.SetWindowSize(32));
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.ByteAt(0), 'a');
    dir.Write("text.dat", std::string(64, 'b'));
    EXPECT_EQ(file.ByteAt(31), 'a');
    EXPECT_EQ(file.ByteAt(32), 'b');
}

TEST(LetterFile, WindowSizeChangesOnlyWhileClosed) {
    test::TempDir dir;
    const auto path = dir.Write("text.dat", Counting(300));
    LetterFile file;
    EXPECT_EQ(file.WindowSize(), LetterFile::kDefaultWindowSize);
    ASSERT_TRUE(file.SetWindowSize(100));
    ASSERT_TRUE(file.Open(path));
    EXPECT_FALSE(file.SetWindowSize(10));
    EXPECT_EQ(file.WindowSize(), 100u);
    file.ByteAt(0);
    EXPECT_EQ(file.ByteAt(99), 99);
    EXPECT_EQ(file.WindowStart(), 0u); // still a 100-byte window
    file.Close();
    EXPECT_TRUE(file.SetWindowSize(10));
    ASSERT_TRUE(file.Open(path));
    file.ByteAt(0);
    file.ByteAt(10);
    EXPECT_EQ(file.WindowStart(), 10u);
}

TEST(LetterFile, MissingFileReadsAsEmpty) {
    test::TempDir dir;
    LetterFile file;
    EXPECT_FALSE(file.Open(dir / "missing.dat"));
    EXPECT_FALSE(file.Open(""));
    EXPECT_EQ(file.Length(), 0u);
    EXPECT_EQ(file.ByteAt(0), 0);
    // Opening a second file closes the first.
    ASSERT_TRUE(file.Open(dir.Write("a.dat", "xyz")));
    ASSERT_TRUE(file.Open(dir.Write("b.dat", "Q")));
    EXPECT_EQ(file.Length(), 1u);
    EXPECT_EQ(file.ByteAt(0), 'Q');
}

TEST(LetterFile, LetterAtUsesTheMapOrTheHebrewBits) {
    test::TempDir dir;
    LetterFile file;
    ASSERT_TRUE(file.Open(dir.Write("t.dat", std::string("\xA1\x60\x3A", 3))));
    EXPECT_EQ(file.LetterAt(0), 0xE1); // bet with the word-start bit
    EXPECT_EQ(file.LetterAt(1), 0xE0); // aleph with the verse-start bit
    EXPECT_EQ(file.LetterAt(2), 0xFA);
    file.hasLetterMap = true;
    file.letterMap[0x21] = 'B';
    EXPECT_EQ(file.LetterAt(0), 'B'); // 0xA1 & 0x7F
}

} // namespace
} // namespace tavlon
