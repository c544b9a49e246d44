#include "import/import_index.h"

#include "base/binary_io.h"
#include "import/imported_files.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

ImportedText Text(std::string title, std::string baseName, std::int32_t letters = 100) {
    ImportedText t;
    t.title = std::move(title);
    t.baseName = std::move(baseName);
    t.letterCount = letters;
    t.direction = 1;
    t.font.lfHeight = -16;
    t.font.lfCharSet = 161;
    t.font.SetFaceName("Greek Font");
    for (int i = 0; i < 256; ++i) {
        t.keyMap[i] = static_cast<std::uint8_t>(255 - i);
        t.codeChars[i] = static_cast<std::uint8_t>(i * 3);
        t.charMap[i] = static_cast<std::uint8_t>(i ^ 0x55);
    }
    return t;
}

// The three files of a text, each holding its own name so that deletions can be told apart.
void WriteTextFiles(const test::TempDir& dir, const std::string& baseName) {
    for (const char* ext : {kSourceCopyExtension, kLetterStreamExtension, kLineIndexExtension})
        dir.Write(baseName + ext, baseName + ext);
}

bool Exists(const std::filesystem::path& p) {
    return std::filesystem::exists(p);
}

TEST(ImportIndex, RecordLayout) {
    const ImportedText t = Text("Ab", "imp1F");
    const std::string bytes = EncodeImportIndex({t});
    ASSERT_EQ(bytes.size(), 4u + 16 + 2 + 5 + 828);
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    EXPECT_EQ(LoadU32LE(p), 1u);     // version
    EXPECT_EQ(LoadU32LE(p + 4), 2u); // title length
    EXPECT_EQ(bytes.substr(8, 2), "Ab");
    EXPECT_EQ(LoadU32LE(p + 10), 100u); // letterCount
    EXPECT_EQ(LoadU32LE(p + 14), 1u);   // direction
    EXPECT_EQ(LoadU32LE(p + 18), 5u);   // base name length
    EXPECT_EQ(bytes.substr(22, 5), "imp1F");
    EXPECT_EQ(LoadU32LE(p + 27), 0xFFFFFFF0u); // font: height -16
    EXPECT_EQ(p[27 + 23], 161);                // font: character set
    EXPECT_EQ(bytes.substr(27 + 28, 10), "Greek Font");
    EXPECT_EQ(p[87], 255);            // keyMap[0]
    EXPECT_EQ(p[87 + 256 + 2], 6);    // codeChars[2]
    EXPECT_EQ(p[87 + 512 + 1], 0x54); // charMap[1]
    EXPECT_EQ(ParseImportIndex(bytes), std::vector<ImportedText>{t});
}

TEST(ImportIndex, LoadKeepsOnlyTextsWhoseDatAndIdxExist) {
    test::TempDir dir;
    const std::vector<ImportedText> texts = {Text("all three", "imp0001"),
                                             Text("no dat", "imp0002"), Text("no idx", "imp0003"),
                                             Text("no org", "imp0004")};
    for (const auto& t : texts)
        WriteTextFiles(dir, t.baseName);
    std::filesystem::remove(dir / "imp0002.dat");
    std::filesystem::remove(dir / "imp0003.idx");
    std::filesystem::remove(dir / "imp0004.org");
    // A folder of the right name is no letter stream.
    std::filesystem::remove(dir / "imp0001.idx");
    std::filesystem::create_directory(dir / "imp0001.idx");
    dir.Write(kImportIndexFile, EncodeImportIndex(texts));

    ImportIndex index;
    EXPECT_TRUE(index.Load(dir / kImportIndexFile));
    ASSERT_EQ(index.Count(), 1u);
    EXPECT_EQ(index.At(0).title, "no org");
    EXPECT_EQ(index.Folder(), dir.Path());
}

TEST(ImportIndex, LibraryWithNoSearchableTextLeavesTheFileAlone) {
    test::TempDir dir;
    const std::string original = EncodeImportIndex({Text("gone", "imp00AA")});
    dir.Write(kImportIndexFile, original);
    {
        ImportIndex index;
        EXPECT_TRUE(index.Load(dir / kImportIndexFile));
        EXPECT_EQ(index.Count(), 0u);
    }
    EXPECT_EQ(test::ReadFileBytes(dir / kImportIndexFile), original);

    // No file at all: an empty library, and none is created.
    test::TempDir empty;
    {
        ImportIndex index;
        EXPECT_TRUE(index.Load(empty / kImportIndexFile));
        EXPECT_EQ(index.Count(), 0u);
    }
    EXPECT_FALSE(Exists(empty / kImportIndexFile));
}

