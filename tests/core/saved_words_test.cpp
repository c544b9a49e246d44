/*
 * Checks how a list of search words, a font face name and search options are written to a
 * saved-words file and read back. EncodeSavedWords builds the bytes, SaveSearchWords writes them
 * under the .sav name that SavedWordsPath derives, and LoadSearchWords or ParseSavedWords fill a
 * caller's words and options from them. The tests pin the little-endian layout, the round trip and
 * the naming rule. They also check that every refused file leaves the caller's words and options
 * as they were, whether refused for its version, for being cut short, for its font or for failing
 * to open.
 */
#include "base/log_font.h"
#include "els/saved_words.h"

#include "support/bytes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

// The fields of each word go first skip, last skip, letters, colour, the order FileLayout shows in
// the bytes.
std::vector<SearchWord> SampleWords() {
    return {{1, 20000, test::Bytes({0xEE, 0xF9, 0xE4}), 255},           // moshe, the defaults
            {3, 1200, test::Bytes({0xFA, 0xE5, 0xF8, 0xE4}), 0x808000}, // torah
            {50, 7, test::Bytes({0xE0, 0xEC}), 0}};                     // first skip above last
}

// Most fields differ from the constructor's defaults (negativeSkips 1, cyclic 0, sizes 100,
// minSkipChoice 1), so a load that kept the loading view's values would show. Range row 3 with
// letters 78069..141599 matches the real corpus's Exodus row checked in search_options_test.
SearchOptions SampleOptions() {
    SearchOptions o;
    o.negativeSkips = 0;
    o.cyclic = 1;
    o.maxWidth = 60;
    o.maxHeight = 25;
    o.rangeIndex = 3;
    o.minSkipOnly = 1;
    o.rangeStart = 78069;
    o.rangeEnd = 141599;
    o.minSkipChoice = 0;
    return o;
}

// Each option gets a distinct value from 11 to 20, so the expected bytes show where each field
// sits. The fields are written as 4-byte little-endian integers in the order negativeSkips,
// maxWidth, maxHeight, rangeStart, rangeEnd, minSkipOnly, rangeIndex, minSkipChoice,
// entireRangeOnly, reverseForDisplay.
TEST(SavedWords, FileLayout) {
    SearchOptions o;
    o.negativeSkips = 11;
    o.maxWidth = 12;
    o.maxHeight = 13;
    o.rangeStart = 14;
    o.rangeEnd = 15;
    o.minSkipOnly = 16;
    o.rangeIndex = 17;
    o.minSkipChoice = 18;
    o.entireRangeOnly = 19;
    o.reverseForDisplay = 20;
    o.cyclic = 99; // never written
    // Traced through the layout: the letters are a 4-byte length 2 followed by the two bytes, then
    // first skip 2 as 02 00 00 00, last skip 0x0301 as 01 03 00 00, and colour 0x00332211 as 11 22
    // 33 00. The face name "Ab" is likewise a length followed by its bytes, with no terminator.
    const std::vector<SearchWord> words = {{2, 0x0301, test::Bytes({0xE0, 0xE1}), 0x00332211}};
    // clang-format off
    EXPECT_EQ(EncodeSavedWords(words, "Ab", o),
              test::Bytes({1, 0, 0, 0,                              // version
                           2, 0, 0, 0, 'A', 'b',                    // face name
                           11, 0, 0, 0, 12, 0, 0, 0, 13, 0, 0, 0,   // the ten options
                           14, 0, 0, 0, 15, 0, 0, 0, 16, 0, 0, 0,
                           17, 0, 0, 0, 18, 0, 0, 0, 19, 0, 0, 0,
                           20, 0, 0, 0,
                           1, 0, 0, 0,                              // word count
                           2, 0, 0, 0, 0xE0, 0xE1,                  // word
                           2, 0, 0, 0, 1, 3, 0, 0,                  // first and last skip
                           0x11, 0x22, 0x33, 0}));                  // colour
    // clang-format on
}

// The chosen name ends in .txt, yet the file is written beside it as moses.sav, and savedAs
// reports that path so the load can use it.
TEST(SavedWords, SavedWordsLoadIntoAnotherViewWithTheirOptions) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "searches.old");
    std::filesystem::path savedAs;
    ASSERT_EQ(SaveSearchWords(dir / "searches.old" / "moses.txt", SampleWords(), kHebrewFaceName,
                              SampleOptions(), &savedAs),
              SavedWordsStatus::Ok);
    EXPECT_EQ(savedAs, dir / "searches.old" / "moses.sav");

    // Prefilled so the test shows that a load replaces the list rather than appending to it.
    std::vector<SearchWord> words = {{1, 2, "old", 3}};
    SearchOptions options; // the loading view's own cyclic flag (0) stays
    ASSERT_EQ(LoadSearchWords(savedAs, kHebrewFaceName, words, options), SavedWordsStatus::Ok);
    EXPECT_EQ(words, SampleWords());
    SearchOptions expected = SampleOptions();
    // cyclic is not in the file, so the loaded options equal the saved ones except for the loading
    // view's own cyclic 0.
    expected.cyclic = 0;
    EXPECT_EQ(options, expected);

    // Saving again over the file replaces it; an empty list is a valid file too.
    ASSERT_EQ(SaveSearchWords(savedAs, {}, kHebrewFaceName, SearchOptions()), SavedWordsStatus::Ok);
    // Loading the empty file must clear the three words left by the first load.
    ASSERT_EQ(LoadSearchWords(savedAs, kHebrewFaceName, words, options), SavedWordsStatus::Ok);
    EXPECT_TRUE(words.empty());
}

