/*
 * Checks the file handling of imported texts: where their files live under the imports folder, how
 * a fresh four-hex-digit base name is reserved, how the .idx line index is encoded, read back and
 * checked against the text's letter count, and how CRC-32 checksums and file ids tie an import to
 * its .dat content. Each test writes its inputs into a temporary folder, so the results depend
 * only on the files created there.
 */
#include "import/imported_files.h"

#include "corpus/text_index.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <set>

namespace tavlon {
namespace {

TEST(ImportedFiles, PathsInTheImportsFolder) {
    const std::filesystem::path home = "/opt/tavlon";
    EXPECT_EQ(ImportIndexPath(home), std::filesystem::path("/opt/tavlon/imports/index.imp"));
    // Base and file paths are built from the imports folder passed in, the file path adding the
    // extension to the base name.
    EXPECT_EQ(ImportedBasePath(ImportsFolder(home), "imp1A2B"),
              std::filesystem::path("/opt/tavlon/imports/imp1A2B"));
    EXPECT_EQ(ImportedFilePath(ImportsFolder(home), "imp1A2B", kLineIndexExtension),
              std::filesystem::path("/opt/tavlon/imports/imp1A2B.idx"));
}

TEST(ImportedFiles, ReservedBaseNameTouchesNoExistingFile) {
    test::TempDir dir;
    // imp0010 has a text, imp0011 only a stray .org, imp0012 only a .idx: all three are taken.
    for (const char* name :
         {"imp0010.org", "imp0010.dat", "imp0010.idx", "imp0011.org", "imp0012.idx"})
        dir.Write(name, name);
    // A name counts as taken when any of its .org, .dat or .idx files exists, so from 0x0010 the
    // search passes imp0010, imp0011 and imp0012 and stops at imp0013.
    const std::optional<std::string> name = ReserveBaseName(dir.Path(), 0x0010);
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, "imp0013");
    EXPECT_TRUE(IsValidBaseName(*name));
    // The name is claimed by an empty copy file; the others are as they were.
    EXPECT_EQ(test::ReadFileBytes(dir / "imp0013.org"), "");
    for (const char* other :
         {"imp0010.org", "imp0010.dat", "imp0010.idx", "imp0011.org", "imp0012.idx"})
        EXPECT_EQ(test::ReadFileBytes(dir / other), other);
    // The next import gets another name, from the same start.
    EXPECT_EQ(ReserveBaseName(dir.Path(), 0x0010), std::optional<std::string>("imp0014"));
}

TEST(ImportedFiles, ReservedBaseNameWrapsPastFFFFAndSkipsZero) {
    test::TempDir dir;
    dir.Write("impFFFF.dat", "");
    // From 0xFFFF the counter wraps past 0000 to imp0001, whose new empty .org then sends the
    // search from 0 on to imp0002.
    EXPECT_EQ(ReserveBaseName(dir.Path(), 0xFFFF), std::optional<std::string>("imp0001"));
    EXPECT_EQ(ReserveBaseName(dir.Path(), 0), std::optional<std::string>("imp0002"));
    // A folder that does not exist yields no name.
    EXPECT_FALSE(ReserveBaseName(dir / "missing"));

    std::set<std::string> names;
    for (int i = 0; i < 5; ++i) {
        // Without a start value, each call must still return a name that no earlier call took.
        const auto n = ReserveBaseName(dir.Path());
        ASSERT_TRUE(n);
        names.insert(*n);
    }
    EXPECT_EQ(names.size(), 5u);
}

TEST(ImportedFiles, LineEntriesAreReadBackAsLinesAndLetters) {
    // Six letters "ab cd" / "ef": .idx entries (4, 7) and (6, 9); keys are positions in .dat.
    std::string idx;
    AppendLineEntry(idx, {4, 7});
    AppendLineEntry(idx, {6, 9});
    // Each entry is two little-endian 32-bit values, eight bytes, so two entries give 16 bytes.
    EXPECT_EQ(idx, std::string("\x04\0\0\0\x07\0\0\0\x06\0\0\0\x09\0\0\0", 16));
    // The three trailing bytes make no whole entry and are dropped.
    EXPECT_EQ(ParseLineEntries(idx + "\x01\x02\x03"), (std::vector<LineEntry>{{4, 7}, {6, 9}}));

    test::TempDir dir;
    LineIndex index;
    ASSERT_TRUE(index.Open(dir.Write("imp0001.idx", idx)));
    struct Case {
        std::uint32_t position;
        const char* printed;
    } cases[] = {{0, "1:1"}, {3, "1:4"}, {4, "2:1"}, {5, "2:2"}};
    for (const Case& c : cases) {
        std::string out;
        ASSERT_TRUE(index.FormatLocation(c.position, out)) << c.position;
        EXPECT_EQ(out, c.printed);
    }
    std::string out;
    // Position 6 equals the last end, so no line holds it.
    EXPECT_FALSE(index.FormatLocation(6, out));
}

TEST(ImportedFiles, LineIndexThatEndsBeforeTheLettersIsDamaged) {
    // A cut .idx would leave the results past its last line without a location.
    auto entries = [](std::initializer_list<LineEntry> list) {
        std::string idx;
        for (const LineEntry& e : list)
            AppendLineEntry(idx, e);
        return idx;
    };
    const std::string whole = entries({{4, 7}, {6, 9}});
    struct Case {
        const char* what;
        std::string idx;
        std::uint64_t letters;
        bool covers;
    } cases[] = {
        {"whole", whole, 6, true},
        {"whole, text shorter", whole, 5, true},
        {"last line cut off", whole.substr(0, 8), 6, false},
        {"cut inside the last entry", whole.substr(0, 13), 6, false},
        {"empty index", "", 6, false},
        {"empty index, empty text", "", 0, true},
        {"ends go backwards", entries({{6, 7}, {4, 9}, {6, 10}}), 6, false},
        {"a line with no letters repeats its end", entries({{4, 7}, {4, 8}, {6, 9}}), 6, true},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        LineIndex index;
        ASSERT_TRUE(index.Open(dir.Write("imp0001.idx", c.idx))) << c.what;
        // Covering needs whole entries whose ends never go down and whose last end reaches the
        // letter count. An index cut to 13 bytes keeps only the entry ending at 4, short of 6. An
        // empty index covers only an empty text.
        EXPECT_EQ(LineIndexCoversLetters(index, c.letters), c.covers) << c.what;
    }
}

TEST(ImportedFiles, Crc32) {
    const std::string check = "123456789";
    const auto* p = reinterpret_cast<const std::uint8_t*>(check.data());
    // 0xCBF43926 is the standard CRC-32 check value for "123456789".
    EXPECT_EQ(Crc32({p, check.size()}), 0xCBF43926u);
    // The second argument carries a running value, so checksumming the first four bytes and then
    // the last five gives the result for the whole string.
    EXPECT_EQ(Crc32({p + 4, 5}, Crc32({p, 4})), 0xCBF43926u);
    EXPECT_EQ(Crc32({}), 0u);

    test::TempDir dir;
    std::string big(200000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + (i >> 9));
    const auto* b = reinterpret_cast<const std::uint8_t*>(big.data());
    // The file's checksum must match the one over the same bytes in memory, here a 200000-byte
    // pattern whose values vary with the position.
    EXPECT_EQ(FileCrc32(dir.Write("big.dat", big)), Crc32({b, big.size()}));
    EXPECT_FALSE(FileCrc32(dir / "missing.dat"));
    // A missing path and a directory both give no checksum.
    EXPECT_FALSE(FileCrc32(dir.Path()));
}

TEST(ImportedFiles, FileIdNamesTheContentAsWellAsTheBaseName) {
    test::TempDir dir;
    ImportedText text;
    text.baseName = "imp1A2B";
    text.letterCount = 6;
    dir.Write("imp1A2B.dat", "\x81\x02\x83\x04\x85\x06");
    const std::optional<std::string> first = ImportedFileId(dir.Path(), text);
    ASSERT_TRUE(first);
    // The id starts with the base name and the letter count, each followed by a colon, and then
    // has eight more characters.
    EXPECT_EQ(first->rfind("imp1A2B:6:", 0), 0u) << *first;
    EXPECT_EQ(first->size(), std::string("imp1A2B:6:").size() + 8);
    EXPECT_EQ(ImportedFileId(dir.Path(), text), first); // the same text, the same id

    // The text removed and another imported under the same name and size.
    dir.Write("imp1A2B.dat", "\x81\x02\x83\x04\x85\x07");
    // One changed byte in the .dat changes the id, though the base name and letter count are the
    // same.
    EXPECT_NE(ImportedFileId(dir.Path(), text), first);
    text.letterCount = 7;
    EXPECT_NE(ImportedFileId("imp1A2B", 6, 0x1234), ImportedFileId("imp1A2B", 7, 0x1234));
    EXPECT_NE(ImportedFileId("imp1A2B", 6, 0x1234), ImportedFileId("imp1A2C", 6, 0x1234));

    std::filesystem::remove(dir / "imp1A2B.dat");
    // Without the .dat file there is no id.
    EXPECT_FALSE(ImportedFileId(dir.Path(), text));
}

} // namespace
} // namespace tavlon