TEST(ImportIndex, RemovingTheMiddleTextDeletesItsFilesAndKeepsTheOrder) {
    test::TempDir dir;
    const std::vector<ImportedText> texts = {
        Text("first", "imp0A01", 10), Text("second", "imp0A02", 20), Text("third", "imp0A03", 30)};
    for (const auto& t : texts)
        WriteTextFiles(dir, t.baseName);
    dir.Write(kImportIndexFile, EncodeImportIndex(texts));
    {
        ImportIndex index;
        EXPECT_TRUE(index.Load(dir / kImportIndexFile));
        ASSERT_EQ(index.Count(), 3u);
        EXPECT_FALSE(index.RemoveWithFiles(3));
        ASSERT_TRUE(index.RemoveWithFiles(1));
        EXPECT_EQ(index.At(1).title, "third");
    } // the library is written back as it closes

    for (const char* ext : {kSourceCopyExtension, kLetterStreamExtension, kLineIndexExtension}) {
        EXPECT_FALSE(Exists(dir / ("imp0A02" + std::string(ext)))) << ext;
        EXPECT_EQ(test::ReadFileBytes(dir / ("imp0A01" + std::string(ext))),
                  "imp0A01" + std::string(ext));
        EXPECT_TRUE(Exists(dir / ("imp0A03" + std::string(ext)))) << ext;
    }
    EXPECT_EQ(test::ReadFileBytes(dir / kImportIndexFile), EncodeImportIndex({texts[0], texts[2]}));
}

TEST(ImportIndex, RemovingTheOnlyTextLeavesTheFileAsItWas) {
    test::TempDir dir;
    WriteTextFiles(dir, "imp0B01");
    const std::string original = EncodeImportIndex({Text("only", "imp0B01")});
    dir.Write(kImportIndexFile, original);
    {
        ImportIndex index;
        EXPECT_TRUE(index.Load(dir / kImportIndexFile));
        ASSERT_TRUE(index.RemoveWithFiles(0));
    }
    EXPECT_EQ(test::ReadFileBytes(dir / kImportIndexFile), original);
    ImportIndex again;
    EXPECT_TRUE(again.Load(dir / kImportIndexFile));
    EXPECT_EQ(again.Count(), 0u); // its files are gone
}

TEST(ImportIndex, TitleWithQuotesAndSpacesIsKeptUnchanged) {
    test::TempDir dir;
    const std::string title = "  \"The \\Odyssey\"  book 'I' \t";
    WriteTextFiles(dir, "imp0C01");
    ImportIndex index;
    EXPECT_TRUE(index.Load(dir / kImportIndexFile)); // no library yet
    ASSERT_TRUE(index.Append(Text(title, "imp0C01")));
    ASSERT_TRUE(index.Rewrite());

    ImportIndex reread;
    EXPECT_TRUE(reread.Load(dir / kImportIndexFile));
    ASSERT_EQ(reread.Count(), 1u);
    EXPECT_EQ(reread.At(0), Text(title, "imp0C01"));
}

TEST(ImportIndex, DamagedFileKeepsTheWholeRecordsBeforeTheDamage) {
    const std::string good = EncodeImportIndex({Text("one", "imp0001"), Text("two", "imp0002")});
    const std::size_t firstEnd = 4 + 16 + 3 + 7 + 828;
    std::string hugeTitle = good.substr(0, firstEnd);
    hugeTitle += std::string("\xFF\xFF\xFF\xFF", 4) + "xyz";
    std::string hugeBaseName = good.substr(0, firstEnd);
    hugeBaseName += std::string("\x01\x00\x00\x00", 4) + "t" + std::string(8, '\0') +
                    std::string("\xF0\xFF\xFF\x7F", 4) + "imp0002";
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t records;
    } cases[] = {
        {"empty", "", 0},
        {"version only, cut", good.substr(0, 3), 0},
        {"version only", good.substr(0, 4), 0},
        {"first record cut", good.substr(0, firstEnd - 1), 0},
        {"length word cut", good.substr(0, firstEnd + 2), 1},
        {"second title cut", good.substr(0, firstEnd + 6), 1},
        {"second tables cut", good.substr(0, good.size() - 1), 1},
        {"title length past the end", hugeTitle, 1},
        {"base name length past the end", hugeBaseName, 1},
        {"whole", good, 2},
        {"trailing bytes", good + "abc", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseImportIndex(c.bytes).size(), c.records) << c.what;
}

TEST(ImportIndex, BaseNamesThatCouldBecomeOtherPathsAreDropped) {
    test::TempDir root;
    std::filesystem::create_directory(root / kImportsFolder);
    const std::filesystem::path folder = root / kImportsFolder;
    // Files outside the library that a crafted name would reach.
    for (const char* name : {"victim.idx", "victim.dat", "victim.org"})
        root.Write(name, "keep");

    const char* badNames[] = {"../victim",
                              "/etc/passwd",
                              "imp/../../victim",
                              "imp..",
                              "imp12345",
                              "imp",
                              "IMP12",
                              "impG1",
                              "xmp12",
                              "imp1 ",
                              ""};
    std::vector<ImportedText> texts;
    for (const char* name : badNames)
        texts.push_back(Text(std::string("bad ") + name, name));
    texts.push_back(Text("good", "impBeeF"));
    const std::vector<ImportedText> parsed = ParseImportIndex(EncodeImportIndex(texts));
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].baseName, "impBeeF");

    ImportIndex index;
    EXPECT_TRUE(index.Load(folder / kImportIndexFile));
    for (const char* name : badNames)
        EXPECT_FALSE(index.Append(Text("bad", name))) << name;
    DeleteImportedFiles(folder, "../victim");
    for (const char* name : {"victim.idx", "victim.dat", "victim.org"})
        EXPECT_EQ(test::ReadFileBytes(root / name), "keep") << name;
}

} // namespace
} // namespace tavlon
