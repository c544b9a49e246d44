#include "base/binary_io.h"
#include "els/min_skip_cache.h"

#include "support/bytes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <thread>

namespace tavlon {
namespace {

using Rec = MinSkipRecord;

// A key of the Hebrew text over the Torah with negative skips, the usual search.
Rec TorahKey(std::string word) {
    return Rec::Key(std::move(word), 1, 0, 0, 304849, "_");
}

const std::string kAbc = test::Bytes({0xE0, 0xE1, 0xE2}); // aleph bet gimel
const std::string kCba = test::Bytes({0xE2, 0xE1, 0xE0});

void ExpectLookup(const MinSkipCache& cache, const Rec& key, MinSkipLookup expected,
                  const std::string& what) {
    const MinSkipLookup got = cache.Lookup(key);
    EXPECT_EQ(got.found, expected.found) << what;
    if (expected.found) {
        EXPECT_EQ(got.skip, expected.skip) << what;
        EXPECT_EQ(got.exact, expected.exact) << what;
    }
}

// One record as a file of the given version holds it (no fileId before version 2).
void WriteRawRecord(ByteWriter& out, std::string_view word, std::uint16_t flags, std::int32_t skip,
                    std::int32_t start, std::int32_t end, const char* fileId = nullptr) {
    out.WriteString(word);
    out.WriteU8(static_cast<std::uint8_t>(flags));
    out.WriteU8(static_cast<std::uint8_t>(flags >> 8));
    out.WriteI32(skip);
    out.WriteI32(start);
    out.WriteI32(end);
    if (fileId)
        out.WriteString(fileId);
}

TEST(MinSkipCache, KeyFlagsAndTheFileLayout) {
    const std::pair<std::pair<int, int>, std::uint16_t> flags[] = {
        {{0, 0}, 1}, {{1, 0}, 3}, {{0, 1}, 5}, {{1, 1}, 7}};
    for (const auto& [options, expected] : flags)
        EXPECT_EQ(Rec::Flags(options.first, options.second), expected);

    // Every field of a record where it belongs, little-endian, flags in two bytes.
    test::TempDir dir;
    MinSkipCache cache;
    EXPECT_FALSE(cache.Load(dir / kMinSkipCacheFile)); // no file yet
    ASSERT_TRUE(cache.Store(Rec::Found(Rec::Key(kAbc, 1, 1, 0x10, 0x01020304, "ab"), 0x0506)));
    std::string error;
    ASSERT_TRUE(cache.Save(&error)) << error;
    // clang-format off
    EXPECT_EQ(test::ReadFileBytes(dir / kMinSkipCacheFile),
              test::Bytes({2, 0, 0, 0,                  // version
                           3, 0, 0, 0, 0xE0, 0xE1, 0xE2, // word
                           7, 0,                         // flags
                           6, 5, 0, 0,                   // skip
                           0x10, 0, 0, 0,                // start
                           4, 3, 2, 1,                   // end
                           2, 0, 0, 0, 'a', 'b'}));      // fileId
    // clang-format on
}

TEST(MinSkipCache, SavedRecordsLoadBackInOrder) {
    test::TempDir dir;
    const auto path = dir / kMinSkipCacheFile;
    MinSkipCache cache;
    EXPECT_FALSE(cache.Load(path)); // missing: empty, nothing to say
    EXPECT_EQ(cache.Size(), 0u);
    const Rec records[] = {
        Rec::Found(TorahKey(kAbc), 17),
        Rec::NotFound(Rec::Key(kCba, 0, 1, 78069, 0, "_"), 20000),
        Rec::Found(Rec::Key("QUIZ", 0, 0, 0, 0, "english-text"), 2),
        Rec::Found(Rec::Key(kAbc, 1, 0, 0xFFFFFFF0u, 0xFFFFFFFFu, "_"), 123456),
    };
    for (const Rec& r : records)
        ASSERT_TRUE(cache.Store(r));
    std::string error;
    ASSERT_TRUE(cache.Save(&error)) << error;

    MinSkipCache again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_EQ(again.Records(), std::vector<Rec>(std::begin(records), std::end(records)));
    ExpectLookup(again, TorahKey(kAbc), {true, 17, true}, "found record");
    ExpectLookup(again, Rec::Key(kCba, 0, 1, 78069, 0, "_"), {true, 20000, false}, "not found");
}

TEST(MinSkipCache, OldFilesWithoutFileIdsBelongToTheHebrewText) {
    for (std::int32_t version : {1, 0}) {
        ByteWriter file;
        file.WriteI32(version);
        WriteRawRecord(file, kAbc, 3, 44, 0, 304804);
        WriteRawRecord(file, kCba + "X", 1, 900, 5, 0);
        test::TempDir dir;
        const auto path = dir.Write(kMinSkipCacheFile, file.Data());

        MinSkipCache cache;
        ASSERT_TRUE(cache.Load(path));
        const std::vector<Rec> records = cache.Records();
        ASSERT_EQ(records.size(), 2u) << version;
        EXPECT_EQ(records[0].fileId, "_");
        EXPECT_EQ(records[1].fileId, "_");
        ExpectLookup(cache, Rec::Key(kAbc, 1, 0, 0, 304804, "_"), {true, 44, true}, "version 1");
        ExpectLookup(cache, Rec::Key(kCba, 0, 0, 5, 0, "_"), {true, 900, false}, "version 1");

        // Written back as version 2, with the fileId spelled out.
        ASSERT_TRUE(cache.Store(Rec::Found(TorahKey("QZ"), 3)));
        ASSERT_TRUE(cache.Save());
        EXPECT_EQ(test::ReadFileBytes(path).substr(0, 4), test::Bytes({2, 0, 0, 0}));
        MinSkipCache again;
        ASSERT_TRUE(again.Load(path));
        EXPECT_EQ(again.Records().size(), 3u);
        EXPECT_EQ(again.Records()[1], records[1]);
    }
}

TEST(MinSkipCache, DamagedFileKeepsTheWholeRecordsBeforeTheDamage) {
    const std::vector<Rec> records = {Rec::Found(TorahKey(kAbc), 5),
                                      Rec::NotFound(TorahKey(kCba), 20000),
                                      Rec::Found(Rec::Key("LONGER", 0, 0, 3, 9, "text"), 8)};
    const std::string whole = EncodeMinSkipFile(records);
    // Cut the file at every byte: exactly the records that end before the cut come back.
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        std::size_t expected = 0;
        while (expected < records.size() &&
               EncodeMinSkipFile({records.begin(), records.begin() + std::ptrdiff_t(expected) + 1})
                       .size() <= cut)
            ++expected;
        test::TempDir dir;
        MinSkipCache cache;
        EXPECT_TRUE(cache.Load(dir.Write(kMinSkipCacheFile, whole.substr(0, cut))));
        EXPECT_EQ(cache.Records(),
                  std::vector<Rec>(records.begin(), records.begin() + std::ptrdiff_t(expected)))
            << "cut at " << cut;
    }

