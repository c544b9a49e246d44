/*
 * Exercises the library index of imported texts: its byte layout, loading, damage handling,
 * guarded edits and removals, and the checks on titles and base names. Most tests build records
 * with Text, encode them with EncodeImportIndex, write the bytes or the texts' files into a
 * temporary folder, then load, edit or remove through the index, and compare the file's bytes, the
 * parsed records or the folder's contents. Edits go through EditImportIndex, which reads the
 * library under a lock file beside it and writes only when the callback returns true.
 */
#include "import/import_index.h"

#include "base/binary_io.h"
#include "import/imported_files.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <set>
#include <thread>
#include <tuple>

namespace tavlon {
namespace {

// Fills every field with a value other than its default, and each table by a different formula, so
// a field or table written at the wrong offset shows in the byte checks: keyMap[0] is 255,
// codeChars[2] is 6 and charMap[1] is 1 ^ 0x55 = 0x54.
ImportedText Text(std::string title, std::string baseName, std::int32_t letters = 100) {
    ImportedText t;
    t.title = std::move(title);
    t.baseName = std::move(baseName);
    t.letterCount = letters;
    t.direction = 1;
    // Stored as a 32-bit little-endian word, -16 reads back as 0xFFFFFFF0 in RecordLayout.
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

// Reports only whether something exists at the path, whatever its kind.
bool Exists(const std::filesystem::path& p) {
    return std::filesystem::exists(p);
}

TEST(ImportIndex, RecordLayout) {
    const ImportedText t = Text("Ab", "imp1F");
    const std::string bytes = EncodeImportIndex({t});
    // 4 bytes of version, four 32-bit words (title length, letterCount, direction, base name
    // length), 2 title bytes, 5 base name bytes, then 828 bytes: a 60-byte font followed by the
    // three 256-byte tables.
    ASSERT_EQ(bytes.size(), 4u + 16 + 2 + 5 + 828);
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    EXPECT_EQ(LoadU32LE(p), 1u);     // version
    EXPECT_EQ(LoadU32LE(p + 4), 2u); // title length
    EXPECT_EQ(bytes.substr(8, 2), "Ab");
    EXPECT_EQ(LoadU32LE(p + 10), 100u); // letterCount
    EXPECT_EQ(LoadU32LE(p + 14), 1u);   // direction
    EXPECT_EQ(LoadU32LE(p + 18), 5u);   // base name length
    EXPECT_EQ(bytes.substr(22, 5), "imp1F");
    // The font starts at 8 + 2 + 12 + 5 = 27 and takes 60 bytes, so the tables begin at 87.
    EXPECT_EQ(LoadU32LE(p + 27), 0xFFFFFFF0u); // font: height -16
    EXPECT_EQ(p[27 + 23], 161);                // font: character set
    EXPECT_EQ(bytes.substr(27 + 28, 10), "Greek Font");
    EXPECT_EQ(p[87], 255);            // keyMap[0]
    EXPECT_EQ(p[87 + 256 + 2], 6);    // codeChars[2]
    EXPECT_EQ(p[87 + 512 + 1], 0x54); // charMap[1]
    // Parsing the encoded bytes gives back the same record, so encoding and parsing agree field
    // for field.
    EXPECT_EQ(ParseImportIndex(bytes), std::vector<ImportedText>{t});
}

// Each text lacks exactly one of its files, so every one of them should still be listed, but only
// some can be searched.
TEST(ImportIndex, LoadListsEveryTextAndTellsWhichCanBeSearched) {
    test::TempDir dir;
    const std::vector<ImportedText> texts = {Text("idx is a folder", "imp0001"),
                                             Text("no dat", "imp0002"), Text("no idx", "imp0003"),
                                             Text("no org", "imp0004")};
    for (const auto& t : texts)
        WriteTextFiles(dir, t.baseName);
    std::filesystem::remove(dir / "imp0002.dat");
    std::filesystem::remove(dir / "imp0003.idx");
    std::filesystem::remove(dir / "imp0004.org");
    // A folder of the right name is no line index.
    std::filesystem::remove(dir / "imp0001.idx");
    std::filesystem::create_directory(dir / "imp0001.idx");
    dir.Write(kImportIndexFile, EncodeImportIndex(texts));

    ImportIndex index;
    EXPECT_TRUE(index.Load(dir / kImportIndexFile));
    // Texts with missing files are still listed in full; Load does not drop them.
    EXPECT_EQ(index.Texts(), texts);
    EXPECT_FALSE(index.Damaged());
    // Only the text missing its .org copy counts as present, so a search needs the .dat and .idx
    // files, and an .idx that is a folder counts as missing.
    const bool present[] = {false, false, false, true};
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(index.FilesPresent(i), present[i]) << texts[i].title;
    EXPECT_EQ(index.Folder(), dir.Path());
}

TEST(ImportIndex, ReadingNeverWritesTheLibrary) {
    // Whatever the file holds, reading it leaves its bytes, and creates no lock and no file.
    const std::string two = EncodeImportIndex({Text("one", "imp0001"), Text("two", "imp0002")});
    // Each case gives the file's bytes, how many records should load and whether Load should
    // report damage.
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t texts;
        bool damaged;
    } cases[] = {
        {"texts whose files are gone", two, 2, false},
        {"second record cut", two.substr(0, two.size() - 5), 1, true},
        {"stray bytes after the records", two + "xyz", 2, true},
        {"a record naming a path", EncodeImportIndex({Text("bad", "../x"), Text("ok", "imp0003")}),
         1, true},
        {"version only", two.substr(0, 4), 0, false},
        {"empty", "", 0, false},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        dir.Write(kImportIndexFile, c.bytes);
        {
            ImportIndex index;
            // Load succeeds even on damaged or partial bytes, keeping the whole records it could
            // read.
            ASSERT_TRUE(index.Load(dir / kImportIndexFile)) << c.what;
            EXPECT_EQ(index.Count(), c.texts) << c.what;
            // Damage() is printed on failure so the reason shows next to the case.
            EXPECT_EQ(index.Damaged(), c.damaged) << c.what << ": " << index.Damage();
        }
        // The file keeps its exact bytes after reading.
        EXPECT_EQ(test::ReadFileBytes(dir / kImportIndexFile), c.bytes) << c.what;
        int files = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
            ++files;
        // One entry in the folder means Load created no lock file and no other file.
        EXPECT_EQ(files, 1) << c.what;
    }

    // No file at all: an empty library, and none is created.
    test::TempDir empty;
    {
        ImportIndex index;
        EXPECT_TRUE(index.Load(empty / kImportIndexFile));
        EXPECT_EQ(index.Count(), 0u);
    }
    // A missing index loads as an empty library and leaves the folder empty.
    EXPECT_TRUE(std::filesystem::is_empty(empty.Path()));
}

TEST(ImportIndex, LibraryThatCannotBeReadWholeIsNeverChanged) {
    // Adding to or removing from what could be read would write a library without the texts it
    // could not read. Each state is refused, and the file keeps its bytes and its kind.
    const std::string two = EncodeImportIndex({Text("one", "imp0001"), Text("two", "imp0002")});
    // make sets up the unreadable state in a fresh folder; message is a substring the edit's error
    // must contain.
    struct Case {
        const char* what;
        std::function<void(const test::TempDir&)> make;
        const char* message;
    } cases[] = {
        {"a folder",
         [](const test::TempDir& d) { std::filesystem::create_directory(d / kImportIndexFile); },
         "could not be read"},
        {"a FIFO",
         [](const test::TempDir& d) { ASSERT_EQ(mkfifo((d / kImportIndexFile).c_str(), 0600), 0); },
         "could not be read"},
        {"a dangling link",
         [](const test::TempDir& d) {
             // The link's target never exists, so the link dangles.
             std::filesystem::create_symlink(d / "gone", d / kImportIndexFile);
         },
         "could not be read"},
        {"over the size limit",
         [&](const test::TempDir& d) {
             d.Write(kImportIndexFile, two);
             // 65 << 20 is 65 MiB; the file is extended without writing its bytes, and the case
             // expects the size limit to refuse it.
             std::filesystem::resize_file(d / kImportIndexFile, std::uintmax_t(65) << 20); // sparse
         },
         "too large"},
        {"damaged after the first text",
         [&](const test::TempDir& d) { d.Write(kImportIndexFile, two.substr(0, two.size() - 1)); },
         "is damaged"},
        {"the lock is a folder",
         [&](const test::TempDir& d) {
             d.Write(kImportIndexFile, two);
             // The lock lives at the index's name plus ".lock"; a folder there makes taking the
             // lock fail.
             std::filesystem::create_directory(d / (std::string(kImportIndexFile) + ".lock"));
         },
         "could not be locked"},
    };
    // symlink_status does not follow links, so a dangling link is seen as a link and not as a
    // missing file.
    auto snapshot = [&two](const std::filesystem::path& p) {
        const auto type = std::filesystem::symlink_status(p).type();
        std::error_code ec;
        const std::uintmax_t size =
            type == std::filesystem::file_type::regular ? std::filesystem::file_size(p, ec) : 0;
        // The head of the file, so that a rewrite of the sparse file shows as well.
        std::string head;
        if (type == std::filesystem::file_type::regular)
            head = test::ReadFileBytes(p).substr(0, two.size() + 8);
        return std::make_tuple(type, size, head);
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        WriteTextFiles(dir, "imp0001");
        c.make(dir);
        const auto before = snapshot(dir / kImportIndexFile);
        std::string error;
        EXPECT_FALSE(EditImportIndex(
            dir / kImportIndexFile,
            [](ImportIndex& library, std::string&) {
                return library.Append(Text("new", "imp0009"));
            },
            &error))
            << c.what;
        // Only the error from the edit is checked for the message; the removal below is checked
        // only for refusing.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(RemoveImportedText(dir / kImportIndexFile, 0, {}, &error)) << c.what;
        // Kind, size and head all match, so no refused call replaced, truncated or rewrote the
        // file.
        EXPECT_TRUE(before == snapshot(dir / kImportIndexFile)) << c.what;
        // A refused removal must not delete the text's files either.
        EXPECT_TRUE(std::filesystem::exists(dir / "imp0001.dat")) << c.what;
    }
}

TEST(ImportIndex, ChangesWriteOnlyWhatChangedAndRemoveFilesAfterTheEntry) {
    test::TempDir dir;
    const std::vector<ImportedText> texts = {
        Text("first", "imp0A01", 10), Text("second", "imp0A02", 20), Text("third", "imp0A03", 30)};
    for (const auto& t : texts)
        WriteTextFiles(dir, t.baseName);
    std::filesystem::remove(dir / "imp0A01.dat"); // a text whose files went stays listed
    const std::filesystem::path file = dir / kImportIndexFile;
    dir.Write(kImportIndexFile, EncodeImportIndex(texts));

    // An edit that declines leaves the file alone.
    std::string error;
    // The callback declines, so EditImportIndex returns false with its reason and writes nothing.
    EXPECT_FALSE(EditImportIndex(
        file,
        [](ImportIndex&, std::string& why) {
            why = "nothing to do";
            return false;
        },
        &error));
    EXPECT_EQ(error, "nothing to do");
    EXPECT_EQ(test::ReadFileBytes(file), EncodeImportIndex(texts));

    // A removal chosen from an older listing does not take the text now in that place.
    EXPECT_FALSE(RemoveImportedText(file, 1, "imp0A03", &error));
    EXPECT_NE(error.find("There is no imported text 1"), std::string::npos) << error;
    // Position 3 is past the last of the three texts.
    EXPECT_FALSE(RemoveImportedText(file, 3, {}, &error));
    EXPECT_EQ(test::ReadFileBytes(file), EncodeImportIndex(texts));

    // With a matching name the entry goes, then its three files; the neighbour's files keep their
    // contents.
    ASSERT_TRUE(RemoveImportedText(file, 1, "imp0A02", &error)) << error;
    for (const char* ext : {kSourceCopyExtension, kLetterStreamExtension, kLineIndexExtension}) {
        EXPECT_FALSE(Exists(dir / ("imp0A02" + std::string(ext)))) << ext;
        EXPECT_EQ(test::ReadFileBytes(dir / ("imp0A03" + std::string(ext))),
                  "imp0A03" + std::string(ext));
    }
    EXPECT_EQ(test::ReadFileBytes(file), EncodeImportIndex({texts[0], texts[2]}));

    // The last texts go too, the one without files included: the library is then empty, so
    // the removed texts do not come back as entries without files.
    ASSERT_TRUE(RemoveImportedText(file, 0, {}, &error)) << error;
    ASSERT_TRUE(RemoveImportedText(file, 0, {}, &error)) << error;
    EXPECT_EQ(test::ReadFileBytes(file), EncodeImportIndex({}));
    // Only the index and its lock remain, so no text file was left behind.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_TRUE(e.path().filename() == kImportIndexFile ||
                    e.path().filename() == std::string(kImportIndexFile) + ".lock")
            << e.path();
}

// Sixteen threads append at once, to a file that does not exist yet; the first edit creates it.
TEST(ImportIndex, EditsRunningAtOnceKeepEveryEntry) {
    // Each edit reads the library under the lock, so none writes over another's entry.
    test::TempDir dir;
    const std::filesystem::path file = dir / kImportIndexFile;
    constexpr int kEdits = 16;
    std::vector<std::thread> threads;
    std::atomic<int> failed{0};
    for (int i = 0; i < kEdits; ++i)
        threads.emplace_back([&, i] {
            char name[8];
            // Names run imp0001 to imp0010 in hex: seven characters and the terminator fill name
            // exactly.
            std::snprintf(name, sizeof name, "imp%04X", i + 1);
            if (!EditImportIndex(file, [&](ImportIndex& library, std::string&) {
                    return library.Append(Text("t" + std::to_string(i), name));
                }))
                ++failed;
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failed.load(), 0);
    std::set<std::string> names;
    for (const ImportedText& t : ParseImportIndex(test::ReadFileBytes(file)))
        names.insert(t.baseName);
    // Sixteen distinct base names means no append was lost to a write from another thread.
    EXPECT_EQ(names.size(), std::size_t(kEdits));
}

TEST(ImportIndex, TitleWithQuotesAndSpacesIsKeptUnchanged) {
    test::TempDir dir;
    // Leading and trailing spaces, quotes, a backslash and a tab must be stored and reread as is.
    const std::string title = "  \"The \\Odyssey\"  book 'I' \t";
    WriteTextFiles(dir, "imp0C01");
    ASSERT_TRUE(EditImportIndex(dir / kImportIndexFile, [&](ImportIndex& index, std::string&) {
        return index.Append(Text(title, "imp0C01"));
    }));

    ImportIndex reread;
    EXPECT_TRUE(reread.Load(dir / kImportIndexFile));
    ASSERT_EQ(reread.Count(), 1u);
    EXPECT_EQ(reread.At(0), Text(title, "imp0C01"));
}

TEST(ImportIndex, PrintableTitleCarriesNoControlCharacter) {
    // Each control character, and each byte that is not valid UTF-8, becomes this replacement
    // sequence, while valid multibyte letters pass unchanged.
    const std::string r = "\xEF\xBF\xBD"; // U+FFFD
    struct Case {
        std::string title;
        std::string shown;
    } cases[] = {
        {"Plain title", "Plain title"},
        {"\xCE\x9B\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 \xD7\x90",
         "\xCE\x9B\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 \xD7\x90"},
        {"red \x1B[31mtext\x1B]0;title\x07", "red " + r + "[31mtext" + r + "]0;title" + r},
        {"tab\tline\nreturn\r", "tab" + r + "line" + r + "return" + r},
        {"del\x7F", "del" + r},
        {"C1 CSI \xC2\x9B"
         "2J",
         "C1 CSI " + r + "2J"},
        {"raw CSI \x9B"
         "2J",
         "raw CSI " + r + "2J"},
        {"overlong ESC \xC0\x9B", "overlong ESC " + r},
        {"cut \xE2\x82", "cut " + r + r},
    };
    // Examples from the cases: the two bytes C0 9B give one replacement, but the cut pair E2 82
    // gives two.
    for (const Case& c : cases)
        EXPECT_EQ(PrintableTitle(c.title), c.shown) << c.title;
}

TEST(ImportIndex, DamagedFileKeepsTheWholeRecordsBeforeTheDamage) {
    const std::string good = EncodeImportIndex({Text("one", "imp0001"), Text("two", "imp0002")});
    // 858 bytes: the version, four words, the 3-byte title "one", the 7-byte base name and 828
    // bytes of font and tables.
    const std::size_t firstEnd = 4 + 16 + 3 + 7 + 828;
    std::string hugeTitle = good.substr(0, firstEnd);
    // A second record whose title length 0xFFFFFFFF runs far past the 3 bytes that follow.
    hugeTitle += std::string("\xFF\xFF\xFF\xFF", 4) + "xyz";
    std::string hugeBaseName = good.substr(0, firstEnd);
    // A second record with title length 1, title "t", 8 zero bytes for letterCount and direction,
    // then a base name length of 0x7FFFFFF0, far past the end.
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
    for (const Case& c : cases) {
        const ParsedImportIndex parsed = ParseImportIndexFile(c.bytes);
        EXPECT_EQ(parsed.texts.size(), c.records) << c.what;
        // Bytes left over after the version are texts that a rewrite would lose.
        const std::size_t whole =
            c.records == 0 ? std::min<std::size_t>(c.bytes.size(), 4)
                           : EncodeImportIndex(std::vector<ImportedText>(parsed.texts.begin(),
                                                                         parsed.texts.end()))
                                 .size();
        // For example, "trailing bytes" parses 2 records and leaves 3 unread, and "first record
        // cut" leaves firstEnd - 5 unread.
        EXPECT_EQ(parsed.unreadBytes, c.bytes.size() - whole) << c.what;
    }
}

TEST(ImportIndex, BaseNamesThatCouldBecomeOtherPathsAreDropped) {
    test::TempDir root;
    std::filesystem::create_directory(root / kImportsFolder);
    const std::filesystem::path folder = root / kImportsFolder;
    // Files outside the library that a crafted name would reach.
    for (const char* name : {"victim.idx", "victim.dat", "victim.org"})
        root.Write(name, "keep");

    // Paths, a prefix other than lowercase "imp", too many or no digits, non-hex digits, trailing
    // space and an empty name are all refused; imp1F and impBeeF show accepted forms.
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
    // Bad records are skipped, and the good one after them is still kept.
    const std::vector<ImportedText> parsed = ParseImportIndex(EncodeImportIndex(texts));
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].baseName, "impBeeF");

    ImportIndex index;
    for (const char* name : badNames)
        EXPECT_FALSE(index.Append(Text("bad", name))) << name;
    // Deleting by a name that climbs out of the folder must leave the victim files outside it
    // untouched.
    DeleteImportedFiles(folder, "../victim");
    for (const char* name : {"victim.idx", "victim.dat", "victim.org"})
        EXPECT_EQ(test::ReadFileBytes(root / name), "keep") << name;
}

} // namespace
} // namespace tavlon
