/*
 * Tests how an ElsTextSource serves both the Hebrew corpus and an imported text: which search
 * options it keeps or overrides, how it opens and checks its files, what search parameters it
 * builds, and how it names and places letters. Each imported case is built by ImportedFixture,
 * which writes the text's letter and line-index files into a temporary folder. The Hebrew cases
 * use the kRanges table, and one opens a generated corpus. The source is opened before its FileId,
 * Params or Locator are read, and the tests follow that order.
 */
#include "els/els_text_source.h"

#include "corpus/hebrew_letters.h"
#include "els/result_row.h"
#include "import/imported_files.h"

#include "support/els_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tavlon {
namespace {

// Each range is a name with first and last letter positions; Genesis, the third, spans letters 20
// to 59.
const std::vector<CorpusRange> kRanges = {
    {"Torah", 0, 99}, {"Tanach", 0, 199}, {"Genesis", 20, 59}};

// An imported text of lines of letters 'a'..'z' (codes 1..26) in folder, named imp00A1.
struct ImportedFixture {
    explicit ImportedFixture(const std::vector<std::string>& lines, bool rightToLeft = false) {
        text.title = "Fixture";
        text.baseName = "imp00A1";
        text.direction = rightToLeft ? 1 : 0;
        text.font.SetFaceName("Fixture Face");
        for (int c = 0; c < 26; ++c)
            text.codeChars[static_cast<std::size_t>(c + 1)] = static_cast<std::uint8_t>('a' + c);
        std::string dat, idx;
        std::uint32_t offset = 0;
        for (const std::string& line : lines) {
            for (char c : line)
                dat.push_back(static_cast<char>(c - 'a' + 1));
            // The offset also counts the newline after each line, so for {"abcd", "efgh"} the
            // entries are {4, 5} and {8, 10}: cumulative letters and cumulative characters.
            offset += static_cast<std::uint32_t>(line.size()) + 1;
            AppendLineEntry(idx, {static_cast<std::uint32_t>(dat.size()), offset});
        }
        // Only letters are counted; newlines are not stored in the .dat file.
        text.letterCount = static_cast<std::int32_t>(dat.size());
        dir.Write("imp00A1.dat", dat);
        dir.Write("imp00A1.idx", idx);
    }

    test::TempDir dir;
    ImportedText text;
};

// A Hebrew source keeps a chosen range but turns whole-text options into its first range. An
// imported source always searches the whole text and takes its reading direction from the text.
TEST(ElsTextSource, PolicyKeepsEverySearchInsideTheText) {
    // Options as a user could leave them: a range chosen in a Hebrew window, or the whole-text
    // options of a file saved over an imported text.
    SearchOptions chosenRange(kRanges);
    chosenRange.rangeIndex = 2;
    chosenRange.rangeStart = 20;
    chosenRange.rangeEnd = 59;
    SearchOptions wholeText;
    wholeText.entireRangeOnly = 1;
    wholeText.reverseForDisplay = 0;

    ImportedFixture ltr({"abc"}), rtl({"abc"}, true);
    const ElsTextSource hebrew("Tanach.dat", "Tanach.idx", kRanges);
    const ElsTextSource leftToRight(ltr.dir.Path(), ltr.text);
    const ElsTextSource rightToLeft(rtl.dir.Path(), rtl.text);

    struct Case {
        const char* name;
        const ElsTextSource& text;
        SearchOptions options;
        int entireRangeOnly, rangeIndex;
        std::uint32_t start, end;
        int reverse;
    };
    const Case cases[] = {
        {"hebrew keeps its chosen range", hebrew, chosenRange, 0, 2, 20, 59, 1},
        {"hebrew takes its first range for whole-text options", hebrew, wholeText, 0, 0, 0, 99, 1},
        {"imported drops a Hebrew range", leftToRight, chosenRange, 1, 0, 0, 0, 0},
        {"imported keeps its own direction", rightToLeft, wholeText, 1, 0, 0, 0, 1},
    };
    // Each case is copied because the table is const and ApplyPolicy rewrites the copy's options.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        c.text.ApplyPolicy(c.options);
        EXPECT_EQ(c.options.entireRangeOnly, c.entireRangeOnly);
        EXPECT_EQ(c.options.rangeIndex, c.rangeIndex);
        EXPECT_EQ(c.options.rangeStart, c.start);
        EXPECT_EQ(c.options.rangeEnd, c.end);
        EXPECT_EQ(c.options.reverseForDisplay, c.reverse);
    }
    // A window starts with options that already obey the policy.
    EXPECT_EQ(hebrew.DefaultOptions(), SearchOptions(kRanges));
    EXPECT_EQ(rightToLeft.DefaultOptions().entireRangeOnly, 1);
    // The Hebrew face name is fixed, while an imported text uses the face stored with it.
    EXPECT_EQ(hebrew.FaceName(), kHebrewFaceName);
    EXPECT_EQ(leftToRight.FaceName(), "Fixture Face");
    // What a matrix's legend says was searched, and its words as a reader reads them.
    EXPECT_EQ(hebrew.RangeName(chosenRange), "Genesis");
    EXPECT_EQ(leftToRight.RangeName(wholeText), "Fixture");
    SearchWord torah;
    torah.word = "\xFA\xE5\xF8\xE4"; // תורה in Windows-1255
    // WordTexts turns the stored Windows-1255 bytes into UTF-8 for display.
    EXPECT_EQ(hebrew.WordTexts({&torah, 1}), std::vector<std::string>{"תורה"});
}