TEST(SavedWords, TheSavedNameAlwaysEndsInSav) {
    const std::pair<const char*, const char*> cases[] = {
        {"dir/moses.txt", "dir/moses.sav"},
        {"dir/moses", "dir/moses.sav"},
        {"dir/moses.sav", "dir/moses.sav"},
        {"dir.v2/moses", "dir.v2/moses.sav"},
        {"dir/a.b.c", "dir/a.b.sav"},
        {"dir/moses.", "dir/moses.sav"},
        {"dir/.sav", nullptr},
        {"dir/", nullptr},
        {".", nullptr},
    };
    // A null expected value means SavedWordsPath refuses the name: a bare .sav, a folder with no
    // file name, or ".". Only the last extension is replaced, so a.b.c becomes a.b.sav, and a dot
    // in a folder name is left alone.
    for (const auto& [chosen, expected] : cases) {
        const std::optional<std::filesystem::path> got = SavedWordsPath(chosen);
        if (expected)
            EXPECT_EQ(got, std::filesystem::path(expected)) << chosen;
        else
            EXPECT_EQ(got, std::nullopt) << chosen;
    }

    test::TempDir dir;
    // Neither the refused name nor the missing folder may create anything, which the emptiness
    // check below confirms.
    EXPECT_EQ(SaveSearchWords(dir / ".sav", SampleWords(), kHebrewFaceName, SampleOptions()),
              SavedWordsStatus::InvalidFileName);
    EXPECT_EQ(SaveSearchWords(dir / "no-folder" / "a.sav", SampleWords(), kHebrewFaceName,
                              SampleOptions()),
              SavedWordsStatus::ProblemCreatingFile);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "nothing written";
    EXPECT_EQ(SavedWordsMessage(SavedWordsStatus::InvalidFileName), "Invalid File Name");
    EXPECT_EQ(SavedWordsMessage(SavedWordsStatus::ProblemCreatingFile), "Problem creating file.");
}

TEST(SavedWords, RefusedFilesChangeNothing) {
    // The valid encoding that the cases below alter or cut.
    const std::string good = EncodeSavedWords(SampleWords(), kHebrewFaceName, SampleOptions());
    std::string version2 = good;
    // The first byte is the low byte of the little-endian version, so this sets the version to 2.
    version2[0] = 2;
    std::string hugeCount = EncodeSavedWords({}, kHebrewFaceName, SampleOptions());
    // With an empty list the word count is the last four bytes. Setting it to 0x7FFFFFFF claims
    // far more words than follow, so the reader must detect the missing bytes rather than trust
    // the count.
    hugeCount.replace(hugeCount.size() - 4, 4, test::Bytes({0xFF, 0xFF, 0xFF, 0x7F}));
    // A face-name length far beyond the eight bytes that follow it.
    std::string hugeFace = good.substr(0, 4) + test::Bytes({0xF0, 0xFF, 0xFF, 0xFF}) + "Netextmo";

    struct Case {
        const char* what;
        std::string bytes;
        std::string_view face;
        SavedWordsStatus expected;
    };
    const Case cases[] = {
        {"version 2", version2, kHebrewFaceName, SavedWordsStatus::UnknownFileFormat},
        {"empty file", "", kHebrewFaceName, SavedWordsStatus::UnknownFileFormat},
        {"version only", good.substr(0, 4), kHebrewFaceName, SavedWordsStatus::ErrorReadingFile},
        {"face longer than the file", hugeFace, kHebrewFaceName,
         SavedWordsStatus::ErrorReadingFile},
        {"another language's font", good, "Arial", SavedWordsStatus::FontMismatch},
        {"face names compare case", good, "netextmo", SavedWordsStatus::FontMismatch},
        {"more words than the file holds", hugeCount, kHebrewFaceName,
         SavedWordsStatus::ErrorReadingFile},
    };
    test::TempDir dir;
    const std::vector<SearchWord> before = {{4, 5, "kept", 6}};
    for (const Case& c : cases) {
        std::vector<SearchWord> words = before;
        SearchOptions options;
        EXPECT_EQ(LoadSearchWords(dir.Write("case.sav", c.bytes), c.face, words, options),
                  c.expected)
            << c.what;
        // A refused file must leave both outputs exactly as they started, for every kind of
        // refusal.
        EXPECT_EQ(words, before) << c.what;
        EXPECT_EQ(options, SearchOptions()) << c.what;
    }
    EXPECT_EQ(SavedWordsMessage(SavedWordsStatus::FontMismatch),
              "The font in this saved ELS search file does not match the font required\n"
              "for the current ELS search. The search words were not loaded.");

    // A file cut anywhere is refused as a whole.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        std::vector<SearchWord> words = before;
        SearchOptions options;
        // Fewer than 4 bytes cannot hold the version, so the format is unknown; from 4 bytes on, a
        // cut file is a read error. The loop stops one byte short of the whole file, so the
        // complete file is never parsed here.
        EXPECT_EQ(ParseSavedWords(good.substr(0, cut), kHebrewFaceName, words, options),
                  cut < 4 ? SavedWordsStatus::UnknownFileFormat
                          : SavedWordsStatus::ErrorReadingFile)
            << "cut at " << cut;
        EXPECT_EQ(words, before) << "cut at " << cut;
        EXPECT_EQ(options, SearchOptions()) << "cut at " << cut;
    }

    // Both a missing file and a folder give ProblemOpeningFile, and the words stay as they were.
    for (const auto& path : {dir / "missing.sav", dir.Path()}) {
        std::vector<SearchWord> words = before;
        SearchOptions options;
        EXPECT_EQ(LoadSearchWords(path, kHebrewFaceName, words, options),
                  SavedWordsStatus::ProblemOpeningFile)
            << path;
        EXPECT_EQ(words, before);
    }
}

} // namespace
} // namespace tavlon