    // Lengths that promise more than the file holds stop the load; nothing is allocated by
    // them. Whole records with a skip below 1 are passed over.
    struct Case {
        const char* what;
        std::uint32_t wordLength;
        std::uint32_t fileIdLength;
        std::int32_t skip;
        std::size_t kept;
    };
    const Case cases[] = {
        {"word length past the end", 0xFFFFFFF0u, 1, 4, 1},
        {"word length one more than remains", 22 + 26 + 1, 1, 4, 1}, // this record, "xyz"
        {"fileId length past the end", 3, 0x7FFFFFFFu, 4, 1},
        {"skip 0", 3, 1, 0, 2},
        {"negative skip", 3, 1, -7, 2},
    };
    for (const Case& c : cases) {
        ByteWriter file;
        file.WriteI32(2);
        WriteRawRecord(file, "abc", 3, 5, 0, 0, "_");
        file.WriteU32(c.wordLength);
        file.WriteBytes("abc");
        file.WriteBytes(test::Bytes({3, 0}));
        file.WriteI32(c.skip);
        file.WriteI32(0);
        file.WriteI32(0);
        file.WriteU32(c.fileIdLength);
        file.WriteBytes("_");
        WriteRawRecord(file, "xyz", 3, 6, 0, 0, "_");
        const std::vector<Rec> loaded = ParseMinSkipFile(file.Data());
        EXPECT_EQ(loaded.size(), c.kept) << c.what;
        if (!loaded.empty()) {
            EXPECT_EQ(loaded.front().word, "abc") << c.what;
        }
    }
}

TEST(MinSkipCache, WriteBackLeavesTheFileAloneWhenThereIsNothingToWrite) {
    test::TempDir dir;
    // Nothing loaded, nothing stored: no file appears.
    MinSkipCache fresh;
    EXPECT_FALSE(fresh.Load(dir / kMinSkipCacheFile)); // no file yet
    EXPECT_TRUE(fresh.Save());
    EXPECT_FALSE(std::filesystem::exists(dir / kMinSkipCacheFile));

    // A file without one whole record gives an empty cache, and the file stays as it was.
    const std::string damaged = test::Bytes({2, 0, 0, 0, 9, 0, 0, 0, 'a'});
    const auto path = dir.Write(kMinSkipCacheFile, damaged);
    MinSkipCache cache;
    EXPECT_TRUE(cache.Load(path));
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_TRUE(cache.Save());
    EXPECT_EQ(test::ReadFileBytes(path), damaged);
}

TEST(MinSkipCache, AFileThatCannotBeReadIsNotOverwritten) {
    // The records of earlier runs may still be in a file that cannot be read right now;
    // this run's few records must not replace them.
    auto expectKept = [](const std::filesystem::path& path, const char* what) {
        MinSkipCache cache;
        EXPECT_FALSE(cache.Load(path)) << what;
        EXPECT_EQ(cache.Size(), 0u) << what;
        ASSERT_TRUE(cache.Store(Rec::Found(TorahKey(kCba), 9))) << what;
        std::string error;
        EXPECT_FALSE(cache.Save(&error)) << what;
        EXPECT_FALSE(error.empty()) << what;
    };

    test::TempDir dir;
    // A link to itself is there for every user and readable by none.
    const auto loop = dir / kMinSkipCacheFile;
    std::filesystem::create_symlink(kMinSkipCacheFile, loop);
    expectKept(loop, "link loop");
    EXPECT_TRUE(std::filesystem::is_symlink(loop));

    // A file without read permission (which does not stop root).
    test::TempDir other;
    const auto path = other / kMinSkipCacheFile;
    MinSkipCache source;
    EXPECT_FALSE(source.Load(path)); // no file yet
    source.Store(Rec::Found(TorahKey(kAbc), 5));
    ASSERT_TRUE(source.Save());
    const std::string before = test::ReadFileBytes(path);
    std::filesystem::permissions(path, std::filesystem::perms::none);
    std::string probe;
    if (!ReadWholeFile(path, probe))
        expectKept(path, "no permission");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    EXPECT_EQ(test::ReadFileBytes(path), before);
}

TEST(MinSkipCache, LookupComparesTheKeyAndTheThreeFlagBits) {
    test::TempDir dir;
    MinSkipCache cache;
    EXPECT_FALSE(cache.Load(dir / kMinSkipCacheFile)); // no file yet
    ASSERT_TRUE(cache.Store(Rec::Found(TorahKey(kAbc), 5)));
    ASSERT_TRUE(cache.Store(Rec::Found(Rec::Key(kAbc, 0, 0, 0, 304849, "_"), 9)));
    ASSERT_TRUE(cache.Store(Rec::Found(Rec::Key(kAbc, 1, 0, 0, 0, "_"), 12)));
    ASSERT_TRUE(cache.Store(Rec::NotFound(TorahKey("QZ"), 400)));

    Rec highBits = TorahKey(kAbc);
    highBits.flags |= 0xFFF0;
    struct Case {
        const char* what;
        Rec key;
        MinSkipLookup expected;
    };
    const Case cases[] = {
        {"same key", TorahKey(kAbc), {true, 5, true}},
        {"without negative skips", Rec::Key(kAbc, 0, 0, 0, 304849, "_"), {true, 9, true}},
        {"cyclic differs", Rec::Key(kAbc, 1, 1, 0, 304849, "_"), {}},
        {"start differs", Rec::Key(kAbc, 1, 0, 1, 304849, "_"), {}},
        {"end 0 is its own key", Rec::Key(kAbc, 1, 0, 0, 0, "_"), {true, 12, true}},
        {"other text", Rec::Key(kAbc, 1, 0, 0, 304849, "book"), {}},
        {"flag bits above the third", highBits, {true, 5, true}},
        {"reversed word", TorahKey(kCba), {}},
        {"not found: lower bound", TorahKey("QZ"), {true, 400, false}},
        {"prefix of a word", TorahKey("Q"), {}},
        {"the not-found record's own text", TorahKey("QZX"), {}},
    };
    for (const Case& c : cases)
        ExpectLookup(cache, c.key, c.expected, c.what);
}

TEST(MinSkipCache, LookupTakesTheFirstExactRecordUnlessANotFoundOneMatches) {
    // Duplicates only come from a file; the first one counts, and a not-found record of the
    // same key wins wherever it stands.
    ByteWriter file;
    file.WriteI32(2);
    WriteRawRecord(file, kAbc, 3, 7, 0, 100, "_");
    WriteRawRecord(file, kAbc, 3, 3, 0, 100, "_");
    WriteRawRecord(file, "QZ", 3, 7, 0, 100, "_");
    WriteRawRecord(file, "QZ", 3, 3, 0, 100, "_");
    WriteRawRecord(file, "QZX", 3, 250, 0, 100, "_");
    test::TempDir dir;
    MinSkipCache cache;
    EXPECT_TRUE(cache.Load(dir.Write(kMinSkipCacheFile, file.Data())));
    ExpectLookup(cache, Rec::Key(kAbc, 1, 0, 0, 100, "_"), {true, 7, true}, "first exact");
    ExpectLookup(cache, Rec::Key("QZ", 1, 0, 0, 100, "_"), {true, 250, false}, "lower bound");
}

TEST(MinSkipCache, StoreDropsNotFoundRecordsOfTheWordAndKeepsTheFirstAnswer) {
    test::TempDir dir;
    MinSkipCache cache;
    EXPECT_FALSE(cache.Load(dir / kMinSkipCacheFile)); // no file yet
    const Rec otherKey = Rec::Key(kAbc, 0, 1, 17, 29, "book");
    ASSERT_TRUE(cache.Store(Rec::NotFound(TorahKey(kAbc), 20000)));
    ASSERT_TRUE(cache.Store(Rec::NotFound(otherKey, 500)));
    ASSERT_TRUE(cache.Store(Rec::NotFound(TorahKey(kCba), 20000)));

    // Found under yet another key: every not-found record of that word goes, whatever its key.
    const Rec thirdKey = Rec::Key(kAbc, 1, 0, 78069, 141599, "_");
    ASSERT_TRUE(cache.Store(Rec::Found(thirdKey, 40)));
    EXPECT_EQ(cache.Records(),
              (std::vector<Rec>{Rec::NotFound(TorahKey(kCba), 20000), Rec::Found(thirdKey, 40)}));
    ExpectLookup(cache, TorahKey(kAbc), {}, "its not-found record is gone");
    ExpectLookup(cache, otherKey, {}, "under every key");

    // A skip below 1 proves nothing and changes nothing.
    EXPECT_FALSE(cache.Store(Rec::Found(TorahKey(kCba), 0)));
    EXPECT_FALSE(cache.Store(Rec::NotFound(TorahKey("QZ"), -1)));
    EXPECT_EQ(cache.Size(), 2u);
    ExpectLookup(cache, TorahKey(kCba), {true, 20000, false}, "not-found record kept");

    // An equivalent record stays as it is: the same word, or the word reversed.
    EXPECT_FALSE(cache.Store(Rec::Found(thirdKey, 30)));
    const Rec reversed = Rec::Key(kCba, 1, 0, 78069, 141599, "_");
    EXPECT_FALSE(cache.Store(Rec::Found(reversed, 35)));
    ExpectLookup(cache, thirdKey, {true, 40, true}, "the first answer stays");
    ExpectLookup(cache, TorahKey(kCba), {}, "the word's not-found records go all the same");
    // A different key is a different answer.
    EXPECT_TRUE(cache.Store(Rec::Found(Rec::Key(kAbc, 1, 1, 78069, 141599, "_"), 30)));
}

TEST(MinSkipCache, AWordEndingInXIsNotTakenForANotFoundRecord) {
    // An imported Latin text may have "X" as a letter: "SIX" found at skip 7 must not tell a
    // search for "SI" that nothing lies below skip 7.
    test::TempDir dir;
    const auto path = dir / kMinSkipCacheFile;
    auto key = [](std::string word) { return Rec::Key(std::move(word), 1, 0, 0, 0, "numbers"); };
    MinSkipCache cache;
    EXPECT_FALSE(cache.Load(path)); // no file yet
    ASSERT_TRUE(cache.Store(Rec::Found(key("SIX"), 7)));
    ExpectLookup(cache, key("SI"), {}, "no lower bound for SI");
    ExpectLookup(cache, key("SIX"), {true, 7, true}, "SIX found");

    ASSERT_TRUE(cache.Store(Rec::NotFound(key("SI"), 50)));
    ASSERT_TRUE(cache.Save());
    MinSkipCache again;
    EXPECT_TRUE(again.Load(path));
    ExpectLookup(again, key("SI"), {true, 50, false}, "SI not found up to 50");
    ExpectLookup(again, key("SIX"), {true, 7, true}, "SIX still found");

    // Finding "SI" removes its not-found record, not the record of "SIX".
    ASSERT_TRUE(again.Store(Rec::Found(key("SI"), 3)));
    ExpectLookup(again, key("SI"), {true, 3, true}, "SI found");
    ExpectLookup(again, key("SIX"), {true, 7, true}, "SIX kept");
    EXPECT_EQ(again.Size(), 2u);
}

TEST(MinSkipCache, WorkersMayLookUpAndStoreAtOnce) {
    test::TempDir dir;
    MinSkipCache cache;
    EXPECT_FALSE(cache.Load(dir / kMinSkipCacheFile)); // no file yet
    constexpr int kWords = 300;
    auto worker = [&](char prefix, int* misses) {
        for (int i = 0; i < kWords; ++i) {
            const Rec key = TorahKey(prefix + std::to_string(i));
            cache.Store(Rec::Found(key, i + 1));
            const MinSkipLookup got = cache.Lookup(key);
            if (!got.found || got.skip != i + 1)
                ++*misses;
            cache.Lookup(TorahKey((prefix == 'a' ? 'b' : 'a') + std::to_string(i)));
        }
    };
    int missesA = 0, missesB = 0;
    std::thread a(worker, 'a', &missesA);
    std::thread b(worker, 'b', &missesB);
    a.join();
    b.join();
    EXPECT_EQ(missesA + missesB, 0);
    EXPECT_EQ(cache.Size(), 2u * kWords);
}

} // namespace
} // namespace tavlon
