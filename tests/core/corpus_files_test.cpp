/*
 * Checks CheckCorpus and BookTables against a small two-book corpus that WriteMiniCorpus lays out
 * in a fresh temporary folder. Each refusal case first writes a consistent corpus, then damages
 * one file, and expects the fixed setup message together with a non-empty detail. Cases whose
 * damage is a file mode run the check inside RunWithoutReadOverride and skip when the process can
 * still open the file. The book-table test reads the verse counts, first verses and letter ranges
 * that Load derives from the Hebrew index.
 */
#include "corpus/corpus_files.h"

#include "corpus/book_tables.h"
#include "corpus/verse_records.h"
#include "support/mini_corpus.h"
#include "support/temp_dir.h"
#include "support/without_read_override.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace tavlon {
namespace {

TEST(CorpusCheck, AcceptsAConsistentCorpus) {
    test::TempDir dir;
    test::WriteMiniCorpus(dir.Path(), test::SampleVerses());
    EXPECT_EQ(CheckCorpus(dir.Path()), std::nullopt);
}

// Every kind of damage must produce the same user-facing message, so only the detail string tells
// them apart.
TEST(CorpusCheck, RefusesDamagedCorpora) {
    using Damage = void (*)(const std::filesystem::path&);
    struct Case {
        const char* what;
        Damage damage;
    } cases[] = {
        {"missing file",
         [](const std::filesystem::path& d) { std::filesystem::remove(d / kBibleDat); }},
        {"index one byte short",
         [](const std::filesystem::path& d) {
             std::filesystem::resize_file(d / kBibleIdx,
                                          std::filesystem::file_size(d / kBibleIdx) - 1);
         }},
        {"indexes of different lengths",
         [](const std::filesystem::path& d) {
             std::vector<VerseRecord> r;
             ReadVerseRecords(d / kTanachIdx, r);
             // Dropping the last record makes the Hebrew index one verse shorter than the English
             // index, which is left whole.
             r.pop_back();
             std::ofstream(d / kTanachIdx, std::ios::binary | std::ios::trunc)
                 << EncodeVerseRecords(r);
         }},
        {"a different verse in one index",
         [](const std::filesystem::path& d) {
             std::vector<VerseRecord> r;
             ReadVerseRecords(d / kBibleIdx, r);
             // Both indexes keep the same length; only comparing them record by record can catch
             // the changed verse number.
             r[1].verse = 9;
             std::ofstream(d / kBibleIdx, std::ios::binary | std::ios::trunc)
                 << EncodeVerseRecords(r);
         }},
        {"text longer than its index",
         [](const std::filesystem::path& d) {
             // One appended byte makes the text a letter longer than the end of its index's last
             // verse.
             std::ofstream(d / kTanachDat, std::ios::binary | std::ios::app) << 'x';
         }},
        {"an empty verse",
         [](const std::filesystem::path& d) {
             for (const char* idx : {kTanachIdx, kBibleIdx}) {
                 std::vector<VerseRecord> r;
                 ReadVerseRecords(d / idx, r);
                 // The second verse ends where the first one ends, so it holds zero letters; both
                 // indexes are changed the same way so they still agree with each other.
                 r[1].end = r[0].end;
                 std::ofstream(d / idx, std::ios::binary | std::ios::trunc)
                     << EncodeVerseRecords(r);
             }
         }},
    };
    // Each case writes a fresh corpus in its own folder, so damage from one case never reaches the
    // next.
    for (const Case& c : cases) {
        test::TempDir dir;
        test::WriteMiniCorpus(dir.Path(), test::SampleVerses());
        c.damage(dir.Path());
        std::string detail;
        EXPECT_EQ(CheckCorpus(dir.Path(), &detail),
                  "Problem initializing.\nYou should run the setup program again.")
            << c.what;
        EXPECT_FALSE(detail.empty()) << c.what;
    }
}

TEST(CorpusCheck, RefusesTextsItCannotRead) {
    // Something that is not a file where a text should be, or a text nobody may read: each is
    // the corpus message, never a text that reads as empty in the middle of a search.
    using Make = void (*)(const std::filesystem::path&);
    struct Case {
        const char* what;
        Make make;
        bool unreadable; // checked by code that may not read what the mode forbids
    } cases[] = {
        {"a folder",
         [](const std::filesystem::path& p) {
             std::filesystem::remove(p);
             std::filesystem::create_directory(p);
         },
         false},
        {"a FIFO",
         [](const std::filesystem::path& p) {
             std::filesystem::remove(p);
             ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
         },
         false},
        {"a file nobody may read",
         [](const std::filesystem::path& p) {
             std::filesystem::permissions(p, std::filesystem::perms::none);
         },
         true},
    };
    for (const Case& c : cases) {
        for (const char* text : {kTanachDat, kBibleDat}) {
            SCOPED_TRACE(std::string(c.what) + " as " + text);
            test::TempDir dir;
            test::WriteMiniCorpus(dir.Path(), test::SampleVerses());
            c.make(dir / text);
            std::optional<std::string> problem;
            std::string detail;
            bool couldRead = false;
            auto check = [&] { problem = CheckCorpus(dir.Path(), &detail); };
            if (!c.unreadable) {
                check();
            } else if (!test::RunWithoutReadOverride([&] {
                           couldRead = std::ifstream(dir / text).is_open();
                           check();
                       }) ||
                       couldRead) {
                GTEST_SKIP() << "this process reads files whatever their mode";
            }
            EXPECT_EQ(problem, "Problem initializing.\nYou should run the setup program again.");
            // The detail must name the damaged text, which shows the check blamed the right one of
            // the two files.
            EXPECT_NE(detail.find(text), std::string::npos) << detail;
        }
    }
}

TEST(BookTables, ComputedFromTheVerseIndex) {
    test::TempDir dir;
    test::WriteMiniCorpus(dir.Path(), test::SampleVerses()); // Genesis 17 letters, Exodus 13
    BookTables tables;
    ASSERT_TRUE(tables.Load(dir / kTanachIdx));
    EXPECT_EQ(tables.bookVerseCounts[0], 2u);
    EXPECT_EQ(tables.bookVerseCounts[1], 1u);
    // Genesis holds verses 0 and 1, so Exodus starts at verse 2.
    EXPECT_EQ(tables.bookFirstVerse[1], 2u);
    EXPECT_EQ(tables.bookFirstVerse[2], 3u); // books without verses start where the text ends
    // The slot past the last book holds the total verse count and serves as the end of the final
    // book.
    EXPECT_EQ(tables.bookFirstVerse[kBookCount], 3u);
    ASSERT_EQ(tables.corpusRanges.size(), 7u);
    // The ranges are inclusive letter offsets: Genesis 0..16 is its 17 letters and Exodus 17..29
    // its 13. Both whole-corpus ranges end at 29 because only these two books hold text. Only the
    // first four of the seven ranges are checked.
    const std::pair<const char*, std::pair<std::uint32_t, std::uint32_t>> expected[] = {
        {"All the Torah", {0, 29}},
        {"All the Tanach", {0, 29}},
        {"Genesis", {0, 16}},
        {"Exodus", {17, 29}}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(tables.corpusRanges[i].name, expected[i].first);
        EXPECT_EQ(tables.corpusRanges[i].first, expected[i].second.first) << expected[i].first;
        EXPECT_EQ(tables.corpusRanges[i].last, expected[i].second.second) << expected[i].first;
    }
    EXPECT_STREQ(EnglishBookNames[29], "Song of songs");
    EXPECT_STREQ(HebrewBookNames[37], "scrh vhnho t");
}

} // namespace
} // namespace tavlon
