// The corpus check that reads each index once and measures the texts: the records shared
// between the check and the book tables, and the check of a run that reads only the Hebrew
// text, which measures the English files instead of reading them.

#include "corpus/book_tables.h"
#include "corpus/corpus_files.h"
#include "corpus/verse_records.h"
#include "support/mini_corpus.h"
#include "support/temp_dir.h"
#include "support/without_read_override.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace tavlon {
namespace {

namespace fs = std::filesystem;

void Rewrite(const fs::path& file, const std::vector<VerseRecord>& records) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << EncodeVerseRecords(records);
}

// Dates the file back an hour, as a corpus written long before the run that reads it.
void Settle(const fs::path& file) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

TEST(SharedVerseRecords, ReadOnceWhileTheFileStaysTheSame) {
    test::TempDir dir;
    test::WriteMiniCorpus(dir.Path(), test::SampleVerses());
    const fs::path idx = dir / kTanachIdx;
    // Just written, it is read at every call: a rewrite within the same tick of the clock
    // would not change its times.
    const auto fresh = SharedVerseRecords(idx);
    ASSERT_TRUE(fresh);
    EXPECT_NE(SharedVerseRecords(idx), fresh);
    Settle(idx);
    const auto first = SharedVerseRecords(idx);
    ASSERT_TRUE(first);
    std::vector<VerseRecord> read;
    ASSERT_TRUE(ReadVerseRecords(idx, read));
    ASSERT_EQ(first->size(), read.size());
    for (std::size_t k = 0; k < read.size(); ++k) {
        EXPECT_EQ((*first)[k].end, read[k].end);
        EXPECT_TRUE((*first)[k].SamePlace(read[k]));
    }
    EXPECT_EQ(SharedVerseRecords(idx), first); // the same records, not read again

    // Changed in place to the same size, at once: its times tell it from what was read.
    read[1].verse = 7;
    Rewrite(idx, read);
    const auto changed = SharedVerseRecords(idx);
    ASSERT_TRUE(changed);
    EXPECT_EQ((*changed)[1].verse, 7);
    EXPECT_EQ((*first)[1].verse, 2); // what was handed out before stays as it was

    // Cut short: refused with the reason, as ReadVerseRecords refuses it.
    fs::resize_file(idx, fs::file_size(idx) - 1);
    std::string error;
    EXPECT_FALSE(SharedVerseRecords(idx, &error));
    EXPECT_NE(error.find("not a whole number of 7-byte records"), std::string::npos) << error;
    fs::remove(idx);
    EXPECT_FALSE(SharedVerseRecords(idx, &error));
    EXPECT_NE(error.find(idx.string()), std::string::npos) << error;
}

TEST(CorpusCheck, TheHebrewTextAloneMeasuresTheEnglishFiles) {
    using Damage = void (*)(const fs::path&);
    struct Case {
        const char* what;
        Damage damage;
        bool hebrewRefuses; // also when only the Hebrew text is read
    } cases[] = {
        // What the sizes and modes show is refused either way.
        {"an English index one verse short",
         [](const fs::path& d) {
             std::vector<VerseRecord> r;
             ASSERT_TRUE(ReadVerseRecords(d / kBibleIdx, r));
             r.pop_back();
             Rewrite(d / kBibleIdx, r);
         },
         true},
        {"the English text a folder",
         [](const fs::path& d) {
             fs::remove(d / kBibleDat);
             fs::create_directory(d / kBibleDat);
         },
         true},
        {"the English index missing", [](const fs::path& d) { fs::remove(d / kBibleIdx); }, true},
        // What only reading the English files shows is left to the runs that read them.
        {"another verse in the English index",
         [](const fs::path& d) {
             std::vector<VerseRecord> r;
             ASSERT_TRUE(ReadVerseRecords(d / kBibleIdx, r));
             r[1].verse = 9;
             Rewrite(d / kBibleIdx, r);
         },
         false},
        {"an English text longer than its index",
         [](const fs::path& d) { std::ofstream(d / kBibleDat, std::ios::app) << 'x'; }, false},
        // The Hebrew files are checked whole either way.
        {"a Hebrew text longer than its index",
         [](const fs::path& d) { std::ofstream(d / kTanachDat, std::ios::app) << 'x'; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        test::WriteMiniCorpus(dir.Path(), test::SampleVerses());
        EXPECT_EQ(CheckCorpus(dir.Path(), nullptr, CorpusTexts::kHebrew), std::nullopt);
        c.damage(dir.Path());
        std::string detail;
        EXPECT_EQ(CheckCorpus(dir.Path(), &detail, CorpusTexts::kBoth), kCorpusProblemMessage);
        EXPECT_FALSE(detail.empty());
        const auto hebrew = CheckCorpus(dir.Path(), &detail, CorpusTexts::kHebrew);
        EXPECT_EQ(hebrew.has_value(), c.hebrewRefuses) << detail;
    }
}

TEST(CorpusCheck, AnEnglishFileNobodyMayReadIsRefusedUnread) {
    for (const char* name : {kBibleDat, kBibleIdx}) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        test::WriteMiniCorpus(dir.Path(), test::SampleVerses());
        fs::permissions(dir / name, fs::perms::none);
        std::optional<std::string> problem;
        std::string detail;
        bool couldRead = false;
        if (!test::RunWithoutReadOverride([&] {
                couldRead = std::ifstream(dir / name).is_open();
                problem = CheckCorpus(dir.Path(), &detail, CorpusTexts::kHebrew);
            }) ||
            couldRead)
            GTEST_SKIP() << "this process reads files whatever their mode";
        EXPECT_EQ(problem, kCorpusProblemMessage);
        EXPECT_NE(detail.find(name), std::string::npos) << detail;
    }
}

TEST(BookTables, LoadedFromTheRecordsTheCheckRead) {
    // The tables come from the records the check read, and from the file again once it
    // changed.
    test::TempDir dir;
    test::WriteMiniCorpus(dir.Path(), test::SampleVerses());
    Settle(dir / kTanachIdx);
    ASSERT_EQ(CheckCorpus(dir.Path()), std::nullopt);
    BookTables tables;
    ASSERT_TRUE(tables.Load(dir / kTanachIdx));
    EXPECT_EQ(tables.bookFirstVerse[kBookCount], 3u);
    std::vector<VerseRecord> r;
    ASSERT_TRUE(ReadVerseRecords(dir / kTanachIdx, r));
    r.push_back({r.back().end + 4, 3, 1, 1});
    Rewrite(dir / kTanachIdx, r);
    ASSERT_TRUE(tables.Load(dir / kTanachIdx));
    EXPECT_EQ(tables.bookFirstVerse[kBookCount], 4u);
    EXPECT_EQ(tables.bookVerseCounts[2], 1u);

    // Books out of their order, or outside 1..39, leave the tables as they were.
    const std::pair<std::size_t, std::uint8_t> wrongBooks[] = {{0, 0}, {3, 1}, {3, 40}};
    for (const auto& [verse, book] : wrongBooks) {
        SCOPED_TRACE(int(book));
        std::vector<VerseRecord> bad = r;
        bad[verse].book = book;
        Rewrite(dir / kTanachIdx, bad);
        std::string error;
        EXPECT_FALSE(tables.Load(dir / kTanachIdx, &error));
        EXPECT_NE(error.find("names book " + std::to_string(book)), std::string::npos) << error;
        EXPECT_EQ(tables.bookFirstVerse[kBookCount], 4u);
    }
}

} // namespace
} // namespace tavlon
