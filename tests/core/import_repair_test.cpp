// The repair of a damaged library: what it keeps, the copy of the damaged file, and what it
// leaves alone.

#include "import/import_repair.h"

#include "import/import_index.h"
#include "import/imported_files.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace tavlon {
namespace {

namespace fs = std::filesystem;

// A fixed date keeps the names of damaged copies predictable, since RepairImportIndex puts the
// date into them.
constexpr const char* kDate = "2025-03-14";

// Builds an entry whose letterCount is the title's length and whose charMap maps every byte to
// itself. No files are written for it.
ImportedText Text(std::string title, std::string baseName) {
    ImportedText t;
    t.title = std::move(title);
    t.baseName = std::move(baseName);
    t.letterCount = static_cast<std::int32_t>(t.title.size());
    for (int i = 0; i < 256; ++i)
        t.charMap[i] = static_cast<std::uint8_t>(i);
    return t;
}

std::set<std::string> FileNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// Copies are named after the library with ".damaged-", the date and, for later copies the same
// day, a suffix such as "-2".
fs::path CopyPath(const test::TempDir& dir, const std::string& suffix = {}) {
    return dir / (std::string(kImportIndexFile) + ".damaged-" + kDate + suffix);
}

TEST(ImportRepair, KeepsEveryReadableRecordAndCopiesTheDamagedFile) {
    // None of these texts has its files: a text that cannot be searched is still the user's
    // entry, kept for them to remove.
    const ImportedText a = Text("one", "imp0001"), b = Text("two \"2\"", "imp0002"),
                       c = Text("three", "imp0003");
    const std::string abc = EncodeImportIndex({a, b, c});
    // substr(4) drops the four leading bytes of an encoding, the same bytes that alone make a
    // sound library in a later test. The pieces can then be joined into one file with a single
    // header.
    const std::string badName = EncodeImportIndex({Text("bad", "../../etc/x")}).substr(4);
    // Junk after the records keeps all three; cutting 100 bytes loses only the third; a record
    // whose baseName is a relative path is dropped while the records after it are kept; a file cut
    // at 30 bytes keeps none yet still counts as repaired.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<ImportedText> kept;
    } cases[] = {
        {"junk bytes after the records", abc + std::string("\x05\0\0", 3), {a, b, c}},
        {"the last record cut short", abc.substr(0, abc.size() - 100), {a, b}},
        {"a record that names a path",
         EncodeImportIndex({a}) + badName + EncodeImportIndex({b, c}).substr(4),
         {a, b, c}},
        {"the first record cut short", abc.substr(0, 30), {}},
    };
    for (const Case& k : cases) {
        test::TempDir dir;
        const fs::path file = dir.Write(kImportIndexFile, k.bytes);
        const ImportRepair repair = RepairImportIndex(file, kDate);
        ASSERT_EQ(repair.status, ImportRepairStatus::Repaired) << k.what << ": " << repair.reason;
        EXPECT_EQ(repair.keptTexts, k.kept.size()) << k.what;
        EXPECT_FALSE(repair.damage.empty()) << k.what;
        EXPECT_EQ(repair.damagedCopy, CopyPath(dir)) << k.what;
        // The copy must hold the damaged bytes unchanged, and the library must be exactly the
        // encoding of the kept records.
        EXPECT_EQ(test::ReadFileBytes(CopyPath(dir)), k.bytes) << k.what;
        EXPECT_EQ(test::ReadFileBytes(file), EncodeImportIndex(k.kept)) << k.what;
        const std::string message = DescribeImportRepair(repair);
        EXPECT_NE(message.find(CopyPath(dir).string()), std::string::npos) << message;

        // The library is sound again: it loads whole and takes a new text.
        ImportIndex library;
        ASSERT_TRUE(library.Load(file));
        EXPECT_FALSE(library.Damaged()) << k.what << ": " << library.Damage();
        std::string error;
        // Appending a new entry through EditImportIndex must succeed on the repaired file.
        EXPECT_TRUE(EditImportIndex(
            file, [](ImportIndex& l, std::string&) { return l.Append(Text("new", "imp0009")); },
            &error))
            << k.what << ": " << error;
    }
}

