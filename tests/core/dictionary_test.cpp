/*
 * Tests the dictionary's file format, loading, sorting, import and Windows-1252 English text
 * through the public dictionary functions and temporary files. A stored file is a four-byte
 * little-endian version word followed by entries. Each entry is a length word with its English
 * bytes, then a length word with its Hebrew bytes in drawing order, the reverse of typing order.
 * Loading drops later entries whose English matches an earlier one without regard to case, and it
 * stops at the last whole entry of a damaged file. Importing appends the raw entries of a chosen
 * version-1 file to the local file.
 */
#include "corpus/hebrew_letters.h"
#include "hebrew/dictionary.h"
#include "hebrew/dictionary_import.h"
#include "hebrew/english_text.h"
#include "hebrew/hebrew_edit_model.h"

#include "support/bytes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tavlon {
namespace {

using test::Bytes;

// An entry from the keys of the Hebrew layout, in typing order.
DictionaryEntry Entry(std::string english, std::string_view hebrewKeys) {
    // KeyboardToHebrew keeps typing order, so the entry's Hebrew is logical and not drawn.
    return {KeyboardToHebrew(hebrewKeys), std::move(english)};
}

// The bytes of one stored entry, its Hebrew given in keys as typed.
std::string StoredEntry(std::string_view english, std::string_view hebrewKeys) {
    // The file keeps Hebrew in drawing order, so the typed letters are reversed before storing;
    // "tcd" becomes gimel, bet, aleph.
    std::string drawn = ReverseString(KeyboardToHebrew(hebrewKeys));
    // Only the low byte of the little-endian length word is set, so these helpers build correct
    // files only for texts under 256 bytes.
    std::string out = Bytes({static_cast<unsigned>(english.size()), 0, 0, 0});
    out += english;
    out += Bytes({static_cast<unsigned>(drawn.size()), 0, 0, 0});
    return out + drawn;
}

std::string Version(unsigned v) {
    return Bytes({v, 0, 0, 0});
}

std::vector<DictionaryEntry> Loaded(const std::filesystem::path& path) {
    std::vector<DictionaryEntry> list;
    // EXPECT rather than ASSERT, so a failed load still returns whatever list it left and the test
    // carries on.
    EXPECT_EQ(LoadDictionary(path, list), DictionaryLoadStatus::Loaded);
    return list;
}

TEST(Dictionary, TypedWordIsStoredInDrawingOrderAndLoadsBack) {
    HebrewEditModel field;
    SetupHebrewEditing(field);
    for (char key : std::string("tcd"))
        field.Character(static_cast<std::uint8_t>(key));
    std::vector<DictionaryEntry> list = {MakeDictionaryEntry("father", field.Text())};
    // The entry holds the letters in typing order, while DrawnHebrew gives back exactly the
    // field's text.
    EXPECT_EQ(list[0].hebrew, Bytes({0xE0, 0xE1, 0xE2})); // aleph, bet, gimel as typed
    EXPECT_EQ(DrawnHebrew(list[0]), field.Text());
    // Nothing is checked on adding: empty texts and repeats go in as they are.
    list.push_back(MakeDictionaryEntry("", ""));
    list.push_back(MakeDictionaryEntry("father", field.Text()));

    test::TempDir dir;
    const auto path = dir / kDictionaryFileName;
    ASSERT_TRUE(SaveDictionary(path, list));
    // Version 1, then the entries in list order: "father" with its 6 English bytes and its 3
    // Hebrew bytes reversed, the empty entry as two zero length words, and the repeat stored again
    // in full.
    EXPECT_EQ(test::ReadFileBytes(path), Version(1) +
                                             Bytes({6, 0, 0, 0, 'f', 'a', 't', 'h', 'e', 'r', //
                                                    3, 0, 0, 0, 0xE2, 0xE1, 0xE0}) +
                                             Bytes({0, 0, 0, 0, 0, 0, 0, 0}) +
                                             StoredEntry("father", "tcd"));

    // The list order is the file's order, after a sort too; the repeat is gone on loading.
    SortDictionary(list, DictionaryColumn::English);
    ASSERT_TRUE(SaveDictionary(path, list));
    // Sorting by English puts "" before "father". Of the two "father" entries, only the first
    // survives the load.
    EXPECT_EQ(Loaded(path), (std::vector<DictionaryEntry>{Entry("", ""), Entry("father", "tcd")}));
}

TEST(Dictionary, LoadKeepsTheFirstOfEnglishTextsThatDifferOnlyInCase) {
    test::TempDir dir;
    // The version word is read but not compared on loading, so 7 loads like 1.
    const auto path = dir.Write(kDictionaryFileName,
                                Version(7) + // not checked on loading
                                    StoredEntry("Father", "tc") + StoredEntry("mother", "tn") +
                                    StoredEntry("fATHER", "tct") + StoredEntry("father", "tcd") +
                                    StoredEntry("\xC9t\xE9", "eh") + // Windows-1252 capital E acute
                                    StoredEntry("\xE9T\xC9", "ehm") + StoredEntry("father ", "s"));
    // The caller's list is replaced, not appended to, so "old" must be gone afterwards.
    std::vector<DictionaryEntry> list = {Entry("old", "t")};
    // Starts true so that the check below proves the load cleared it for an undamaged file.
    bool damaged = true;
    ASSERT_EQ(LoadDictionary(path, list, &damaged), DictionaryLoadStatus::Loaded);
    EXPECT_FALSE(damaged);
    // "fATHER" and "father" fold to the same text as "Father", and "\xE9T\xC9" folds to the same
    // text as "\xC9t\xE9", so all three are dropped. "father " differs by its trailing space and
    // is kept.
    EXPECT_EQ(list,
              (std::vector<DictionaryEntry>{Entry("Father", "tc"), Entry("mother", "tn"),
                                            Entry("\xC9t\xE9", "eh"), Entry("father ", "s")}));
}

TEST(Dictionary, MissingOrUnreadableFiles) {
    test::TempDir dir;
    std::vector<DictionaryEntry> list = {Entry("old", "t")};
    // A missing file counts as an empty dictionary, so the list is cleared.
    EXPECT_EQ(LoadDictionary(dir / kDictionaryFileName, list), DictionaryLoadStatus::Missing);
    EXPECT_TRUE(list.empty());

    // A folder in the file's place is not an empty dictionary: the caller's list stays.
    std::filesystem::create_directory(dir / "folder.ehd");
    list = {Entry("old", "t")};
    // An unreadable path reports Unreadable and leaves the list untouched, unlike Missing.
    EXPECT_EQ(LoadDictionary(dir / "folder.ehd", list), DictionaryLoadStatus::Unreadable);
    EXPECT_EQ(list, std::vector<DictionaryEntry>{Entry("old", "t")});
    // Saving over a folder fails and must not remove or replace it.
    EXPECT_FALSE(SaveDictionary(dir / "folder.ehd", list));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.ehd"));

    // Shorter than the version word: an empty list.
    EXPECT_TRUE(Loaded(dir.Write("short.ehd", Bytes({1, 0}))).empty());
    EXPECT_TRUE(Loaded(dir.Write("empty.ehd", "")).empty());
}

TEST(Dictionary, DamagedFilesEndAtTheLastWholeEntry) {
    const std::string good = Version(1) + StoredEntry("one", "tc") + StoredEntry("two", "cd");
    const std::vector<DictionaryEntry> whole = {Entry("one", "tc"), Entry("two", "cd")};
    struct Case {
        const char* what;
        std::string tail;
    };
    // Each tail breaks the entry after two good ones in a different place. The huge lengths,
    // 0xFFFFFFFF and 0x7FFFFFFF, must be caught as running past the end rather than trusted.
    const Case cases[] = {
        {"a length word cut short", Bytes({5, 0})},
        {"English longer than the bytes left", Bytes({9, 0, 0, 0}) + "abc"},
        {"a huge English length", Bytes({0xFF, 0xFF, 0xFF, 0xFF}) + "abcdefgh"},
        {"no Hebrew length", Bytes({3, 0, 0, 0}) + "abc"},
        {"Hebrew longer than the bytes left",
         Bytes({3, 0, 0, 0}) + "abc" + Bytes({2, 0, 0, 0, 0xE0})},
        {"a huge Hebrew length", Bytes({1, 0, 0, 0, 'a', 0xFF, 0xFF, 0xFF, 0x7F, 0xE0})},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ParsedDictionary parsed = ParseDictionary(good + c.tail);
        EXPECT_EQ(parsed.version, 1u);
        EXPECT_EQ(parsed.entries, whole);
        // wholeBytes counts the version word and the whole entries only, so it is where the import
        // may cut a damaged file before appending.
        EXPECT_EQ(parsed.wholeBytes, good.size());
        EXPECT_TRUE(parsed.damaged);

        std::vector<DictionaryEntry> list;
        bool damaged = false;
        ASSERT_EQ(LoadDictionary(dir.Write("d.ehd", good + c.tail), list, &damaged),
                  DictionaryLoadStatus::Loaded);
        EXPECT_EQ(list, whole);
        EXPECT_TRUE(damaged);
    }
    // With no tail the same bytes are not damaged, so the flag comes from the tail alone.
    EXPECT_FALSE(ParseDictionary(good).damaged);
}

TEST(Dictionary, SortingByEitherColumn) {
    // Stored first in the file is the last letter typed: bet-aleph is drawn aleph first.
    std::vector<DictionaryEntry> list = {Entry("banana", "ct"), Entry("Zebra", "td"),
                                         Entry("\xE9t\xE9", "s"), Entry("apple", "tc"),
                                         Entry("zoo", "v")};
    // The Hebrew column is ordered so that apple's aleph-bet comes before Zebra's aleph-gimel and
    // banana's bet-aleph.
    SortDictionary(list, DictionaryColumn::Hebrew);
    EXPECT_EQ(list, (std::vector<DictionaryEntry>{Entry("apple", "tc"), Entry("Zebra", "td"),
                                                  Entry("banana", "ct"), Entry("\xE9t\xE9", "s"),
                                                  Entry("zoo", "v")}));
    // Byte order: capitals first, letters above 0x7F last; equal keys keep their order.
    list.push_back(Entry("apple", "a"));
    // The sort is stable: the added "apple" with key "a" stays after the earlier "apple".
    // Uppercase 'Z' (0x5A) sorts before every lowercase letter, and "\xE9t\xE9" sorts last.
    SortDictionary(list, DictionaryColumn::English);
    EXPECT_EQ(list, (std::vector<DictionaryEntry>{Entry("Zebra", "td"), Entry("apple", "tc"),
                                                  Entry("apple", "a"), Entry("banana", "ct"),
                                                  Entry("zoo", "v"), Entry("\xE9t\xE9", "s")}));
}

TEST(Dictionary, SendToWindowPutsRegularLettersIntoTheTargetField) {
    const DictionaryEntry peace = Entry("peace", "akuo"); // ends in final mem
    // The result is the drawn order with the final mem (0xED) turned into a regular mem (0xEE).
    EXPECT_EQ(SendToWindowText(peace), Bytes({0xEE, 0xE5, 0xEC, 0xF9}));
    HebrewEditModel target;
    SetupHebrewEditing(target);
    target.SetText(SendToWindowText(peace));
    // The target field takes the drawn bytes and keeps them as the logical text "akun", with a
    // regular mem where the entry had a final one.
    EXPECT_EQ(target.LogicalText(), KeyboardToHebrew("akun"));
    EXPECT_EQ(target.TakeNotifications(), 4u);
    // Only final letters change; spaces and other bytes stay.
    EXPECT_EQ(SendToWindowText(Entry("x", "l i; .")), KeyboardToHebrew("m pb f"));
}

TEST(DictionaryImport, AppendsTheChosenFilesEntriesAfterTheLocalOnes) {
    test::TempDir dir;
    // The local file holds "one", which the imported "ONE" repeats apart from case.
    const auto local = dir.Write(kDictionaryFileName, Version(1) + StoredEntry("one", "tc"));
    const std::string importedBytes =
        Version(1) + StoredEntry("two", "cd") + StoredEntry("ONE", "v");
    const auto chosen = dir.Write("other.ehd", importedBytes);

    const DictionaryImport result = ImportDictionary(local, chosen);
    ASSERT_EQ(result.status, DictionaryImportStatus::Imported);
    // A successful import has no message to show.
    EXPECT_EQ(DictionaryImportMessage(result.status), "");
    EXPECT_EQ(result.entries,
              (std::vector<DictionaryEntry>{Entry("two", "cd"), Entry("ONE", "v")}));
    EXPECT_FALSE(result.damaged);
    // Copied unchanged, repeats included; the load drops the repeat.
    EXPECT_EQ(test::ReadFileBytes(local),
              Version(1) + StoredEntry("one", "tc") + importedBytes.substr(4));
    EXPECT_EQ(Loaded(local),
              (std::vector<DictionaryEntry>{Entry("one", "tc"), Entry("two", "cd")}));

    // No local dictionary yet: one of version 1 is made.
    const auto fresh = dir / "fresh" / kDictionaryFileName;
    std::filesystem::create_directory(dir / "fresh");
    ASSERT_EQ(ImportDictionary(fresh, chosen).status, DictionaryImportStatus::Imported);
    // A missing local dictionary is created, so it ends up byte for byte equal to the chosen
    // version-1 file.
    EXPECT_EQ(test::ReadFileBytes(fresh), importedBytes);

    // A dictionary imported into itself: read whole first, so every entry is there twice.
    ASSERT_EQ(ImportDictionary(fresh, fresh).status, DictionaryImportStatus::Imported);
    // The source is read whole before writing, so the appended copy holds only the original
    // entries and does not grow while it is copied.
    EXPECT_EQ(test::ReadFileBytes(fresh), importedBytes + importedBytes.substr(4));
}

TEST(DictionaryImport, RefusalsLeaveTheLocalDictionaryAsItWas) {
    test::TempDir dir;
    const std::string localBytes = Version(1) + StoredEntry("one", "tc");
    const auto local = dir.Write(kDictionaryFileName, localBytes);
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        const char* what;
        std::filesystem::path local;
        std::filesystem::path chosen;
        DictionaryImportStatus status;
        const char* message;
    };
    // Each case must fail before anything is written. The chosen file's version must be 1, and an
    // empty file counts as version 0.
    const Case cases[] = {
        {"version 2", local, dir.Write("v2.ehd", Version(2) + StoredEntry("two", "cd")),
         DictionaryImportStatus::VersionMismatch, "Unable to import. Unmatching versions."},
        {"an empty file has version 0", local, dir.Write("empty.ehd", ""),
         DictionaryImportStatus::VersionMismatch, "Unable to import. Unmatching versions."},
        {"a missing file", local, dir / "missing.ehd", DictionaryImportStatus::ImportedProblem,
         "Problem opening imported dictionary"},
        {"a folder chosen", local, dir / "folder", DictionaryImportStatus::ImportedProblem,
         "Problem opening imported dictionary"},
        {"a folder as the local dictionary", dir / "folder", dir.Write("ok.ehd", Version(1)),
         DictionaryImportStatus::LocalProblem, "Problem opening local dictionary"},
        {"a local dictionary that cannot be created", dir / "nowhere" / kDictionaryFileName,
         dir / "ok.ehd", DictionaryImportStatus::LocalProblem, "Problem opening local dictionary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DictionaryImport result = ImportDictionary(c.local, c.chosen);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(DictionaryImportMessage(result.status), c.message);
        // A refused import returns no entries, so the caller has nothing to merge.
        EXPECT_TRUE(result.entries.empty());
        EXPECT_EQ(test::ReadFileBytes(local), localBytes);
    }
    // A failed import must not create the missing parent folder of a local dictionary.
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
}

TEST(DictionaryImport, OnlyWholeEntriesAreAppended) {
    test::TempDir dir;
    // Both files damaged: the local one's broken tail could never be read back, so entries put
    // after it would be lost; the chosen one's broken entry is left out.
    const auto local = dir.Write(kDictionaryFileName,
                                 Version(1) + StoredEntry("one", "tc") + Bytes({9, 0, 0, 0, 'x'}));
    const auto chosen =
        dir.Write("other.ehd", Version(1) + StoredEntry("two", "cd") + Bytes({3, 0, 0, 0}) + "thr" +
                                   Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xE0}));
    const DictionaryImport result = ImportDictionary(local, chosen);
    ASSERT_EQ(result.status, DictionaryImportStatus::Imported);
    EXPECT_TRUE(result.damaged);
    EXPECT_EQ(result.entries, std::vector<DictionaryEntry>{Entry("two", "cd")});
    EXPECT_EQ(test::ReadFileBytes(local),
              Version(1) + StoredEntry("one", "tc") + StoredEntry("two", "cd"));
}