TEST(ElsTextSource, ImportedTextIsCheckedBeforeItIsSearched) {
    ImportedFixture good({"abcd", "efgh"});
    ElsTextSource text(good.dir.Path(), good.text);
    // FileId, DataFile and Locator are read only after Open has succeeded.
    ASSERT_EQ(text.Open(), ElsTextStatus::kOk);
    EXPECT_EQ(text.FileId(), *ImportedFileId(good.dir.Path(), good.text));
    EXPECT_EQ(text.DataFile(), good.dir / "imp00A1.dat");
    EXPECT_EQ(text.BasePath(), good.dir / "imp00A1");
    std::string place;
    // Letter 5, counted from 0, is the second letter of the second line, because the first line
    // holds letters 0 to 3.
    ASSERT_TRUE(text.Locator().FormatLocation(5, place));
    EXPECT_EQ(place, "2:2");

    // A line index cut short, one missing, letters missing: each refused with its reason.
    ImportedFixture cut({"abcd", "efgh"});
    // The index is cut to its first eight bytes, so it no longer describes both lines and Open
    // reports it damaged.
    cut.dir.Write("imp00A1.idx", test::ReadFileBytes(cut.dir / "imp00A1.idx").substr(0, 8));
    EXPECT_EQ(ElsTextSource(cut.dir.Path(), cut.text).Open(), ElsTextStatus::kDamaged);

    ImportedFixture noIndex({"abcd"});
    std::filesystem::remove(noIndex.dir / "imp00A1.idx");
    ElsTextSource withoutIndex(noIndex.dir.Path(), noIndex.text);
    EXPECT_EQ(withoutIndex.Open(), ElsTextStatus::kIndexUnreadable);
    EXPECT_EQ(withoutIndex.ProblemFile(ElsTextStatus::kIndexUnreadable),
              noIndex.dir / "imp00A1.idx");

    ImportedFixture noLetters({"abcd"});
    std::filesystem::remove(noLetters.dir / "imp00A1.dat");
    ElsTextSource withoutLetters(noLetters.dir.Path(), noLetters.text);
    // Without its letters the text has no file id, so this failure is reported before any index
    // problem.
    EXPECT_EQ(withoutLetters.Open(), ElsTextStatus::kNoFileId);
    EXPECT_EQ(withoutLetters.ProblemFile(ElsTextStatus::kNoFileId), noLetters.dir / "imp00A1.dat");

    // What the window says: damaged files are imported again; letters it cannot name, not.
    EXPECT_STREQ(withoutIndex.RefusalMessage(ElsTextStatus::kIndexUnreadable), kDamagedTextMessage);
    EXPECT_STREQ(withoutLetters.RefusalMessage(ElsTextStatus::kNoFileId),
                 "Problem setting search parameters");
}