TEST(ImportRepair, NeverWritesOverAnEarlierCopyOrWhatHoldsItsName) {
    const std::string two = EncodeImportIndex({Text("one", "imp0001"), Text("two", "imp0002")});
    test::TempDir dir;
    test::TempDir elsewhere;
    const fs::path file = dir.Write(kImportIndexFile, two + "x");
    ASSERT_EQ(RepairImportIndex(file, kDate).status, ImportRepairStatus::Repaired);

    // Damaged again the same day; the next name holds a link to a file outside, which must
    // neither be followed nor replaced.
    const fs::path outside = elsewhere.Write("outside", "not the library");
    fs::create_symlink(outside, CopyPath(dir, "-2"));
    const std::string second = two + "yz";
    dir.Write(kImportIndexFile, second);
    // With the plain name and "-2" both taken, repair must pick "-3", leave the earlier copy, the
    // link and its target unchanged, and still cut the library back to its two records.
    const ImportRepair repair = RepairImportIndex(file, kDate);
    ASSERT_EQ(repair.status, ImportRepairStatus::Repaired) << repair.reason;
    EXPECT_EQ(repair.damagedCopy, CopyPath(dir, "-3"));
    EXPECT_EQ(test::ReadFileBytes(CopyPath(dir)), two + "x");
    EXPECT_EQ(test::ReadFileBytes(CopyPath(dir, "-3")), second);
    EXPECT_TRUE(fs::is_symlink(CopyPath(dir, "-2")));
    EXPECT_EQ(test::ReadFileBytes(outside), "not the library");
    EXPECT_EQ(test::ReadFileBytes(file), two);
}

TEST(ImportRepair, LeavesALibraryThatNeedsNoRepairOrCannotBeReadAlone) {
    const std::string two = EncodeImportIndex({Text("one", "imp0001"), Text("two", "imp0002")});
    struct Case {
        const char* what;
        std::function<void(const test::TempDir&)> make;
        ImportRepairStatus status;
    } cases[] = {
        {"sound", [&](const test::TempDir& d) { d.Write(kImportIndexFile, two); },
         ImportRepairStatus::Sound},
        {"version only",
         [&](const test::TempDir& d) { d.Write(kImportIndexFile, two.substr(0, 4)); },
         ImportRepairStatus::Sound},
        {"no library", [](const test::TempDir&) {}, ImportRepairStatus::Sound},
        {"a folder", [](const test::TempDir& d) { fs::create_directory(d / kImportIndexFile); },
         ImportRepairStatus::Unreadable},
        {"damaged, but its lock is a folder",
         [&](const test::TempDir& d) {
             d.Write(kImportIndexFile, two + "x");
             fs::create_directory(d / (std::string(kImportIndexFile) + ".lock"));
         },
         ImportRepairStatus::LockFailed},
    };
    for (const Case& k : cases) {
        test::TempDir dir;
        k.make(dir);
        const fs::path file = dir / kImportIndexFile;
        const bool regular = fs::is_regular_file(file);
        const std::string bytes = regular ? test::ReadFileBytes(file) : "";
        // The write time is kept too, so a rewrite with identical bytes would still be caught.
        const auto written = regular ? fs::last_write_time(file) : fs::file_time_type{};
        std::set<std::string> names = FileNames(dir.Path());
        const ImportRepair repair = RepairImportIndex(file, kDate);
        EXPECT_EQ(repair.status, k.status) << k.what << ": " << repair.reason;
        EXPECT_TRUE(repair.damagedCopy.empty()) << k.what;
        if (regular) {
            EXPECT_EQ(test::ReadFileBytes(file), bytes) << k.what;
            EXPECT_EQ(fs::last_write_time(file), written) << k.what;
        }
        // Nothing new but the lock file, which every change of the library uses.
        names.insert(std::string(kImportIndexFile) + ".lock");
        for (const std::string& name : FileNames(dir.Path()))
            EXPECT_TRUE(names.count(name)) << k.what << ": " << name;
    }
}

TEST(ImportRepair, FollowsALinkAndKeepsItsTargetsPermissions) {
    test::TempDir dir;
    test::TempDir elsewhere;
    const std::string damaged = EncodeImportIndex({Text("one", "imp0001")}) + "junk";
    const fs::path target = elsewhere.Write("library.imp", damaged);
    // Owner read-write plus group read is an uncommon mode, so any change to the target's
    // permissions during the rewrite shows.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path link = dir / kImportIndexFile;
    fs::create_symlink(target, link);

    // Repair must keep the link itself and write the repaired bytes into its target.
    const ImportRepair repair = RepairImportIndex(link, kDate);
    ASSERT_EQ(repair.status, ImportRepairStatus::Repaired) << repair.reason;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::ReadFileBytes(target), EncodeImportIndex({Text("one", "imp0001")}));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The copy lies where the user looks for the library, and holds what the file held.
    EXPECT_EQ(repair.damagedCopy, CopyPath(dir));
    EXPECT_EQ(test::ReadFileBytes(CopyPath(dir)), damaged);
}

} // namespace
} // namespace tavlon