TEST(DictionaryImport, AnImportWhileTheWindowIsOpenSurvivesItsClose) {
    test::TempDir dir;
    const auto local = dir.Write(kDictionaryFileName, Version(1) + StoredEntry("one", "tc"));
    // The window opens and the user adds a word, not yet saved.
    std::vector<DictionaryEntry> window = Loaded(local);
    window.push_back(Entry("three", "dv"));

    const DictionaryImport result = ImportDictionary(
        local, dir.Write("other.ehd", Version(1) + StoredEntry("two", "cd") +
                                          StoredEntry("One", "x") + StoredEntry("two", "y")));
    ASSERT_EQ(result.status, DictionaryImportStatus::Imported);
    // The window keeps the imported entries as a fresh load would: no English text twice.
    EXPECT_EQ(AppendNewEntries(window, result.entries), 1u);

    // Closed through its close box: the file holds the window's list with the import.
    ASSERT_TRUE(SaveDictionary(local, window));
    // Imported entries come after the window's unsaved ones, in the order they were added.
    EXPECT_EQ(Loaded(local), (std::vector<DictionaryEntry>{Entry("one", "tc"), Entry("three", "dv"),
                                                           Entry("two", "cd")}));
}

TEST(DictionaryEnglish, Windows1252TextAndLetterCase) {
    // Bytes 0x80 to 0x9F map to their Windows-1252 characters, such as the euro sign and Ÿ. The
    // unassigned 0x81 passes through as U+0081.
    EXPECT_EQ(EnglishToUtf8("caf\xE9 \x80 \x9F \x81"), "caf\u00E9 \u20AC \u0178 \u0081");
    // Characters outside Windows-1252, such as Hebrew alef, and stray bytes that are not valid
    // UTF-8 both become '?'.
    EXPECT_EQ(Utf8ToEnglish("caf\u00E9 \u20AC \u0178 \u05D0 \xFF"), "caf\xE9 \x80 \x9F ? ?");
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // Every byte from 1 to 255 survives a round trip, so unassigned Windows-1252 bytes are not
    // lost.
    EXPECT_EQ(Utf8ToEnglish(EnglishToUtf8(all)), all);

    // Folding lowers ASCII, the accented capitals and the paired letters at 0x8A, 0x8C, 0x8E and
    // 0x9F. The multiplication sign 0xD7, sharp s 0xDF and digits stay as they are.
    EXPECT_EQ(FoldEnglishCase("Father \xC9T\xC9 \x8A\x8C\x8E\x9F \xD7\xDF 1"),
              "father \xE9t\xE9 \x9A\x9C\x9E\xFF \xD7\xDF 1");
}

} // namespace
} // namespace tavlon