TEST(ElsTextSource, ParametersSearchTheImportedTextWholeThroughItsLetters) {
    // "code" at skip 3 from the second letter of line 2.
    ImportedFixture fixture({"xxxxxxxx", "xcxxoxxdxxexxx"});
    ElsTextSource text(fixture.dir.Path(), fixture.text);
    ASSERT_EQ(text.Open(), ElsTextStatus::kOk);
    SearchOptions options(kRanges); // a Hebrew range, which the text ignores
    // Only forward skips are searched, so the one hit is the forward "code".
    options.negativeSkips = 0;
    const SearchParams params = text.Params(options, 1);
    // Zero start and end mean the whole text, whatever Hebrew range the options held.
    EXPECT_EQ(params.rangeStart, 0u);
    EXPECT_EQ(params.rangeEnd, 0u);
    EXPECT_EQ(params.translate, 1);
    EXPECT_EQ(params.fileId, text.FileId());

    test::WaitingClient client;
    CWordSearch search;
    search.SetClient(&client);
    ASSERT_TRUE(search.SetSearchParam(text.DataFile(), params));
    SearchWord word;
    word.word = "code";
    word.firstSkip = 1;
    // Skips 1 to 5 include the planted skip of 3.
    word.lastSkip = 5;
    search.AddWord(word);
    ASSERT_TRUE(search.Run());
    ASSERT_EQ(client.Wait(), kSearchHasResults);
    ASSERT_EQ(client.results.size(), 1u);
    EXPECT_EQ(FormatElsResultRow(client.results[0], 0).location, "2:2");

    // The report names the imported text; the Hebrew one does not.
    std::ostringstream imported(std::ios::binary), hebrew(std::ios::binary);
    const std::vector<SearchWord> words = {word};
    ASSERT_TRUE(text.WriteReport(imported, words, {}, {}));
    ASSERT_TRUE(
        ElsTextSource("Tanach.dat", "Tanach.idx", kRanges).WriteReport(hebrew, words, {}, {}));
    EXPECT_NE(imported.str().find("Fixture"), std::string::npos);
    EXPECT_EQ(hebrew.str().find("Fixture"), std::string::npos);
}

TEST(ElsTextSource, HebrewTextIsNamedByTheCacheAndPlacedByVerse) {
    // The generated corpus holds 120 copies of letter 0xE0, so it covers the Torah range 0..99 in
    // kRanges.
    test::ElsText corpus(std::string(120, static_cast<char>(0xE0)));
    ElsTextSource text(corpus.Dat(), corpus.Dat().parent_path() / "Tanach.idx", kRanges);
    ASSERT_EQ(text.Open(), ElsTextStatus::kOk);
    SearchOptions options = text.DefaultOptions();
    // The second argument is the word count; with two words the parameters ask for minimum skips
    // only.
    const SearchParams params = text.Params(options, 2);
    // A Hebrew text gets the file id "_" rather than one computed from its letters, and no
    // translation of letter codes.
    EXPECT_EQ(params.fileId, "_");
    EXPECT_EQ(params.translate, 0);
    EXPECT_EQ(params.rangeEnd, 99u);
    EXPECT_EQ(params.minSkipOnly, 1); // two words
    std::string place;
    ASSERT_TRUE(text.Locator().FormatLocation(55, place));
    EXPECT_EQ(place, " 1:  1:  2:6");

    ElsTextSource missing("nowhere/Tanach.dat", "nowhere/Tanach.idx", kRanges);
    // A Hebrew corpus whose files are missing is refused at its index.
    EXPECT_EQ(missing.Open(), ElsTextStatus::kIndexUnreadable);
    EXPECT_STREQ(missing.RefusalMessage(ElsTextStatus::kIndexUnreadable),
                 "Problem setting search parameters");
}

} // namespace
} // namespace tavlon
